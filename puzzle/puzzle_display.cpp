/*
 * Builds the tile grid, scrambles it and polls for completion. Tiles keep their home index in
 * TileDisplayArray for good; a move changes only GridLocation and TargetPosition, so finding a
 * tile by its current cell means scanning the array. JP starts the scramble, which turns one tile
 * into the hole and starts the completion check once its moves are done. A tile asks for a move
 * through GetTargetLocation, which swaps its cell with the hole's and hands back the new target.
 */
#include "puzzle/puzzle_display.h"

#include <string>

#include "platform/engine/field_codecs.h"
#include "platform/engine/parts.h"
#include "puzzle/puzzle_tile.h"

namespace zt {
namespace {
constexpr int kMaxSide = 16;
}  // namespace

Outcome<> ST_PuzzleDisplay::checkContent() const {
    // The cell size and the texture slices divide by the board size.
    if (Width < 1) return fault("Width: must be >= 1");
    if (Height < 1) return fault("Height: must be >= 1");
    // A board is cut into Width x Height tiles at once; a mistyped size must not build thousands.
    if (Width > kMaxSide) return fault("Width: must be <= " + std::to_string(kMaxSide));
    if (Height > kMaxSide) return fault("Height: must be <= " + std::to_string(kMaxSide));
    if (!Tile) return fault("Tile: a tile template is required");
    bool hasTile = false;
    // Looks in the template's JSON component list, since no tile is instantiated for this check.
    // CreatePuzzleTiles would leave objects without the component out of the array.
    if (auto it = Tile->object.find("components"); it != Tile->object.end() && it->is_array())
        for (auto& c : *it)
            if (c.is_object() && c.value("type", "") == ST_PuzzleTile::kTypeName) hasTile = true;
    if (!hasTile) return fault("Tile: the template '" + Tile->name + "' has no ST_PuzzleTile");
    if (!flowchart) return fault("flowchart: must be wired to the scene's flowchart");
    return {};
}

void ST_PuzzleDisplay::start() { CreatePuzzleTiles(); }

// Reapplied on every update, so a position or scale set on the board from elsewhere does not last;
// change the two fields instead.
void ST_PuzzleDisplay::update() {
    object().setLocalPosition(PuzzlePosition);
    object().setLocalScale(PuzzleScale);
}

ST_PuzzleTile* ST_PuzzleDisplay::tileBuiltFor(int column, int row) const {
    // Both bounds matter: on a 3 x 3 board (0, 3) would give index 3, which is the slot of (1, 0).
    if (column < 0 || row < 0 || column >= Width || row >= Height) return nullptr;
    size_t i = static_cast<size_t>(column) * static_cast<size_t>(Height) + static_cast<size_t>(row);
    return i < TileDisplayArray.size() ? TileDisplayArray[i].get() : nullptr;
}

void ST_PuzzleDisplay::CreatePuzzleTiles() {
    // Slots start null and stay null for a tile that could not be built, so users of the array
    // test for that.
    TileDisplayArray.assign(static_cast<size_t>(Width) * static_cast<size_t>(Height), {});
    Scale = {1.0f / static_cast<float>(Width), 1, 1.0f / static_cast<float>(Height)};
    const float spread = SeperationBetweenTiles + 10;
    for (int row = Height - 1; row >= 0; --row) {
        for (int col = 0; col < Width; ++col) {
            // Centres the grid on the board's origin: with Width 3 and a separation of 0.5, spread
            // is 10.5 and the columns land at x = -3.5, 0 and 3.5.
            Position = {
                ((static_cast<float>(col) + 0.5f) * Scale.x - static_cast<float>(Width) * 0.5f * Scale.x) * spread, 0,
                ((static_cast<float>(row) + 0.5f) * Scale.z - Scale.z * (static_cast<float>(Height) * 0.5f)) * spread};
            SceneObject* o = engine().instantiate(*Tile, nullptr);
            if (!o) continue;
            o->setName("Tile_" + std::to_string(col) + "_" + std::to_string(row));
            o->setLocalScale(Scale);
            o->setLocalPosition({0, 0, 0});
            o->setLocalRotation(Quat::fromEuler({90, -180, 0}));
            o->setParent(&object(), true);
            auto* tile = o->get<ST_PuzzleTile>();
            if (!tile) continue;
            TileDisplayArray[static_cast<size_t>(col) * static_cast<size_t>(Height) + static_cast<size_t>(row)] = tile;
            tile->ArrayLocation = tile->GridLocation = {static_cast<float>(col), static_cast<float>(row)};
            tile->TargetPosition = Position;
            tile->startSequence(tile->UpdatePosition());
            if (auto* r = o->get<Renderer>()) {
                r->sprite = PuzzleImage;
                // On a 3 x 3 board tile (2, 1) shows the part of the picture that starts at (2/3,
                // 1/3) and spans a third each way.
                r->textureOffset = {static_cast<float>(col) / static_cast<float>(Width),
                                    static_cast<float>(row) / static_cast<float>(Height)};
                r->textureScale = {1.0f / static_cast<float>(Width), 1.0f / static_cast<float>(Height)};
            }
        }
    }
}

void ST_PuzzleDisplay::JP() {
    startSequence(JugglePuzzle());
    callLater(&ST_PuzzleDisplay::PassButton, 10.0f);
}

void ST_PuzzleDisplay::PassButton() {
    if (passButton) passButton->setActive(true);
}

void ST_PuzzleDisplay::Pass() {
    if (flowchart) flowchart->ExecuteBlock(nextBlock);
}

// Carries out the swap as well as answering: the hole takes the tile's old target and cell at
// once. The caller must store the returned position as the tile's target, or both would head for
// the same place. With no hole next to the tile, its own target comes back and nothing changes.
Vec3 ST_PuzzleDisplay::GetTargetLocation(ST_PuzzleTile& tile) {
    int x = static_cast<int>(tile.GridLocation.x), y = static_cast<int>(tile.GridLocation.y);
    ST_PuzzleTile* hole = CheckIfWeCanMove(x, y, &tile);
    if (hole == &tile) return tile.TargetPosition;
    Vec3 target = hole->TargetPosition;
    Vec2 from = tile.GridLocation;
    tile.GridLocation = hole->GridLocation;
    hole->TargetPosition = tile.TargetPosition;
    hole->startSequence(hole->UpdatePosition());
    hole->GridLocation = from;
    return target;
}

// Returning the tile itself means that no neighbouring cell holds the hole; diagonal cells do not
// count.
ST_PuzzleTile* ST_PuzzleDisplay::CheckIfWeCanMove(int x, int y, ST_PuzzleTile* tile) {
    const int cells[4][2] = {{x - 1, y}, {x + 1, y}, {x, y - 1}, {x, y + 1}};  // left, right, down, up
    for (auto& c : cells) {
        if (c[0] < 0 || c[0] >= Width || c[1] < 0 || c[1] >= Height) continue;
        if (ST_PuzzleTile* t = GetTileAtThisGridLocation(c[0], c[1], tile); t != tile) return t;
    }
    return tile;
}

ST_PuzzleTile* ST_PuzzleDisplay::GetTileAtThisGridLocation(int x, int y, ST_PuzzleTile* tile) {
    for (int row = Height - 1; row >= 0; --row)
        for (int col = 0; col < Width; ++col) {
            ST_PuzzleTile* t = tileBuiltFor(col, row);
            // Cells are small whole numbers, which floats hold exactly, so comparing with == is
            // reliable.
            if (t && !t->Active && t->GridLocation == Vec2{static_cast<float>(x), static_cast<float>(y)}) return t;
        }
    return tile;
}

Sequence ST_PuzzleDisplay::JugglePuzzle() {
    co_await wait(1.0);
    // The bottom right tile becomes the hole. It stays visible until a glide of its own ends,
    // because UpdatePosition does the hiding.
    if (ST_PuzzleTile* hole = tileBuiltFor(Width - 1, 0)) hole->Active = false;
    co_await wait(1.0);
    // Only tiles beside the hole move, so every step can be undone and the picture stays solvable.
    // On a 3 x 3 board the hole starts at (2, 0); tile (0, 0) cannot move, tile (1, 0) slides
    // right, and later (1, 1) slides down. The 180 tries wait at least 3.6 seconds in all.
    for (int pass = 0; pass < 20; ++pass)
        for (int j = 0; j < Height; ++j)
            for (int i = 0; i < Width; ++i) {
                if (ST_PuzzleTile* t = tileBuiltFor(i, j)) t->ExecuteAdditionalMove();
                co_await wait(0.02);
            }
    startSequence(CheckForComplete());
    co_await nextFrame();
}

Sequence ST_PuzzleDisplay::CheckForComplete() {
    for (;;) {
        if (Complete) {
            engine().log("Puzzle Complete!");
            co_return;
        }
        // Set first and cleared by any tile out of place, with no wait in between, so other
        // components never see the provisional value. Once true it stays true, as the next round
        // ends the sequence.
        Complete = true;
        for (int row = Height - 1; row >= 0; --row)
            for (int col = 0; col < Width; ++col)
                if (ST_PuzzleTile* t = tileBuiltFor(col, row); t && !t->CorrectLocation) Complete = false;
        co_await nextFrame();
    }
}

void ST_PuzzleDisplay::describe(ClassInfo<ST_PuzzleDisplay>& c) {
    c.field("PuzzleImage", &ST_PuzzleDisplay::PuzzleImage);
    c.field("Height", &ST_PuzzleDisplay::Height).field("Width", &ST_PuzzleDisplay::Width);
    c.field("PuzzleScale", &ST_PuzzleDisplay::PuzzleScale).field("PuzzlePosition", &ST_PuzzleDisplay::PuzzlePosition);
    c.field("SeperationBetweenTiles", &ST_PuzzleDisplay::SeperationBetweenTiles);
    c.field("Tile", &ST_PuzzleDisplay::Tile).field("PuzzleShader", &ST_PuzzleDisplay::PuzzleShader);
    c.field("Complete", &ST_PuzzleDisplay::Complete);
    c.field("flowchart", &ST_PuzzleDisplay::flowchart).field("nextBlock", &ST_PuzzleDisplay::nextBlock);
    c.namesBlock("nextBlock", "flowchart");
    c.field("passButton", &ST_PuzzleDisplay::passButton);
    c.op("JP", &ST_PuzzleDisplay::JP);
    c.op("Pass", &ST_PuzzleDisplay::Pass);
}

}  // namespace zt

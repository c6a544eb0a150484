#pragma once
// The sliding tile puzzle's board: cuts the picture into Width x Height tiles on its first frame,
// scrambles them by a fixed sequence of legal moves when the scene calls JP, and watches for the
// picture to be whole again (Complete). Cells are (column, row), rows along the board's z axis.
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/engine.h"
#include "platform/engine/flowchart.h"
#include "platform/engine/load_context.h"

namespace zt {

class ST_PuzzleTile;

class ST_PuzzleDisplay : public Behaviour {
public:
    static constexpr const char* kTypeName = "ST_PuzzleDisplay";
    std::string PuzzleImage;  // picture resource cut across the tiles
    int Height = 3;
    int Width = 3;
    Vec3 PuzzleScale{1, 1, 1};
    Vec3 PuzzlePosition{0, 0, 0};
    float SeperationBetweenTiles = 0.5f;
    std::shared_ptr<const TemplateData> Tile;
    std::string PuzzleShader;
    bool Complete = false;
    Ref<Flowchart> flowchart;
    std::string nextBlock;
    Ref<SceneObject> passButton;

    void start() override;
    void update() override;
    Outcome<> checkContent() const override;

    void JP();
    void PassButton();
    void Pass();

    Vec3 GetTargetLocation(ST_PuzzleTile& tile);
    ST_PuzzleTile* CheckIfWeCanMove(int x, int y, ST_PuzzleTile* tile);
    ST_PuzzleTile* GetTileAtThisGridLocation(int x, int y, ST_PuzzleTile* tile);

    // The tile built for home cell (column, row); null outside the board or before it is built.
    ST_PuzzleTile* tileBuiltFor(int column, int row) const;

    static void describe(ClassInfo<ST_PuzzleDisplay>& c);

private:
    void CreatePuzzleTiles();
    Sequence JugglePuzzle();
    Sequence CheckForComplete();

    std::vector<Ref<ST_PuzzleTile>> TileDisplayArray;  // [column * Height + row]
    Vec3 Scale;
    Vec3 Position;
};

}  // namespace zt

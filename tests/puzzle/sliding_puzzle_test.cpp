// The sliding tile puzzle: the built board, the fixed scramble, moves next to the hole only,
// completion (the hole counts too), the game manager's single record and the pass button.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "platform/engine/parts.h"
#include "puzzle/puzzle_display.h"
#include "puzzle/puzzle_tile.h"
#include "tests/support/world.h"

namespace zt {
namespace {

// The fixture opens a scene with one board of a chosen size, its tiles made from a template, and
// the tests drive it through JP, touches and counted frames, 30 to a second. A tile is looked up
// by the cell it was built for, while its GridLocation tells where it stands now, so the two
// differ once tiles have moved. Results are read from the tiles, the journal and the stored
// preferences. A test calls open first, because that fills the board pointer which tile, touch and
// scramble rely on.
class PuzzleTest : public ::testing::Test {
protected:
    void open(int width, int height) {
        w.open({{"p", R"({"objects": [
            {"name": "F", "components": [{"type": "Flowchart", "blocks": [{"name": "Clear", "steps": []},
                                                                           {"name": "Skip", "steps": []}]}]},
            {"name": "PassBtn", "active": false},
            {"name": "Board", "components": [
                {"type": "ST_PuzzleDisplay", "PuzzleImage": "Puzzle/Photo", "Tile": "Tile", "flowchart": "F",
                 "nextBlock": "Skip", "passButton": "PassBtn", "Width": )" +
                          std::to_string(width) + R"(, "Height": )" + std::to_string(height) + R"(},
                {"type": "PuzzleGameManager", "stp": "Board", "fc": "F"}]}],
            "templates": [{"name": "Tile", "components": [{"type": "ST_PuzzleTile"}, {"type": "Renderer"},
                                                          {"type": "Collider3D"}]}]})"}});
        // Faults in building the scene fail the test here with their own text, before a missing
        // object can cause a less clear failure below.
        for (auto& e : w.journal(Event::Error)) ADD_FAILURE() << e;
        w.frames(1);
        board = w.find("Board")->get<ST_PuzzleDisplay>();
    }
    ST_PuzzleTile* tile(int c, int r) { return board->tileBuiltFor(c, r); }
    void touch(int c, int r) {
        w.engine->pointerDownOn(&tile(c, r)->object());
        w.frames(1);
    }
    void scramble() {
        board->JP();
        // The first second is 60 frames of waiting and moving on the test clock, then come 20 move
        // attempts per cell, one a frame, and one frame over: a 3 by 3 board takes 60 + 180 + 1 =
        // 241 frames.
        w.frames(60 + 20 * board->Width * board->Height + 1);
    }
    // Counts from the opening of the world, so a later check for 1 also proves that the block did
    // not start again.
    int runs(const std::string& block) {
        auto all = w.journal(Event::BlockStarted);
        return static_cast<int>(std::count(all.begin(), all.end(), block));
    }
    test::World w;
    ST_PuzzleDisplay* board = nullptr;
};

TEST_F(PuzzleTest, TilesGlideFromTheOriginIntoTheirCellsShowingTheirSlice) {
    open(3, 3);
    ST_PuzzleTile* t = tile(1, 2);
    // Cells of this board lie 3.5 apart around a centre at 0: columns 0, 1 and 2 stand at x -3.5,
    // 0 and 3.5, and row 2 at z 3.5. The picture's slice starts at column / 3 and row / 3, here
    // 1/3 and 2/3.
    EXPECT_NEAR(t->TargetPosition.x, 0, 1e-5);
    EXPECT_NEAR(t->TargetPosition.z, 3.5, 1e-5);
    EXPECT_NEAR(tile(0, 0)->TargetPosition.x, -3.5, 1e-5);
    EXPECT_NEAR(tile(2, 1)->TargetPosition.x, 3.5, 1e-5);
    auto* r = t->object().get<Renderer>();
    EXPECT_EQ(r->sprite, "Puzzle/Photo");
    EXPECT_NEAR(r->textureOffset.x, 1.0 / 3, 1e-6);
    EXPECT_NEAR(r->textureOffset.y, 2.0 / 3, 1e-6);
    EXPECT_NEAR(r->textureScale.x, 1.0 / 3, 1e-6);
    EXPECT_EQ(t->object().parent(), &board->object());
    EXPECT_NEAR(t->object().local().scale.x, 1.0 / 3, 1e-6);
    w.frames(45);
    EXPECT_NEAR(t->object().local().position.z, 3.5, 1e-4);
    EXPECT_TRUE(t->CorrectLocation);
}

TEST_F(PuzzleTest, NoTileMovesBeforeTheHoleIsMarked) {
    open(3, 3);
    w.frames(45);
    board->JP();
    // Tile (1, 0) is the right one to try: it is beside (2, 0), the tile that becomes the hole, so
    // it could slide if the hole were already marked.
    touch(1, 0);
    w.frames(20);  // still in the scramble's first second
    touch(1, 0);
    EXPECT_EQ(tile(1, 0)->GridLocation, (Vec2{1, 0}));
}

TEST_F(PuzzleTest, FixedScrambleLeavesTheTabledArrangement) {
    open(3, 3);
    scramble();
    // The home cell of the tile standing in each cell, as (column, row); rows from the top.
    const int arrangement[3][3][2] = {{{1, 1}, {2, 2}, {0, 2}}, {{0, 1}, {1, 2}, {0, 0}}, {{2, 0}, {2, 1}, {1, 0}}};
    for (int row = 2; row >= 0; --row)
        for (int col = 0; col < 3; ++col) {
            // The table starts with the top row, hence 2 - row: cell (0, 2) reads
            // arrangement[0][0], the tile built for (1, 1). The scramble is fixed, so all nine
            // cells can be compared exactly.
            const int* home = arrangement[2 - row][col];
            EXPECT_EQ(tile(home[0], home[1])->GridLocation, (Vec2{float(col), float(row)})) << col << "," << row;
        }
    // The hole is a tile switched off, not removed: it keeps a cell and a target, which a
    // neighbour takes over when it slides.
    ST_PuzzleTile* hole = tile(2, 0);
    EXPECT_FALSE(hole->Active);
    EXPECT_FALSE(hole->object().get<Renderer>()->enabled());
    EXPECT_FALSE(hole->object().get<Collider3D>()->enabled());
    EXPECT_FALSE(board->Complete);
}

TEST_F(PuzzleTest, OnlyATileNextToTheHoleSlidesIntoIt) {
    open(3, 3);
    scramble();
    // The hole stands in cell (0, 0); tile (1, 2) in cell (1, 1) is not next to it.
    Vec3 before = tile(1, 2)->TargetPosition;
    touch(1, 2);
    EXPECT_EQ(tile(1, 2)->TargetPosition, before);
    EXPECT_EQ(tile(1, 2)->GridLocation, (Vec2{1, 1}));
    // Tile (0, 1) stands in cell (0, 1), right above the hole.
    Vec3 holeTarget = tile(2, 0)->TargetPosition;
    touch(0, 1);
    EXPECT_EQ(tile(0, 1)->GridLocation, (Vec2{0, 0}));
    EXPECT_EQ(tile(2, 0)->GridLocation, (Vec2{0, 1}));
    EXPECT_EQ(tile(0, 1)->TargetPosition, holeTarget);
}

TEST_F(PuzzleTest, TwoByTwoSolvesItselfAndTheResultIsRecordedOnce) {
    open(2, 2);
    // On this size the fixed scramble ends with the tiles back home, so the board completes
    // without a touch.
    scramble();
    w.frames(60);
    EXPECT_TRUE(board->Complete);
    EXPECT_EQ(runs("Clear"), 1);
    EXPECT_EQ(w.prefs.getString("Panda_Game2"), "True");
    auto logs = w.journal(Event::Log);
    EXPECT_EQ(std::count(logs.begin(), logs.end(), "Puzzle Complete!"), 1);
    // With the key gone, a second recording within the next 30 frames would bring it back and be
    // noticed.
    w.prefs.deleteKey("Panda_Game2");
    w.frames(30);
    EXPECT_EQ(runs("Clear"), 1);
    EXPECT_FALSE(w.prefs.hasKey("Panda_Game2"));
}

TEST_F(PuzzleTest, OneByOneIsOnlyTheHoleAndCompletesAtOnce) {
    open(1, 1);
    board->JP();
    // The hole is marked by now, but a single cell is in order from the start, so Complete must
    // wait for the attempts to end. They take frames 61 to 80, and the watcher has looked by frame
    // 83.
    w.frames(61);  // the first move attempt
    EXPECT_FALSE(tile(0, 0)->object().get<Renderer>()->enabled());
    EXPECT_FALSE(board->Complete);
    w.frames(22);  // the other nineteen attempts, then the watcher's first look
    EXPECT_TRUE(board->Complete);
    EXPECT_EQ(runs("Clear"), 1);
}

TEST_F(PuzzleTest, PassButtonShowsTenSecondsAfterTheScrambleStarts) {
    open(3, 3);
    board->JP();
    // 299 + 1 frames make 10 s counted from JP. The scramble itself fills about 240 of them on
    // this board, so counting from its end would show the button too late.
    w.frames(299);
    EXPECT_FALSE(w.find("PassBtn")->activeSelf());
    w.frames(1);
    EXPECT_TRUE(w.find("PassBtn")->activeSelf());
    board->Pass();
    EXPECT_EQ(runs("Skip"), 1);
}

}  // namespace
}  // namespace zt

// The stations' picture puzzle, played through the shipped stage scenes as a visitor taps it: it
// opens scrambled (differently per seed, never whole), every tap shows on the piece, and only the
// whole picture clears it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "stages/picture_puzzle.h"
#include "tests/support/world.h"

namespace zt {
namespace {

const char* const kStages[] = {"Stage_Rabbit", "Stage_Panda",   "Stage_Elephant", "Stage_Tiger",
                               "Stage_Gorilla", "Stage_Seagull", "Stage_Alligator"};

struct Opened {
    test::World w;
    PicturePuzzle* puzzle = nullptr;

    bool open(const char* scene, uint64_t seed, std::string& err) {
        if (!w.openShipped(err)) return false;
        w.start(seed);
        w.engine->loadScene(scene);
        w.engine->flushPendingLoad();
        w.frames(2);
        SceneObject* board = w.find("Canvas/Puzzle/Pieces");
        puzzle = board ? board->get<PicturePuzzle>() : nullptr;
        if (!puzzle) err = std::string(scene) + ": no PicturePuzzle on Canvas/Puzzle/Pieces";
        return puzzle != nullptr;
    }
    SceneObject* piece(int n) { return w.find("Canvas/Puzzle/Pieces/" + std::to_string(n)); }
    // The angle the piece is drawn at, in degrees within (-180, 180].
    float drawnAngle(int n) { return piece(n)->worldRotation().toEuler().z; }
    int clears() {
        auto all = w.journal(Event::BlockStarted);
        return static_cast<int>(std::count(all.begin(), all.end(), "Puzzle Clear"));
    }
    void tap(int n) {
        auto pressed = w.engine->queuePress(piece(n));
        ASSERT_TRUE(pressed) << pressed.error();
        w.frames(1);
    }
};

bool upright(float deg) { return std::fabs(std::remainder(deg, 360.0f)) < 1.0f; }

TEST(PicturePuzzle, EveryStationOpensScrambledNeverWholeAndSeeded) {
    for (const char* scene : kStages) {
        std::vector<std::vector<int>> scrambles;
        for (uint64_t seed : {1u, 2u, 3u, 1u}) {
            Opened s;
            std::string err;
            ASSERT_TRUE(s.open(scene, seed, err)) << err;
            std::vector<int> turns;
            for (int n = 1; n <= 16; ++n) {
                int left = s.puzzle->turnsLeft(s.piece(n));
                EXPECT_GE(left, 1) << scene << " seed " << seed << ": piece " << n << " already in place";
                EXPECT_LE(left, 3) << scene;
                EXPECT_FALSE(upright(s.drawnAngle(n))) << scene << ": piece " << n << " is drawn upright";
                turns.push_back(left);
            }
            scrambles.push_back(turns);
        }
        EXPECT_NE(scrambles[0], scrambles[1]) << scene << ": another seed, another scramble";
        EXPECT_EQ(scrambles[0], scrambles[3]) << scene << ": the same seed, the same scramble";
    }
}

TEST(PicturePuzzle, EachTapShowsAndOnlyTheWholePictureClears) {
    for (const char* scene : kStages) {
        Opened s;
        std::string err;
        ASSERT_TRUE(s.open(scene, 7, err)) << err;
        // One tap on every piece (what used to finish it) turns them but leaves the picture broken
        // wherever a piece needed more than one turn.
        bool more = false;
        for (int n = 1; n <= 16; ++n) {
            more = more || s.puzzle->turnsLeft(s.piece(n)) > 1;
            float before = s.drawnAngle(n);
            s.tap(n);
            s.w.frames(8);  // the turn glides
            EXPECT_GT(std::fabs(std::remainder(s.drawnAngle(n) - before, 360.0f)), 45.0f)
                << scene << ": a tap on piece " << n << " does not turn it";
        }
        ASSERT_TRUE(more) << scene << ": this seed should need more than one tap somewhere";
        s.w.frames(2);
        EXPECT_EQ(s.clears(), 0) << scene << ": cleared with pieces still turned";
        // A placed piece stays placed and still answers a tap (a pulse), without turning.
        for (int n = 1; n <= 16; ++n)
            while (s.puzzle->turnsLeft(s.piece(n)) > 0) s.tap(n);
        s.w.frames(8);
        SceneObject* first = s.piece(1);
        s.tap(1);
        EXPECT_GT(first->local().scale.x, 1.01f) << scene << ": a tap on a placed piece shows nothing";
        s.w.frames(10);
        EXPECT_TRUE(upright(s.drawnAngle(1))) << scene;
        for (int n = 1; n <= 16; ++n) EXPECT_TRUE(upright(s.drawnAngle(n))) << scene << ": piece " << n;
        EXPECT_EQ(s.clears(), 1) << scene << ": the whole picture clears the puzzle, once";
    }
}

}  // namespace
}  // namespace zt

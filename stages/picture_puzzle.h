#pragma once
// The stage's sixteen-piece picture puzzle: each piece starts turned a quarter, a half or three
// quarters away from upright (drawn from the game's seeded random, so never upright: the picture
// is never whole when the stage opens). A tap turns a piece a quarter clockwise; a piece that
// comes upright is placed and reported to the stage (`PuzzleEND`), which runs "Puzzle Clear" once
// all sixteen are. Every tap shows: the piece turns, and a placed piece gives a small pulse.
#include <vector>

#include "platform/engine/engine.h"

namespace zt {

class PicturePuzzle : public Behaviour {
public:
    Ref<SceneObject> stage;                // the object of the station's stage behaviour
    std::vector<Ref<SceneObject>> pieces;  // the sixteen pieces, named "1" … "16"

    void start() override;
    Outcome<> checkContent() const override;

    void Turn(SceneObject* piece);

    // Quarter turns the piece still needs to be upright (0: placed); -1 for an object that is not
    // one of the pieces.
    int turnsLeft(const SceneObject* piece) const;

    static void describe(ClassInfo<PicturePuzzle>& c);

private:
    int indexOf(const SceneObject* piece) const;
    void pulse(SceneObject& piece);
    std::vector<int> turns_;  // per piece, quarter turns left
};

}  // namespace zt

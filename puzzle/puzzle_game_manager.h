#pragma once
// Watches the sliding puzzle and, once it is whole, records the panda's second mini-game and runs
// "Clear" (once per scene load).
#include "platform/engine/engine.h"
#include "platform/engine/flowchart.h"
#include "puzzle/puzzle_display.h"

namespace zt {

class PuzzleGameManager : public Behaviour {
public:
    Ref<ST_PuzzleDisplay> stp;
    Ref<Flowchart> fc;

    void update() override;
    Outcome<> checkContent() const override;
    static void describe(ClassInfo<PuzzleGameManager>& c);

private:
    bool isEnded = false;
};

}  // namespace zt

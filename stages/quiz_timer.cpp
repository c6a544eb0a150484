/*
 * Counts down by stepping a slider and a private count together, then runs the named block; the
 * slider only shows the time, and the count decides when it is up.
 */
#include "stages/quiz_timer.h"

#include "platform/engine/field_codecs.h"

namespace zt {

Outcome<> Quiz_Timer::checkContent() const {
    if (!fc) return fault("fc: must be wired to the scene's flowchart");
    if (!SL) return fault("SL: must be wired to the timer's slider");
    if (BlockName.empty()) return fault("BlockName: must name the block run when the time is up");
    return {};
}

void Quiz_Timer::Start_Timer() { last = startSequence(Run()); }

// Only the newest run's id is kept, so stop one run before starting another or the earlier one is
// out of reach.
void Quiz_Timer::StopMethod() {
    if (last) stopSequence(last);
}

void Quiz_Timer::Timer_Reset() {
    f = 0;
    if (SL) SL->set(1);
}

// Each run keeps its own count, so a reset of the slider does not delay the block.
Sequence Quiz_Timer::Run() {
    // Sixty-six steps make 0.99 and the sixty-seventh 1.005, so the block runs after 67 waits of
    // 0.15 s, about ten seconds.
    float p = 0;
    while (p < 1) {
        if (SL) SL->set(SL->value - 0.015f);
        p += 0.015f;
        co_await wait(0.15);
    }
    if (fc) fc->ExecuteBlock(BlockName);
}

void Quiz_Timer::describe(ClassInfo<Quiz_Timer>& c) {
    c.field("fc", &Quiz_Timer::fc).field("SL", &Quiz_Timer::SL).field("BlockName", &Quiz_Timer::BlockName);
    c.namesBlock("BlockName", "fc");
    c.field("Anim", &Quiz_Timer::Anim);
    c.op("Start_Timer", &Quiz_Timer::Start_Timer);
    c.op("StartMethod", &Quiz_Timer::StartMethod);
    c.op("StopMethod", &Quiz_Timer::StopMethod);
    c.op("Timer_Reset", &Quiz_Timer::Timer_Reset);
}

}  // namespace zt

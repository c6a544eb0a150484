/*
 * Counts a quiz question down in one-second steps, shows the time left on the gauges and runs a
 * flowchart block once it is spent. Tick lowers curTime, while update clamps it, draws it and has
 * TimeOver test it. StartQuiz moves quizNum on but does not refill the clock: TimeReturn does
 * that, and StopTimer ends the ticking.
 */
#include "stages/ox_quiz.h"

#include <algorithm>

#include "platform/engine/field_codecs.h"
#include "platform/services/prefs.h"
#include "shell/pref_keys.h"
#include "shell/sound_manager.h"

namespace zt {

Outcome<> RabbitOXQuiz::checkContent() const {
    // The gauges show curTime / StartTIme.
    if (!(StartTIme > 0)) return fault("StartTIme: must be > 0");
    if (!flowchart) return fault("flowchart: must be wired to the scene's flowchart");
    return {};
}

void RabbitOXQuiz::start() { curTime = StartTIme; }

void RabbitOXQuiz::update() {
    // Tick goes on subtracting past zero, so the clamp comes first: a curTime of -1 would
    // otherwise give the gauges a negative fill.
    curTime = std::max(curTime, 0.0f);
    for (auto& g : timeGauges)
        if (g) g->fillAmount = curTime / StartTIme;
    TimeOver();
}

void RabbitOXQuiz::TimeOver() {
    if (curTime > 0 || isWrong) return;
    isWrong = true;
    static const char* const kBlocks[5] = {"Time Over 1", "Time Over 2", "Time Over 3", "Time Over 4", "Time Over 5"};
    // quizNum counts from 1: question 3 takes kBlocks[2], while 0 (before the first StartQuiz) and
    // 6 (after the last time over) run nothing.
    if (quizNum >= 1 && quizNum <= 5 && flowchart) flowchart->ExecuteBlock(kBlocks[quizNum - 1]);
    if (quizNum == 5) ++quizNum;  // the last question's time over is told once
    isWrong = false;
}

void RabbitOXQuiz::StartQuiz() {
    ++quizNum;
    startSequence(Tick());
}

Sequence RabbitOXQuiz::Tick() {
    if (isWrong) co_return;
    // The second is taken before the wait, so a clock of 10 drops to 9 as ticking begins and
    // reaches 0 after nine waits.
    curTime -= second;
    co_await wait(second);
    startSequence(Tick());
}

void RabbitOXQuiz::StopTimer() { stopAllSequences(); }

void RabbitOXQuiz::TimeReturn() { curTime = StartTIme; }

void RabbitOXQuiz::BtnOff() {
    for (auto& b : btnList)
        if (b) b->interactable = false;
    callLater(&RabbitOXQuiz::BtnOn, 3.0f);
}

void RabbitOXQuiz::BtnOn() {
    for (auto& b : btnList)
        if (b) b->interactable = true;
}

void RabbitOXQuiz::Vibrate() { engine().vibrate(); }

void RabbitOXQuiz::BGMOn() { playSound("Title Bgm"); }

void RabbitOXQuiz::OXSave() { engine().prefs().setString(keys::kRabbitOxClear, "true"); }

void RabbitOXQuiz::RabbitOXClear() {
    oxClear = true;
    if (flowchart) flowchart->ExecuteBlock("Back Stage");
}

void RabbitOXQuiz::describe(ClassInfo<RabbitOXQuiz>& c) {
    c.field("flowchart", &RabbitOXQuiz::flowchart);
    c.field("timeGauges", &RabbitOXQuiz::timeGauges).field("btnList", &RabbitOXQuiz::btnList);
    c.field("quizNum", &RabbitOXQuiz::quizNum).field("curTime", &RabbitOXQuiz::curTime);
    c.field("StartTIme", &RabbitOXQuiz::StartTIme);
    c.op("StartQuiz", &RabbitOXQuiz::StartQuiz);
    c.op("StopTimer", &RabbitOXQuiz::StopTimer);
    c.op("TimeReturn", &RabbitOXQuiz::TimeReturn);
    c.op("BtnOff", &RabbitOXQuiz::BtnOff);
    c.op("BtnOn", &RabbitOXQuiz::BtnOn);
    c.op("Vibrate", &RabbitOXQuiz::Vibrate);
    c.op("BGMOn", &RabbitOXQuiz::BGMOn);
    c.op("OXSave", &RabbitOXQuiz::OXSave);
    c.op("RabbitOXClear", &RabbitOXQuiz::RabbitOXClear);
    // These names repeat the literals in TimeOver and RabbitOXClear, so change them together.
    for (const char* b : {"Time Over 1", "Time Over 2", "Time Over 3", "Time Over 4", "Time Over 5", "Back Stage"})
        c.usesBlock(b);
}

}  // namespace zt

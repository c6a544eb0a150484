// The O/X quiz clock and the ten-second quiz timer.
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/ui/controls.h"
#include "stages/ox_quiz.h"
#include "stages/quiz_timer.h"
#include "tests/support/world.h"

namespace zt {
namespace {

class OXQuizTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string blocks;
        // Each block waits 0.5 s, 15 frames, so that a block asked for again while it runs can be
        // told from one that has ended.
        for (const char* b : {"Time Over 1", "Time Over 2", "Time Over 3", "Time Over 4", "Time Over 5", "Back Stage"})
            blocks += std::string(blocks.empty() ? "" : ",") + R"({"name": ")" + b + R"(", "steps": [{"wait": 0.5}]})";
        w.open({{"ox", R"({"objects": [
            {"name": "F", "components": [{"type": "Flowchart", "blocks": [)" +
                           blocks + R"(]}]},
            {"name": "G1", "components": [{"type": "Image"}]}, {"name": "G2", "components": [{"type": "Image"}]},
            {"name": "O", "components": [{"type": "Button"}]}, {"name": "X", "components": [{"type": "Button"}]},
            {"name": "Q", "components": [{"type": "RabbitOXQuiz", "flowchart": "F", "timeGauges": ["G1", "G2"],
                                          "btnList": ["O", "X"], "StartTIme": 10}]}]})"}});
        w.frames(1);
        quiz = w.find("Q")->get<RabbitOXQuiz>();
    }
    int runs(const std::string& block) {
        auto all = w.journal(Event::BlockStarted);
        return static_cast<int>(std::count(all.begin(), all.end(), block));
    }
    float fill() { return w.find("G2")->get<Image>()->fillAmount; }
    test::World w;
    RabbitOXQuiz* quiz = nullptr;
};

TEST_F(OXQuizTest, FirstTickIsImmediateAndTimeOverFollowsTheTenthTick) {
    EXPECT_FLOAT_EQ(quiz->curTime, 10);
    // Starting takes the first second off at once, 10 to 9; the gauges follow in the next frame
    // with the share of StartTIme that is left, 9 / 10 = 0.9.
    quiz->StartQuiz();
    EXPECT_EQ(quiz->quizNum, 1);
    EXPECT_FLOAT_EQ(quiz->curTime, 9);
    w.frames(1);
    EXPECT_FLOAT_EQ(fill(), 0.9f);
    EXPECT_FLOAT_EQ(w.find("G1")->get<Image>()->fillAmount, 0.9f);
    // With the frame above this makes 270 frames, 9 s. Ticks at 0, 1 and so on up to 9 s are ten,
    // so the time is 0, but the block starts only in the frame after that.
    w.frames(269);  // nine seconds after the start: the tenth tick
    EXPECT_FLOAT_EQ(quiz->curTime, 0);
    EXPECT_EQ(runs("Time Over 1"), 0);
    w.frames(1);
    EXPECT_EQ(runs("Time Over 1"), 1);
    // While the time stays at 0 the block is asked for again, and runs again once it has ended.
    w.frames(20);
    // Twenty frames outlast the block's 15 but not two runs, so exactly one more start is counted.
    EXPECT_EQ(runs("Time Over 1"), 2);
    quiz->TimeReturn();
    w.frames(1);
    EXPECT_FLOAT_EQ(fill(), 1.0f);
}

TEST_F(OXQuizTest, FifthTimeOverRunsOnceAndMovesPastTheLastQuestion) {
    // StartQuiz raises the number to 5, and setting curTime to 0 by hand spares the test the
    // countdown.
    quiz->quizNum = 4;
    quiz->StartQuiz();
    quiz->curTime = 0;
    w.frames(1);
    EXPECT_EQ(runs("Time Over 5"), 1);
    // With the number at 6 the next 60 frames start nothing more and log no error, although there
    // is no sixth time-over block.
    EXPECT_EQ(quiz->quizNum, 6);
    w.frames(60);
    EXPECT_EQ(runs("Time Over 5"), 1);
    EXPECT_TRUE(w.journal(Event::Error).empty());
}

TEST_F(OXQuizTest, StopTimerFreezesAndTwoChainsTickTwiceAsFast) {
    quiz->StartQuiz();
    quiz->StartQuiz();
    // Each call starts a chain of its own with an immediate tick: 10 - 2 = 8. One second later
    // both have ticked again, 8 - 2 = 6, and a single StopTimer ends both.
    EXPECT_FLOAT_EQ(quiz->curTime, 8);
    w.frames(30);
    EXPECT_FLOAT_EQ(quiz->curTime, 6);
    quiz->StopTimer();
    w.frames(90);
    EXPECT_FLOAT_EQ(quiz->curTime, 6);
}

TEST_F(OXQuizTest, ButtonsComeBackExactlyThreeSecondsAfterBtnOff) {
    quiz->BtnOff();
    auto* o = w.find("O")->get<Button>();
    EXPECT_FALSE(o->interactable);
    EXPECT_FALSE(w.find("X")->get<Button>()->interactable);
    // 89 frames are 2.967 s; the 90th completes the 3 s.
    w.frames(89);
    EXPECT_FALSE(o->interactable);
    w.frames(1);
    EXPECT_TRUE(o->interactable);
}

TEST_F(OXQuizTest, SaveWritesLowerCaseTrueAndClearGoesBack) {
    quiz->OXSave();
    EXPECT_EQ(w.prefs.getString("Rabbit OX Clear"), "true");
    quiz->RabbitOXClear();
    EXPECT_EQ(runs("Back Stage"), 1);
    quiz->Vibrate();
    EXPECT_EQ(w.vibrator.count, 1);
}

class QuizTimerTest : public ::testing::Test {
protected:
    void SetUp() override {
        w.open({{"t", R"({"objects": [
            {"name": "F", "components": [{"type": "Flowchart", "blocks": [{"name": "Up", "steps": []}]}]},
            {"name": "S", "components": [{"type": "Slider", "value": 1}]},
            {"name": "T", "components": [{"type": "Quiz_Timer", "fc": "F", "SL": "S", "BlockName": "Up"}]}]})"}});
        w.frames(1);
        timer = w.find("T")->get<Quiz_Timer>();
        slider = w.find("S")->get<Slider>();
    }
    size_t ups() { return w.journal(Event::BlockStarted).size(); }
    test::World w;
    Quiz_Timer* timer = nullptr;
    Slider* slider = nullptr;
};

// A wait of 0.15 s ends on the fifth frame at 30 frames a second, so the 67 steps take 335 frames.
TEST_F(QuizTimerTest, BlockRunsAfterSixtySevenStepsAndAResetDoesNotDelayIt) {
    // The first step is taken at once, 1 - 0.015 = 0.985. 1 / 0.015 is 66.7, hence 67 steps, and
    // 150 + 184 + 1 frames are the 335. The reset refills the slider but leaves the count of steps
    // alone, so the block is not put off.
    timer->Start_Timer();
    EXPECT_FLOAT_EQ(slider->value, 0.985f);
    w.frames(150);
    timer->Timer_Reset();
    EXPECT_FLOAT_EQ(slider->value, 1);
    w.frames(184);
    EXPECT_EQ(ups(), 0u);
    w.frames(1);
    EXPECT_EQ(ups(), 1u);
}

TEST_F(QuizTimerTest, StopMethodStopsOnlyTheLastStartedTimer) {
    timer->Start_Timer();
    timer->StopMethod();
    w.frames(330);
    EXPECT_EQ(ups(), 0u);
    EXPECT_FLOAT_EQ(slider->value, 0.985f);
    // This run needs 30 + 305 = 335 frames. Start_Timer begins a second one and StopMethod ends
    // that, so the single block start comes from the first.
    timer->StartMethod();
    w.frames(30);
    timer->Start_Timer();
    timer->StopMethod();  // the first run goes on
    w.frames(305);
    EXPECT_EQ(ups(), 1u);
    EXPECT_FLOAT_EQ(slider->value, 0);
}

}  // namespace
}  // namespace zt

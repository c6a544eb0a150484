/*
 * Runs the quiz panel: a right press raises the input block and, a second later, hands over to the
 * run's Result, which in turn calls Close here. A wrong press shows its reason and starts the
 * CountDown sequence. That sequence and update share countDown and xTime: the sequence holds the
 * lock while update lowers the number on screen.
 */
#include "missions/mission_quiz.h"

#include "platform/engine/field_codecs.h"
#include "platform/util/format.h"
#include "shell/sound_manager.h"

namespace zt {

void QuizPanel::update() {
    scratch_.clear();
    fmt::appendN0(scratch_, xTime);
    if (curTimeText) fmt::assignIfChanged(curTimeText->text, scratch_);
    if (countDown) {
        xTime -= engine().deltaTime();
        // The wrap leaves a full length ready for the next lock: 0.01 less a frame of 0.02 gives
        // -0.01, which becomes 5.
        if (xTime <= 0) xTime = 5;
    }
}

void QuizPanel::MissionQuiz(SceneObject* button) {
    if (!button) return;
    if (button->name() == "Answer") {
        playSound("RightAnswer");
        setShown(touchX, true);
        callLater(&QuizPanel::Answered, 1.0f);
    } else if (button->name() == "X") {
        // A press during the lock (the finger that tapped twice) does not lock it again.
        if (countDown) return;
        playSound("wrongAnswer");
        // The lock says why the answer was wrong while it counts down.
        if (whyText) whyText->text = whyOf(*button);
        startSequence(CountDown());
    }
}

void QuizPanel::Answered() {
    if (auto* r = run()) r->Result();
}

Sequence QuizPanel::CountDown() {
    countDown = true;
    setShown(coundDonwBG, true);
    co_await wait(xTime);
    setShown(coundDonwBG, false);
    countDown = false;
}

// The quiz a control belongs to, by the panel above it.
std::string QuizPanel::whyOf(const SceneObject& control) const {
    // The search starts at the control itself and climbs; with no match the reason is empty, which
    // blanks whyText.
    for (const SceneObject* o = &control; o; o = o->parent())
        for (size_t i = 0; i < quizList.size() && i < whyList.size(); ++i)
            if (quizList[i].get() == o) return whyList[i];
    return {};
}

void QuizPanel::Open(int entry) {
    // An entry outside the list shows nothing; mission 3 passes entry 2.
    if (entry >= 0 && entry < static_cast<int>(quizList.size())) setShown(quizList[entry], true);
}

void QuizPanel::Close() {
    setShown(touchX, false);
    for (auto& q : quizList) setShown(q, false);
}

Outcome<> QuizPanel::checkContent() const {
    return check::all(MissionGame::checkContent(), needEntries("quizList", quizList.size(), 8),
                      needEntries("whyList", whyList.size(), 8));
}

void QuizPanel::describe(ClassInfo<QuizPanel>& c) {
    c.field("quizList", &QuizPanel::quizList).field("touchX", &QuizPanel::touchX);
    c.field("coundDonwBG", &QuizPanel::coundDonwBG).field("curTimeText", &QuizPanel::curTimeText);
    c.field("xTime", &QuizPanel::xTime).field("whyList", &QuizPanel::whyList).field("whyText", &QuizPanel::whyText);
}

}  // namespace zt

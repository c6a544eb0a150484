#include "missions/mission_answers.h"

#include <algorithm>

#include "platform/engine/field_codecs.h"
#include "platform/ui/effect.h"
#include "shell/sound_manager.h"

namespace zt {
namespace {

// Compared byte for byte: no trimming, no case folding.
constexpr const char* kPlantNames[6] = {"바위취", "돌단풍", "맥문동", "은방울꽃", "털머위", "비비추"};
constexpr bool MissionAnswers::*kNameFlags[6] = {&MissionAnswers::answer1, &MissionAnswers::answer2,
                                                 &MissionAnswers::answer3, &MissionAnswers::answer4,
                                                 &MissionAnswers::answer5, &MissionAnswers::answer6};
// The question and button names "1" ... "6", and the block each right answer runs.
constexpr const char* kAnswerNames[6] = {"1", "2", "3", "4", "5", "6"};
// Entry k runs when question k + 1 is answered. The names do not follow one pattern, and
// describe() lists the same ones through usesBlock, so both places change together.
constexpr const char* kAnswerBlocks[6] = {"answer1", "answer2", "answer3", "4", "5", "6"};

// Gives null both for an index past the end and for an empty entry, so callers need a single test.
template <class T>
T* at(const std::vector<Ref<T>>& list, size_t i) {
    return i < list.size() ? list[i].get() : nullptr;
}

}  // namespace

// ---------------------------------------------------------------- typed names

void MissionAnswers::Answer() {
    if (namesRight_ || outOfHearts()) return;  // judged already (the banner or the second half is on); or the penalty
    // A check pressed again, with the names as the last wrong check left them, while its notice
    // stands (a double tap) judges nothing new.
    if (sameWrongMove(typedNames())) return;
    bool allRight = true;
    for (size_t i = 0; i < 6; ++i) {
        InputField* field = at(inputFieldList, i);
        // A name judged right stays right: its field is read-only from then on.
        bool right = this->*kNameFlags[i] || (field && field->text == kPlantNames[i]);
        this->*kNameFlags[i] = right;
        allRight = allRight && right;
        if (SceneObject* o = at(oList, i)) o->setActive(right);
        if (SceneObject* x = at(xList, i)) x->setActive(!right);
        if (right) {
            if (Button* b = at(m3ButtonList, i)) b->interactable = false;
            if (field) {
                field->text = kPlantNames[i];
                field->interactable = false;
            }
        } else if (field) {
            field->text.clear();
        }
    }
    if (allRight) {
        namesRight_ = true;
        if (checkButton) checkButton->interactable = false;
        playSound("RightAnswer");
        Missio31Clear();
    } else {
        wrongMove(m31WrongText, 2.0, typedNames());
        damage();
        playSound("wrongAnswer");
    }
}

std::string MissionAnswers::typedNames() const {
    std::string all;
    for (size_t i = 0; i < 6; ++i) {
        if (InputField* field = at(inputFieldList, i)) all += field->text;
        all += '\n';
    }
    return all;
}

void MissionAnswers::Missio31Clear() {
    float stands = banner(MissionManager::Banner::Names);
    // The second half opens when the banner's time is over. A negative time means no banner was
    // raised, and nothing is scheduled.
    if (stands >= 0) callLater(&MissionAnswers::Mission32, stands);
}

// Only swaps the panels and runs the guide's block; the clock stays off until Mission32Play.
void MissionAnswers::Mission32() {
    setShown(mission31, false);
    setShown(guide32, true);
    runBlock("guide32 Start");
}

// ---------------------------------------------------------------- timed answers

void MissionAnswers::update() {
    if (mission32Start) BombTimer();
}

// Picks among the questions still unanswered, so one that was missed can come up again. With none
// left, question is emptied and AnswerClick ignores presses.
void MissionAnswers::DrawQuestion() {
    if (qImageList.empty()) {
        question.reset();
        return;
    }
    question = qImageList[engine().random().range(0, static_cast<int>(qImageList.size()))];
    setShown(question, true);
}

void MissionAnswers::Mission32Play() {
    // The buttons are dealt from posList, which the deal uses up: a second start in the same
    // visit keeps the first deal instead of drawing from an emptied list.
    if (secondHalfRunning_ || posList.size() < buttonList.size()) {
        engine().log("Mission32Play: the answers are already dealt");
        return;
    }
    DrawQuestion();
    for (auto& b : buttonList) {
        int j = engine().random().range(0, static_cast<int>(posList.size()));
        if (b && posList[j]) b->setWorldPosition(posList[j]->worldPosition());
        // A place is removed once dealt, so no two buttons get the same one. The size test above
        // keeps the list from running out during the loop.
        posList.erase(posList.begin() + j);
    }
    secondHalfRunning_ = true;
    mission32Start = true;
    bombTime = maxBombTime;
}

void MissionAnswers::BombTimer() {
    bombTime -= engine().deltaTime();
    if (bar) bar->fillAmount = maxBombTime > 0 ? bombTime / maxBombTime : 0;
    if (bombTime <= 0) {
        mission32Start = false;
        playSound("Bomb");
        replayEffect(bombEffect2);
        bombTime = maxBombTime;
        callLater(&MissionAnswers::Mission32ReStart, 2.0f);
        damage();
    }
    if (heartsLeft() == 0) mission32Start = false;
}

void MissionAnswers::AnswerClick(SceneObject* button) {
    // Only while a question is open and its timer runs: after an answer (or the bomb) the next
    // question comes 2 s later, and a second press meanwhile (a double tap) is not judged again.
    if (!button || !question || !mission32Start || outOfHearts()) return;
    for (int k = 0; k < 6; ++k) {
        if (question->name() != kAnswerNames[k]) continue;
        if (button->name() == kAnswerNames[k]) {
            SceneObject* answered = question.get();
            qImageList.erase(std::remove_if(qImageList.begin(), qImageList.end(),
                                            [answered](const Ref<SceneObject>& q) { return q.get() == answered; }),
                             qImageList.end());
            mission32Start = false;
            playSound("RightAnswer");
            if (auto* b = button->get<Button>()) b->interactable = false;
            mission3Score += 1;
            if (SceneObject* text = at(buttonTextList, k)) {
                text->setParent(textParent.get(), true);
                if (auto* body = text->get<Body2D>()) body->isKinematic = false;
            }
            runBlock(kAnswerBlocks[k]);
        } else {
            damage();
            mission32Start = false;
            playSound("Bomb");
            replayEffect(bombEffect2);
            startSequence(ButtonEnable());
        }
        callLater(&MissionAnswers::Mission32ReStart, 2.0f);
        return;
    }
}

Sequence MissionAnswers::ButtonEnable() {
    setShown(m32failed, true);
    co_await wait(2.0);
    setShown(m32failed, false);
}

void MissionAnswers::Mission32ReStart() {
    if (mission3Score >= 6) {
        // A restart scheduled earlier may arrive after the clear; without this test it would ask
        // for the banner a second time.
        if (!secondHalfRunning_) return;  // cleared already
        secondHalfRunning_ = false;
        banner(MissionManager::Banner::Answers);
        return;
    }
    // With no hearts left the timer stays off until the recovery turns it on again; otherwise
    // it would keep costing points while the player does the penalty task.
    mission32Start = heartsLeft() > 0;
    bombTime = maxBombTime;
    // The old picture is hidden before DrawQuestion points the field at another one; in the other
    // order the new picture would be hidden and the old one left standing.
    setShown(question, false);
    DrawQuestion();
}

// Leaves bombTime as it is, so the clock goes on from the value it holds. Outside the timed half
// nothing happens.
void MissionAnswers::Revived() {
    if (!mission32Start && secondHalfRunning_) mission32Start = true;
}

Outcome<> MissionAnswers::checkContent() const {
    return check::all(MissionGame::checkContent(), needEntries("inputFieldList", inputFieldList.size(), 6),
                      needEntries("oList", oList.size(), 6), needEntries("xList", xList.size(), 6),
                      needEntries("m3ButtonList", m3ButtonList.size(), 6),
                      needEntries("qImageList", qImageList.size(), 6), needEntries("posList", posList.size(), 6, true),
                      needEntries("buttonList", buttonList.size(), 6),
                      needEntries("buttonTextList", buttonTextList.size(), 6));
}

void MissionAnswers::describe(ClassInfo<MissionAnswers>& c) {
    using G = MissionAnswers;
    c.field("inputFieldList", &G::inputFieldList).field("oList", &G::oList).field("xList", &G::xList);
    c.field("m3ButtonList", &G::m3ButtonList).field("mission31", &G::mission31).field("guide32", &G::guide32);
    c.field("checkButton", &G::checkButton).field("m31WrongText", &G::m31WrongText);
    c.field("qImageList", &G::qImageList).field("posList", &G::posList).field("buttonList", &G::buttonList);
    c.field("buttonTextList", &G::buttonTextList).field("question", &G::question);
    c.field("textParent", &G::textParent).field("bombEffect2", &G::bombEffect2).field("m32failed", &G::m32failed);
    c.field("bombTime", &G::bombTime).field("maxBombTime", &G::maxBombTime).field("bar", &G::bar);
    c.field("answer1", &G::answer1).field("answer2", &G::answer2).field("answer3", &G::answer3);
    c.field("answer4", &G::answer4).field("answer5", &G::answer5).field("answer6", &G::answer6);
    c.field("mission32Start", &G::mission32Start);
    for (const char* b : {"guide32 Start", "answer1", "answer2", "answer3", "4", "5", "6"}) c.usesBlock(b);
}

}  // namespace zt

// Mission 3: six typed plant names judged together, then six timed questions answered with
// shuffled buttons before the bomb timer runs out.
#include <algorithm>

#include "missions/mission_manager.h"
#include "shell/sound_manager.h"

namespace zt {
namespace {

// Compared byte for byte: no trimming, no case folding.
constexpr const char* kPlantNames[6] = {"바위취", "돌단풍", "맥문동", "은방울꽃", "털머위", "비비추"};
constexpr bool MissionManager::*kNameFlags[6] = {&MissionManager::answer1, &MissionManager::answer2,
                                                 &MissionManager::answer3, &MissionManager::answer4,
                                                 &MissionManager::answer5, &MissionManager::answer6};
// The question and button names "1" ... "6", and the block each right answer runs.
constexpr const char* kAnswerNames[6] = {"1", "2", "3", "4", "5", "6"};
constexpr const char* kAnswerBlocks[6] = {"answer1", "answer2", "answer3", "4", "5", "6"};

template <class T>
T* at(const std::vector<Ref<T>>& list, size_t i) {
    return i < list.size() ? list[i].get() : nullptr;
}

}  // namespace

// ---------------------------------------------------------------- typed names

void MissionManager::Answer() {
    bool allRight = true;
    for (size_t i = 0; i < 6; ++i) {
        InputField* field = at(inputFieldList, i);
        bool right = field && field->text == kPlantNames[i];
        this->*kNameFlags[i] = right;
        allRight = allRight && right;
        if (SceneObject* o = at(oList, i)) o->setActive(right);
        if (SceneObject* x = at(xList, i)) x->setActive(!right);
        if (right) {
            if (Button* b = at(m3ButtonList, i)) b->interactable = false;
        } else if (field) {
            field->text.clear();
        }
    }
    if (allRight) {
        playSound("RightAnswer");
        Missio31Clear();
    } else {
        OnDamage();
        playSound("wrongAnswer");
    }
}

void MissionManager::Mission32() {
    CloseBanner(Banner::Names);
    if (mission31) mission31->setActive(false);
    if (guide32) guide32->setActive(true);
    if (flowchart) flowchart->ExecuteBlock("guide32 Start");
}

// ---------------------------------------------------------------- timed answers

void MissionManager::DrawQuestion() {
    if (qImageList.empty()) {
        question.reset();
        return;
    }
    question = qImageList[engine().random().range(0, static_cast<int>(qImageList.size()))];
    if (question) question->setActive(true);
}

void MissionManager::Mission32Play() {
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
        posList.erase(posList.begin() + j);
    }
    secondHalfRunning_ = true;
    mission32Start = true;
    bombTime = maxBombTime;
}

void MissionManager::BombTimer() {
    bombTime -= engine().deltaTime();
    if (bar) bar->fillAmount = maxBombTime > 0 ? bombTime / maxBombTime : 0;
    if (bombTime <= 0) {
        mission32Start = false;
        playSound("Bomb");
        if (bombEffect2) bombEffect2->setActive(true);
        bombTime = maxBombTime;
        callLater("Mission32ReStart", 2.0f);
        OnDamage();
    }
    if (curHp == 0) mission32Start = false;
}

void MissionManager::AnswerClick(SceneObject* button) {
    if (!button || !question) return;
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
            if (flowchart) flowchart->ExecuteBlock(kAnswerBlocks[k]);
        } else {
            OnDamage();
            mission32Start = false;
            playSound("Bomb");
            if (bombEffect2) bombEffect2->setActive(true);
            startSequence(ButtonEnable());
        }
        callLater("Mission32ReStart", 2.0f);
        return;
    }
}

Sequence MissionManager::ButtonEnable() {
    if (m32failed) m32failed->setActive(true);
    co_await wait(2.0);
    if (m32failed) m32failed->setActive(false);
}

void MissionManager::Mission32ReStart() {
    if (mission3Score >= 6) {
        if (!secondHalfRunning_) return;  // cleared already
        secondHalfRunning_ = false;
        ShowBanner(Banner::Answers);
        return;
    }
    // With no hearts left the timer stays off until the recovery turns it on again; otherwise
    // it would keep costing points while the player does the penalty task.
    mission32Start = curHp > 0;
    bombTime = maxBombTime;
    if (question) question->setActive(false);
    DrawQuestion();
}

}  // namespace zt

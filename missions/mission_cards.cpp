// Mission 1: nine face-down cards, four pairs and a bomb; four pairs in a row clear it.
#include "missions/mission_manager.h"
#include "shell/sound_manager.h"

namespace zt {
namespace {

// The face operation of each card name: entry i shows inCard[i].
constexpr const char* kCardNames[9] = {"Bomb", "1", "2", "3", "4", "5", "6", "7", "8"};
constexpr const char* kFaceOps[9] = {"BombActive", "FTActive", "FIActive", "TTActive", "TIActive",
                                     "UTActive",   "UIActive", "MTActive", "MIActive"};

}  // namespace

void MissionManager::Mission1() {
    // Every card needs a place of its own; a deal without enough places (the list is used up by
    // an earlier deal in this visit) leaves the cards where they are.
    if (positions.size() < buttons.size()) {
        engine().logError("Mission 1: " + std::to_string(positions.size()) + " positions left for " +
                          std::to_string(buttons.size()) + " cards; the cards are not dealt");
        return;
    }
    for (auto& card : buttons) {
        int j = engine().random().range(0, static_cast<int>(positions.size()));
        if (card && positions[j]) card->setWorldPosition(positions[j]->worldPosition());
        positions.erase(positions.begin() + j);
    }
}

void MissionManager::Flip(SceneObject* card) {
    if (!card) return;
    engine().tweenRotation(card, Quat::fromEuler({0, 180, 0}), 1.0f);
    for (int i = 0; i < 9; ++i) {
        if (card->name() != kCardNames[i]) continue;
        callLater(kFaceOps[i], 0.35f);
        if (i == 0) {
            callLater("Bomb", 1.0f);
            callLater("CardActive", 1.5f);
        }
        return;
    }
}

void MissionManager::CardClick(int num) {
    startSequence(M1TouchX());
    if (isOpen) {
        isOpen = false;
        if (curCardNum == num) {
            curCardNum = 0;
            flipSocre += 1;
        } else {
            curCardNum = 0;
            flipSocre = 0;
            callLater("Failed", 1.0f);
        }
    } else {
        curCardNum = num;
        isOpen = true;
    }
    if (flipSocre == 4) callLater("CardMissionClear", 1.0f);
}

Sequence MissionManager::M1TouchX() {
    if (m1TouchX) m1TouchX->setActive(true);
    co_await wait(1.0);
    if (m1TouchX) m1TouchX->setActive(false);
}

void MissionManager::Failed() {
    callLater("CardActive", 0.5f);
    playSound("wrongAnswer");
    if (flowchart) flowchart->ExecuteBlock("Mission 1 Fail");
}

void MissionManager::CardActive() {
    for (auto& face : inCard)
        if (face) face->setActive(false);
}

void MissionManager::Bomb() {
    if (bombEffect && !buttons.empty() && buttons[0]) bombEffect->setWorldPosition(buttons[0]->worldPosition());
    if (bombEffect) bombEffect->setActive(true);
    playSound("Bomb");
    engine().vibrate();
    OnDamage();
    curCardNum = 0;
    flipSocre = 0;
    if (flowchart) flowchart->ExecuteBlock("Mission 1 Fail");
    isOpen = false;
}

}  // namespace zt

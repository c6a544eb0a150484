#include "missions/mission_cards.h"

#include "platform/engine/field_codecs.h"
#include "platform/ui/effect.h"
#include "shell/sound_manager.h"

namespace zt {
namespace {

// The card names; entry i's face is inCard[i].
constexpr const char* kCardNames[9] = {"Bomb", "1", "2", "3", "4", "5", "6", "7", "8"};

}  // namespace

void MissionCards::Deal() {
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
        // The place is used up, so no two cards land on the same one.
        positions.erase(positions.begin() + j);
    }
}

void MissionCards::Flip(SceneObject* card) {
    static constexpr void (MissionCards::*kFaces[9])() = {
        &MissionCards::ShowFace<0>, &MissionCards::ShowFace<1>, &MissionCards::ShowFace<2>,
        &MissionCards::ShowFace<3>, &MissionCards::ShowFace<4>, &MissionCards::ShowFace<5>,
        &MissionCards::ShowFace<6>, &MissionCards::ShowFace<7>, &MissionCards::ShowFace<8>,
    };
    if (!card) return;
    refused_ = false;
    if (outOfHearts()) {  // the penalty task is up: no card turns, and its click counts nothing
        refused_ = true;
        return;
    }
    for (int i = 0; i < 9; ++i) {
        if (card->name() != kCardNames[i]) continue;
        if (isOpen && i == openCard_) {
            refused_ = true;  // the same card again is not its own pair
            return;
        }
        // The bomb going off (until its face is hidden) is not set off again by the finger
        // that tapped twice.
        if (i == 0 && bombGoing_) return;
        lastFlipped_ = i;
        engine().tweenRotation(card, Quat::fromEuler({0, 180, 0}), 1.0f);
        callLater(kFaces[i], 0.35f);
        if (i == 0) {
            bombGoing_ = true;
            callLater(&MissionCards::Bomb, 1.0f);
            callLater(&MissionCards::CardActive, 1.5f);
        }
        return;
    }
}

// The first card stores its number and the second is compared with it. After a 3, another 3 raises
// flipSocre by one; a 5 sets it to zero and schedules Failed.
void MissionCards::CardClick(int num) {
    if (refused_) {
        refused_ = false;
        return;
    }
    startSequence(M1TouchX());
    int card = lastFlipped_;
    lastFlipped_ = -1;
    if (isOpen) {
        isOpen = false;
        openCard_ = -1;
        if (curCardNum == num) {
            curCardNum = 0;
            flipSocre += 1;
        } else {
            curCardNum = 0;
            // Earlier pairs are lost as well, which fits CardActive hiding all the faces.
            flipSocre = 0;
            callLater(&MissionCards::Failed, 1.0f);
        }
    } else {
        curCardNum = num;
        isOpen = true;
        openCard_ = card;
    }
    if (flipSocre == 4) callLater(&MissionCards::CardMissionClear, 1.0f);
}

Sequence MissionCards::M1TouchX() {
    setShown(m1TouchX, true);
    co_await wait(1.0);
    setShown(m1TouchX, false);
}

void MissionCards::Failed() {
    // Together with the one-second wait before Failed, the faces stay visible for 1.5 s after the
    // mismatch.
    callLater(&MissionCards::CardActive, 0.5f);
    playSound("wrongAnswer");
    runBlock("Mission 1 Fail");
}

void MissionCards::CardActive() {
    bombGoing_ = false;
    for (auto& face : inCard) setShown(face, false);
}

void MissionCards::CardMissionClear() { banner(MissionManager::Banner::Cards); }

void MissionCards::Bomb() {
    if (bombEffect && !buttons.empty() && buttons[0]) bombEffect->setWorldPosition(buttons[0]->worldPosition());
    replayEffect(bombEffect);
    playSound("Bomb");
    engine().vibrate();
    damage();
    curCardNum = 0;
    flipSocre = 0;
    runBlock("Mission 1 Fail");
    isOpen = false;
}

Outcome<> MissionCards::checkContent() const {
    return check::all(MissionGame::checkContent(), needEntries("positions", positions.size(), 9, true),
                      needEntries("buttons", buttons.size(), 9), needEntries("inCard", inCard.size(), 9));
}

void MissionCards::describe(ClassInfo<MissionCards>& c) {
    using G = MissionCards;
    c.field("positions", &G::positions).field("buttons", &G::buttons).field("inCard", &G::inCard);
    c.field("bombEffect", &G::bombEffect).field("m1TouchX", &G::m1TouchX);
    c.field("curCardNum", &G::curCardNum).field("flipSocre", &G::flipSocre).field("isOpen", &G::isOpen);
    c.usesBlock("Mission 1 Fail");
}

}  // namespace zt

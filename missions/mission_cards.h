#pragma once
// Mission 1: nine face-down cards, four pairs and a bomb; four pairs in a row clear it.
#include <vector>

#include "missions/mission_game.h"

namespace zt {

class MissionCards : public MissionGame {
public:
    std::vector<Ref<SceneObject>> positions;  // the places the cards are dealt to (used up by the deal)
    std::vector<Ref<SceneObject>> buttons;    // the cards: the bomb, then "1" ... "8"
    std::vector<Ref<SceneObject>> inCard;     // each card's face, in the order of `buttons`
    Ref<SceneObject> bombEffect;
    Ref<SceneObject> m1TouchX;  // blocks input for a second after each pick
    int curCardNum = 0;         // the pair number of the open card
    int flipSocre = 0;          // pairs found in a row
    bool isOpen = false;        // one card of a pair is open

    void Deal();
    void Flip(SceneObject* card);
    void CardClick(int num);
    void Bomb();

    Outcome<> checkContent() const override;
    static void describe(ClassInfo<MissionCards>& c);

private:
    Sequence M1TouchX();
    template <int Face>
    void ShowFace() {
        if (Face < static_cast<int>(inCard.size())) setShown(inCard[Face], true);
    }
    void Failed();
    void CardActive();
    void CardMissionClear();

    // The open card (the first of a pair) cannot be its own partner: a second press of it is
    // refused, by Flip and then by CardClick. Indices are those of kCardNames; -1 for none.
    int openCard_ = -1;
    int lastFlipped_ = -1;
    bool refused_ = false;
    bool bombGoing_ = false;  // the bomb is turned and its face not yet hidden
};

}  // namespace zt

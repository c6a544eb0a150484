/*
 * Scores a hunt by the name of the touched object: FindX() counts right spots up to four, then has
 * Missio2Clear() show the banner a second later, while a wrong touch puts the score, marks and
 * buttons back to the start.
 */
#include "missions/mission_spots.h"

#include "platform/engine/field_codecs.h"
#include "shell/sound_manager.h"

namespace zt {
namespace {

// The right spots and the entry of m2ImageList that marks each.
constexpr const char* kRightSpots[4] = {"Answer1", "Answer2", "Answer3", "Answer5"};

}  // namespace

void MissionSpots::FindX(SceneObject* button) {
    if (!button) return;
    if (button->name() == "X") {
        answerScore = 0;
        playSound("wrongAnswer");
        engine().vibrate();
        damage();
        for (auto& mark : m2ImageList) setShown(mark, false);
        for (auto& spot : mission2ButtonList)
            if (spot) spot->interactable = true;
        return;
    }
    for (int i = 0; i < 4; ++i) {
        // The index ties a name to its mark: "Answer5" is entry 3, so it shows m2ImageList[3].
        if (button->name() != kRightSpots[i]) continue;
        playSound("RightAnswer");
        answerScore += 1;
        // Switched off so that one spot is not counted twice in a streak.
        if (auto* b = button->get<Button>()) b->interactable = false;
        if (i < static_cast<int>(m2ImageList.size())) setShown(m2ImageList[i], true);
        if (answerScore == 4) callLater(&MissionSpots::Missio2Clear, 1.0f);
        return;
    }
}

void MissionSpots::Missio2Clear() { banner(MissionManager::Banner::Spots); }

Outcome<> MissionSpots::checkContent() const {
    return check::all(MissionGame::checkContent(), needEntries("m2ImageList", m2ImageList.size(), 4));
}

void MissionSpots::describe(ClassInfo<MissionSpots>& c) {
    c.field("mission2ButtonList", &MissionSpots::mission2ButtonList).field("m2ImageList", &MissionSpots::m2ImageList);
}

}  // namespace zt

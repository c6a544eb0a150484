// Mission 2: four right spots to touch without a wrong one in between.
#include "missions/mission_manager.h"
#include "shell/sound_manager.h"

namespace zt {
namespace {

// The right spots and the entry of m2ImageList that marks each.
constexpr const char* kRightSpots[4] = {"Answer1", "Answer2", "Answer3", "Answer5"};

}  // namespace

void MissionManager::FindX(SceneObject* button) {
    if (!button) return;
    auto* sound = SoundManager::Ins();
    if (button->name() == "X") {
        answerScore = 0;
        if (sound) sound->Play("wrongAnswer");
        engine().vibrate();
        OnDamage();
        for (auto& mark : m2ImageList)
            if (mark) mark->setActive(false);
        for (auto& spot : mission2ButtonList)
            if (spot) spot->interactable = true;
        return;
    }
    for (int i = 0; i < 4; ++i) {
        if (button->name() != kRightSpots[i]) continue;
        if (sound) sound->Play("RightAnswer");
        answerScore += 1;
        if (auto* b = button->get<Button>()) b->interactable = false;
        if (i < static_cast<int>(m2ImageList.size()) && m2ImageList[i]) m2ImageList[i]->setActive(true);
        if (answerScore == 4) callLater("Missio2Clear", 1.0f);
        return;
    }
}

}  // namespace zt

// Mission 8: the number the panel leads the player to; only "73" is right.
#include "missions/mission_manager.h"
#include "shell/sound_manager.h"

namespace zt {

void MissionManager::M8Btn(SceneObject* button) {
    if (button) button->setActive(false);
}

void MissionManager::M8AnswerCheck() {
    if (m8InputField && m8InputField->text == "73") {
        M8Clear();
        return;
    }
    for (auto& b : m8buttonList)
        if (b) b->setActive(false);
    OnDamage();
    engine().vibrate();
    playSound("wrongAnswer");
}

}  // namespace zt

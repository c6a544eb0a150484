/*
 * Checks the number typed for mission 8: the right one locks the entry and raises the banner, a
 * wrong one hides the panel's buttons and costs a heart.
 */
#include "missions/mission_number.h"

#include "platform/engine/field_codecs.h"
#include "shell/sound_manager.h"

namespace zt {

void MissionNumberEntry::M8Btn(SceneObject* button) {
    if (button) button->setActive(false);
}

void MissionNumberEntry::M8AnswerCheck() {
    if (solved_) return;  // the banner stands, the quiz follows
    if (m8InputField && m8InputField->text == "73") {
        // Set before the banner is raised, so a further check returns at once and can neither
        // raise it again nor take a heart.
        solved_ = true;
        if (submitButton) submitButton->interactable = false;
        m8InputField->interactable = false;
        M8Clear();
        return;
    }
    for (auto& b : m8buttonList) setShown(b, false);
    damage();
    engine().vibrate();
    playSound("wrongAnswer");
}

void MissionNumberEntry::M8Clear() { banner(MissionManager::Banner::Number); }

void MissionNumberEntry::describe(ClassInfo<MissionNumberEntry>& c) {
    c.field("m8InputField", &MissionNumberEntry::m8InputField).field("m8buttonList", &MissionNumberEntry::m8buttonList);
    c.field("submitButton", &MissionNumberEntry::submitButton);
}

}  // namespace zt

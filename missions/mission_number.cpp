/*
 * Turns over the panel's buttons and judges the typed number. A right one locks the entry and
 * raises the clear banner; a wrong one shows a notice, hides the buttons and does damage.
 */
#include "missions/mission_number.h"

#include "platform/engine/field_codecs.h"
#include "shell/sound_manager.h"

namespace zt {

void MissionNumberEntry::M8Btn(SceneObject* button) {
    if (!button || outOfHearts()) return;
    button->setActive(false);
    // The card turns over: its face grows out of its edge where it stood, instead of the card
    // simply being gone.
    for (size_t i = 0; i < m8buttonList.size() && i < m8FaceList.size(); ++i) {
        if (m8buttonList[i].get() != button || !m8FaceList[i]) continue;
        SceneObject* face = m8FaceList[i].get();
        Vec3 s = face->local().scale;
        // Only the width starts at zero. The tween ends at a fixed 1, not at s.x, so a press
        // during the growth still ends at full width.
        face->local().scale = {0, s.y, s.z};
        engine().tweenScale(face, {1, s.y, s.z}, 0.3f);
    }
}

void MissionNumberEntry::M8AnswerCheck() {
    if (solved_ || outOfHearts()) return;  // the banner stands, the quiz follows; or the penalty is up
    // Compared as text, so "073" is wrong.
    if (m8InputField && m8InputField->text == "73") {
        solved_ = true;
        setShown(m8WrongText, false);
        if (submitButton) submitButton->interactable = false;
        m8InputField->interactable = false;
        M8Clear();
        return;
    }
    std::string typed = m8InputField ? m8InputField->text : std::string();
    // Typing "12" twice within two seconds does damage once; "12" and then "21" does it twice.
    if (sameWrongMove(typed)) return;
    wrongMove(m8WrongText, 2.0, std::move(typed));
    for (auto& b : m8buttonList) setShown(b, false);
    damage();
    engine().vibrate();
    playSound("wrongAnswer");
}

void MissionNumberEntry::M8Clear() { banner(MissionManager::Banner::Number); }

Outcome<> MissionNumberEntry::checkContent() const {
    if (auto c = MissionGame::checkContent(); !c) return c;
    // Faces are optional, but once wired they pair with the buttons by index, so the counts must
    // match.
    if (!m8FaceList.empty()) return needEntries("m8FaceList", m8FaceList.size(), m8buttonList.size());
    return {};
}

void MissionNumberEntry::describe(ClassInfo<MissionNumberEntry>& c) {
    c.field("m8InputField", &MissionNumberEntry::m8InputField).field("m8buttonList", &MissionNumberEntry::m8buttonList);
    c.field("submitButton", &MissionNumberEntry::submitButton).field("m8FaceList", &MissionNumberEntry::m8FaceList);
    c.field("m8WrongText", &MissionNumberEntry::m8WrongText);
}

}  // namespace zt

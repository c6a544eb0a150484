/*
 * Turns a button press on the course screen into flags on the shared LoadManager, then starts the
 * flowchart block that leads onward. The button is recognised by its object name, so renaming one
 * in the content breaks its link to this code.
 */
#include "shell/course_select.h"

#include <string_view>

#include "platform/engine/content_check.h"
#include "platform/engine/field_codecs.h"
#include "shell/load_manager.h"
#include "shell/sound_manager.h"

namespace zt {

// The buttons are numbered on screen; the course flags they set are not in the same order.
void BtnManager::ButtonClick(SceneObject* button) {
    SoundManager* sound = SoundManager::Ins();
    if (!sound) return;
    sound->Play("Click");
    LoadManager* lm = LoadManager::Ins();
    if (!lm) return;
    // A null button gives an empty name, which matches none of the cases below.
    const std::string_view name = button ? std::string_view(button->name()) : std::string_view();
    if (name == "Back") lm->num1 = lm->num2 = lm->num3 = false;  // the course-guide flags stay
    // Back is handled above this test, so it clears the flags in either mode, while the course
    // buttons work only in AR mode.
    if (!lm->arMode) return;
    bool chosen = true;
    if (name == "Num.1")
        lm->num3 = lm->mgNum3 = true;
    else if (name == "Num.2")
        lm->num1 = lm->mgNum1 = true;
    else if (name == "Num.3")
        lm->num2 = lm->mgNum2 = true;
    else
        chosen = false;
    if (chosen && flowchart) flowchart->ExecuteBlock("ToNextScene");
}

Outcome<> BtnManager::checkContent() const { return check::wired(flowchart, "flowchart"); }

void BtnManager::describe(ClassInfo<BtnManager>& c) {
    c.field("flowchart", &BtnManager::flowchart);
    c.op("ButtonClick", &BtnManager::ButtonClick);
    c.usesBlock("ToNextScene");
}

}  // namespace zt

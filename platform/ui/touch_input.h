#pragma once
// What a finger on the stage does. Hosts hand over raw pointer events (down, move, up, in stage
// pixels, origin top left); these rules decide what they reach:
//   - the topmost picture or control under the finger takes the touch; a bare label lets it
//     through to the control below it;
//   - a button is pressed (queued for the next frame), an input field takes the focus (the host
//     then raises its keyboard over it), a slider's handle follows the finger, a scroll view's
//     content follows the finger but never uncovers the view;
//   - the primary pointer also goes down in the world (3D collider presses), as before any of this;
//   - a press belongs to the screen it began on: a scene change ends a drag in progress, and a
//     finger that comes down within kFreshScreenSeconds of a new screen's appearing is ignored
//     (a quick second tap meant for the screen before, whose back button sat at the same place).
// One set of rules for every host, so the headless host, the explorer and the layout check touch
// the game exactly as a phone does.
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/scene_object.h"
#include "platform/ui/layout.h"

namespace zt {

class Engine;

class TouchInput {
public:
    enum class Hit { Nothing = 0, Button = 1, InputField = 2, Slider = 3, ScrollView = 4 };

    // How long a new screen ignores a finger after a scene change (game time).
    static constexpr double kFreshScreenSeconds = 0.3;

    Hit down(Engine& e, float x, float y);
    void move(const Engine& e, float x, float y);
    void up();

    // The input field the player last touched (its keyboard sits over it).
    SceneObject* focus() const { return focus_.get(); }
    // The topmost object under (x, y) that takes touches, or null: what `down` would reach.
    static SceneObject* topmostAt(const Engine& e, float x, float y);

    // Whether a finger coming down now would count (the screen is not just appearing).
    static bool acceptsTouch(const Engine& e);

    // The screen's way back, as the phone's back gesture reaches it: of the shown, interactable
    // buttons named as a way back ("Back", a card view's "CardBack", a panel's "Close", a
    // question's "No"), the topmost one a finger could press; null when the screen has none (the
    // gesture then stays).
    static SceneObject* backControl(const Engine& e);

    // The end of an edit: the field's text becomes `text` (as much as a field holds, see
    // platform/services/entered_text.h), less the white space the keyboard left at its ends, and
    // its end-of-edit actions run. False when the field is hidden or not interactable (nothing
    // changes then).
    static bool commitText(Engine& e, SceneObject& field, const std::string& text);
    static std::string_view withoutKeyboardSpace(std::string_view text);

private:
    Ref<SceneObject> dragSlider_, dragScroll_, focus_;
    float dragLastY_ = 0;
    uint32_t dragScreen_ = 0;    // the scene change the drag began after
    std::vector<UiItem> items_;  // kept between touches, so hit tests reuse their room
};

}  // namespace zt

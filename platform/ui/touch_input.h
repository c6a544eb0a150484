#pragma once
// What a finger on the stage does. Hosts hand over raw pointer events (down, move, up, in stage
// pixels, origin top left); these rules decide what they reach:
//   - the topmost picture or control under the finger takes the touch; a bare label lets it
//     through to the control below it;
//   - a button is pressed (queued for the next frame), an input field takes the focus (the host
//     then raises its keyboard over it), a slider's handle follows the finger, a scroll view's
//     content follows the finger but never uncovers the view;
//   - the primary pointer also goes down in the world (3D collider presses), as before any of this.
// One set of rules for every host, so the headless host, the explorer and the layout check touch
// the game exactly as a phone does.
#include <string>
#include <vector>

#include "platform/engine/scene_object.h"
#include "platform/ui/layout.h"

namespace zt {

class Engine;

class TouchInput {
public:
    enum class Hit { Nothing = 0, Button = 1, InputField = 2, Slider = 3, ScrollView = 4 };

    Hit down(Engine& e, float x, float y);
    void move(float x, float y);
    void up();

    // The input field the player last touched (its keyboard sits over it).
    SceneObject* focus() const { return focus_.get(); }
    // The topmost object under (x, y) that takes touches, or null: what `down` would reach.
    static SceneObject* topmostAt(const Engine& e, float x, float y);

    // The end of an edit: the field's text becomes `text` (as much as a field holds, see
    // platform/services/entered_text.h) and its end-of-edit actions run.
    // False when the field is hidden or not interactable (nothing changes then).
    static bool commitText(Engine& e, SceneObject& field, const std::string& text);

private:
    Ref<SceneObject> dragSlider_, dragScroll_, focus_;
    float dragLastY_ = 0;
    std::vector<UiItem> items_;  // kept between touches, so hit tests reuse their room
};

}  // namespace zt

#pragma once
// Where the player sees and touches things: the loaded scenes' visible screen-space objects laid
// out on the 720 x 1280 stage in drawing order, and which of them takes a finger put down at a
// point. The web host draws and hit-tests with these; the headless explorer uses them to touch
// only what a finger can reach. Stage coordinates are pixels with the origin top left, y down.
#include <vector>

#include "platform/engine/engine.h"

namespace zt {

struct StageRect {
    float cx = 0, cy = 0, w = 0, h = 0;
    float rot = 0;  // degrees, clockwise on screen
    bool contains(float x, float y) const;
};

struct UiItem {
    SceneObject* object;
    StageRect rect;
    bool dim;        // inside a control that is not interactable
    bool clipped;    // inside a scroll view
    StageRect clip;  // ... whose rectangle bounds what can be touched
    enum { Draw, ClipPush, ClipPop } kind;
};

// Whether an object carries a user-interface part (and so lives on the stage).
bool isUiObject(const SceneObject& o);
// A tree with controls in it (the canvas) is screen-space content.
bool isUiRoot(const SceneObject& o);
// The screen-space (user-interface) objects in drawing order, into `out`.
void layoutUi(const Engine& e, std::vector<UiItem>& out);
// The rectangle of a user-interface object on the stage.
StageRect uiRect(const SceneObject& o);

// What a finger put down at (x, y) lands on: the topmost picture or control there takes the
// touch (a bare label lets it through to what lies under it). `control` is the button, input
// field, slider or scroll view that picture belongs to (itself or an ancestor), or null when
// the picture takes the touch without one; `taken` is false when nothing is there.
struct TouchTarget {
    bool taken = false;
    SceneObject* picture = nullptr;
    SceneObject* control = nullptr;
};
// `items` is a layout from layoutUi.
TouchTarget touchTargetAt(const std::vector<UiItem>& items, float x, float y);
// Whether a finger can press the control: it is shown and interactable, and at some point of its
// rectangle (the centre first, then a grid over it) the touch lands on it and not on a picture
// drawn over it. The point found goes to atX/atY.
bool fingerReaches(const std::vector<UiItem>& items, const SceneObject& control, float* atX = nullptr,
                   float* atY = nullptr);

}  // namespace zt

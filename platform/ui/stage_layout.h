#pragma once
// Where the player sees and touches things: the loaded scenes' visible screen-space objects laid
// out on the stage in drawing order. Hosts draw from this list; the touch rules (touch_input.h)
// and the content's layout checks read the same list, so what is drawn on top is what a finger
// reaches. Stage coordinates are pixels of the engine's screen, origin top left, y down.
#include <vector>

#include "platform/engine/engine.h"

namespace zt {

struct StageRect {
    float cx = 0, cy = 0, w = 0, h = 0;
    float rot = 0;  // degrees, clockwise on screen
    bool contains(float x, float y) const;
    float left() const { return cx - w / 2; }
    float top() const { return cy - h / 2; }
};

struct UiItem {
    SceneObject* object;
    StageRect rect;
    bool dim;        // inside a control that is not interactable
    bool clipped;    // inside a scroll view
    StageRect clip;  // ... whose rectangle bounds what can be touched
    enum { Draw, ClipPush, ClipPop } kind;
};

// The screen-space (user-interface) objects in drawing order, into `out`.
void layoutUi(const Engine& e, std::vector<UiItem>& out);
// True for a tree with controls in it (the canvas): its pictures are screen-space content.
bool isUiRoot(const SceneObject& o);
// The rectangle of a user-interface object on the stage.
StageRect uiRect(const SceneObject& o);
// The intersection of two unrotated rectangles (empty when they do not meet).
StageRect intersect(const StageRect& a, const StageRect& b);

}  // namespace zt

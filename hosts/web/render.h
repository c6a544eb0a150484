#pragma once
// What the player sees and touches: the loaded scenes' visible objects laid out on the
// 720 x 1280 stage, drawn through the page's canvas, and the hit test that finds the control
// under a finger. Stage coordinates here are pixels with the origin top left, y down.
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

// The screen-space (user-interface) objects in drawing order, into `out`.
void layoutUi(const Engine& e, std::vector<UiItem>& out);
// The rectangle of a user-interface object on the stage.
StageRect uiRect(const SceneObject& o);
// Where an object is drawn: its AR view placement when it is AR content, else its UI rectangle.
StageRect stageRect(const Engine& e, const SceneObject& o);
// Draws the frame. `cameraBehind`: 1 the AR camera view, 2 the QR scanner's view.
void drawFrame(const Engine& e, int cameraBehind);

}  // namespace zt

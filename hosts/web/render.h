#pragma once
// What the player sees: the loaded scenes' visible objects drawn through the page's canvas, laid
// out on the stage by platform/ui/stage_layout.h (which also finds what a finger touches).
#include <vector>

#include "platform/engine/engine.h"
#include "platform/ui/stage_layout.h"

namespace zt {

// Draws the frame. `cameraBehind`: 1 the AR camera view, 2 the QR scanner's view.
void drawFrame(const Engine& e, int cameraBehind);

}  // namespace zt

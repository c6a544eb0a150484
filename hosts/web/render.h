#pragma once
// What the player sees: the loaded scenes' visible objects, laid out by platform/ui/layout.h on
// the 720 x 1280 stage, drawn through the page's canvas.
#include <vector>

#include "platform/engine/engine.h"
#include "platform/ui/layout.h"

namespace zt {

// Draws the frame. `cameraBehind`: 1 the AR camera view, 2 the QR scanner's view.
void drawFrame(const Engine& e, int cameraBehind);

}  // namespace zt

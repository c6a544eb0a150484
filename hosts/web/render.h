#pragma once
// What the player sees: the stage's layout (platform/ui/layout.h) drawn through the page's
// canvas, world pictures behind and above it.
#include "platform/engine/engine.h"
#include "platform/ui/layout.h"

namespace zt {

// Draws the frame, when it differs from the last one drawn or the page asks for it (see
// draw_list.h); true when drawn. `cameraBehind`: 1 the AR camera view, 2 the QR scanner's view.
bool drawFrame(const Engine& e, int cameraBehind);

}  // namespace zt

#pragma once
// The guidance needle of every location screen: turned toward the target's bearing plus the
// heading the device faces, a step of `rate` (0..1) each frame.
#include "platform/engine/scene_object.h"

namespace zt {

class Compass;

// A heading (or bearing) that is not a number leaves the needle where it is, so one bad compass
// reading never makes its rotation NaN for good; no compass counts as heading 0.
void turnNeedle(SceneObject& needle, float bearing, const Compass* compass, float rate);

}  // namespace zt

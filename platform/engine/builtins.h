#pragma once
#include "platform/engine/reflect.h"

namespace zt {
// The engine's own parts: UI controls, audio, animation, cameras, renderers, physics, flowchart.
void registerBuiltIns(ClassRegistry& r);
}  // namespace zt

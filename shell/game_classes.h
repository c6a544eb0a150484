#pragma once
#include "platform/engine/reflect.h"

namespace zt {
// Every class the content may name: the engine's own parts and all game behaviours.
void registerGameClasses(ClassRegistry& r);
}  // namespace zt

#include "shell/game_classes.h"

#include "platform/engine/builtins.h"

namespace zt {

void registerShellClasses(ClassRegistry& r);
void registerLocationClasses(ClassRegistry& r);
void registerMissionClasses(ClassRegistry& r);

void registerGameClasses(ClassRegistry& r) {
    registerBuiltIns(r);
    registerShellClasses(r);
    registerLocationClasses(r);
    registerMissionClasses(r);
}

}  // namespace zt

/*
 * Fills the class registry with the engine's built-in classes first and then those of each game
 * area, whose registration functions are declared here and defined elsewhere.
 */
#include "shell/game_classes.h"

#include "platform/engine/builtins.h"

namespace zt {

void registerShellClasses(ClassRegistry& r);
void registerLocationClasses(ClassRegistry& r);
void registerStageClasses(ClassRegistry& r);
void registerPuzzleClasses(ClassRegistry& r);
void registerMissionClasses(ClassRegistry& r);

void registerGameClasses(ClassRegistry& r) {
    registerBuiltIns(r);
    registerShellClasses(r);
    registerLocationClasses(r);
    registerStageClasses(r);
    registerPuzzleClasses(r);
    registerMissionClasses(r);
}

}  // namespace zt

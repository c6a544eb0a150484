#include "platform/engine/reflect.h"
#include "shell/load_manager.h"
#include "shell/sound_manager.h"
#include "shell/title.h"

namespace zt {

void registerShellClasses(ClassRegistry& r) {
    r.add<LoadManager>("LoadManager");
    r.add<SoundManager>("SoundManager");
    r.add<Title>("Title");
}

}  // namespace zt

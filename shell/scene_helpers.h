#pragma once
// Small steps the shell's behaviours share: show or hide a wired object that may be gone, and
// read a progress flag of the preference store.
#include "platform/engine/scene_object.h"
#include "platform/services/prefs.h"
#include "shell/pref_keys.h"

namespace zt {

inline void setShown(const Ref<SceneObject>& o, bool on) {
    if (SceneObject* p = o.get()) p->setActive(on);
}

// Progress flags hold the string "True", compared exactly.
inline bool isTrue(const PrefStore& prefs, const char* key) { return prefs.getString(key) == keys::kTrue; }

}  // namespace zt

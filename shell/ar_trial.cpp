/*
 * Shows the AR warning at start unless the stored preference is 1, the value that Click writes for
 * the button that dismisses it for good. Save records the AR test under a separate key.
 */
#include "shell/ar_trial.h"

#include "platform/engine/content_check.h"
#include "platform/engine/field_codecs.h"
#include "platform/services/prefs.h"
#include "shell/pref_keys.h"

namespace zt {

void ARTest::start() {
    if (engine().prefs().getInt(keys::kArWarning) != 1) setShown(arWaring, true);
}

void ARTest::Save() { engine().prefs().setString(keys::kArTest, keys::kTrue); }

Outcome<> ARTest::checkContent() const { return check::wired(arWaring, "arWaring"); }

void ARTest::describe(ClassInfo<ARTest>& c) {
    c.field("arWaring", &ARTest::arWaring);
    c.op("Save", &ARTest::Save);
}

void ARWaring::Click(SceneObject* btn) {
    if (!btn) return;
    // Buttons are told apart by object name, so renaming one in the scene makes its click do
    // nothing.
    if (btn->name() == "SaveClose") {
        engine().prefs().setInt(keys::kArWarning, 1);
        object().setActive(false);
    } else if (btn->name() == "Close") {
        object().setActive(false);
    }
}

void ARWaring::describe(ClassInfo<ARWaring>& c) { c.op("Click", &ARWaring::Click); }

}  // namespace zt

/*
 * Reads the deployment setting once, when the component wakes, and switches each wired object that
 * still resolves on or off to match; a later change of the setting has no effect here.
 */
#include "platform/ui/tester_only.h"

#include "platform/engine/content_check.h"
#include "platform/engine/engine.h"
#include "platform/engine/field_codecs.h"

namespace zt {

bool TesterOnly::testers(const Engine& e) { return e.setting("testers", "") == "1"; }

void TesterOnly::awake() {
    const bool on = testers(engine());
    for (auto& o : objects)
        if (SceneObject* p = o.get()) p->setActive(on);
}

Outcome<> TesterOnly::checkContent() const { return check::wiredList(objects, 1, "objects"); }

void TesterOnly::describe(ClassInfo<TesterOnly>& c) { c.field("objects", &TesterOnly::objects); }

}  // namespace zt

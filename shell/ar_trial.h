#pragma once
// The AR trial ("ARTestScene"), shown the first time AR mode is chosen, and the AR warning panel
// it carries, which closes for now ("Close") or for good ("SaveClose").
#include "platform/engine/engine.h"

namespace zt {

class ARTest : public Behaviour {
public:
    Ref<SceneObject> arWaring;
    void Save();
    void start() override;
    Outcome<> checkContent() const override;
    static void describe(ClassInfo<ARTest>& c);
};

class ARWaring : public Behaviour {
public:
    void Click(SceneObject* btn);
    static void describe(ClassInfo<ARWaring>& c);
};

}  // namespace zt

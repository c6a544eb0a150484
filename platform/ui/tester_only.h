#pragma once
// Objects for testers only (status lines in English, the frame-time overlay): shown when the
// deployment setting "testers" is "1" (the desk simulator sets it), hidden for players.
#include <vector>

#include "platform/engine/behaviour.h"
#include "platform/engine/reflect.h"

namespace zt {

class TesterOnly : public Behaviour {
public:
    static constexpr const char* kTypeName = "TesterOnly";
    std::vector<Ref<SceneObject>> objects;
    static bool testers(const Engine& e);  // the setting is on
    void awake() override;
    Outcome<> checkContent() const override;
    static void describe(ClassInfo<TesterOnly>& c);
};

}  // namespace zt

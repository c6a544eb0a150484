#pragma once
// Mission 4's respawn zone: a falling object tagged "Btn" that reaches it reappears above the
// spawn point, scattered a little.
#include "platform/engine/engine.h"

namespace zt {

class BtnReSpawn : public Behaviour {
public:
    Ref<SceneObject> spawnPos;

    void onTriggerEnter2D(Collider2D& other) override;
    Outcome<> checkContent() const override;
    static void describe(ClassInfo<BtnReSpawn>& c);
};

}  // namespace zt

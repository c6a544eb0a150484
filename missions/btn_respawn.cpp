#include "missions/btn_respawn.h"

#include "platform/engine/field_codecs.h"
#include "platform/engine/parts.h"

namespace zt {

void BtnReSpawn::onTriggerEnter2D(Collider2D& other) {
    SceneObject& o = other.object();
    if (o.tag() != "Btn" || !spawnPos) return;
    // The scatter is in the spawn point's own units (the mission's field), not in pixels.
    Random& r = engine().random();
    Vec3 offset{r.range(-2.5f, 2.5f), r.range(0.0f, 5.0f), 0};
    Vec3 local = spawnPos->local().position + offset;
    SceneObject* field = spawnPos->parent();
    Vec3 world = field ? field->worldPosition() + field->worldRotation().rotate(local * field->worldScale()) : local;
    o.setWorldPosition(world);
}

Outcome<> BtnReSpawn::checkContent() const {
    if (!spawnPos) return fault("spawnPos: not wired");
    return {};
}

void BtnReSpawn::describe(ClassInfo<BtnReSpawn>& c) { c.field("spawnPos", &BtnReSpawn::spawnPos); }

}  // namespace zt

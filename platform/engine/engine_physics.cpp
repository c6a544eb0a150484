// The engine's 2D physics: bodies under gravity, trigger contacts, point and ray queries.
#include <algorithm>
#include <cmath>

#include "platform/engine/engine.h"
#include "platform/engine/parts.h"

namespace zt {

Collider2D* Engine::overlapPoint(Vec2 w) const {
    for (auto* c : colliders2d_)
        if (c->isActiveAndEnabled() && c->contains(w)) return c;
    return nullptr;
}

Collider2D* Engine::raycast2D(Vec2 origin, Vec2 dir, float distance) const {
    // Marches the ray in small steps: the boxes are few and large next to the step.
    float len = std::sqrt(dir.x * dir.x + dir.y * dir.y);
    if (len == 0) return overlapPoint(origin);
    Vec2 d{dir.x / len, dir.y / len};
    const float step = 1.0f;
    for (float t = 0; t <= distance; t += step)
        if (Collider2D* c = overlapPoint(origin + d * t)) return c;
    return nullptr;
}

void Engine::stepPhysics2D() {
    for (auto* c : colliders2d_) {
        if (!c->isActiveAndEnabled()) continue;
        auto* body = c->object().get<Body2D>();
        if (!body || body->isKinematic || !body->enabled()) continue;
        body->velocity = body->velocity + gravity_ * (body->gravityScale * dt_);
        Vec3 p = c->object().worldPosition();
        c->object().setWorldPosition({p.x + body->velocity.x * dt_, p.y + body->velocity.y * dt_, p.z});
    }
    // A contact counts when two active boxes overlap and one is a trigger; it is reported on the
    // frame it begins, so leaving and coming back reports it again.
    contacts_.clear();
    for (size_t i = 0; i < colliders2d_.size(); ++i) {
        Collider2D* a = colliders2d_[i];
        if (!a->isActiveAndEnabled()) continue;
        for (size_t j = i + 1; j < colliders2d_.size(); ++j) {
            Collider2D* b = colliders2d_[j];
            if (!b->isActiveAndEnabled() || !(a->isTrigger || b->isTrigger)) continue;
            if (&a->object() == &b->object()) continue;
            if (!a->object().get<Body2D>() && !b->object().get<Body2D>()) continue;
            if (a->overlaps(*b)) contacts_.emplace_back(a, b);
        }
    }
    newContacts_.clear();
    for (auto& pr : contacts_)
        if (std::find(prevContacts_.begin(), prevContacts_.end(), pr) == prevContacts_.end())
            newContacts_.push_back(pr);
    std::swap(prevContacts_, contacts_);
    for (size_t k = 0; k < newContacts_.size(); ++k) {
        auto [a, b] = newContacts_[k];
        Ref<Component> ra(a), rb(b);
        auto tell = [&](Ref<Component>& self, Ref<Component>& other) {
            if (!self || !other) return;
            SceneObject& so = self->object();
            for (size_t i = 0; i < so.components().size(); ++i) {
                if (!self || !other) return;
                if (auto* beh = dynamic_cast<Behaviour*>(so.components()[i].get()); beh && beh->isActiveAndEnabled())
                    beh->onTriggerEnter2D(*static_cast<Collider2D*>(other.get()));
            }
        };
        tell(ra, rb);
        tell(rb, ra);
    }
}

}  // namespace zt

// The engine's 2D physics: bodies under gravity, trigger contacts, point and ray queries.
#include <algorithm>
#include <cmath>

#include "platform/engine/engine.h"
#include "platform/engine/parts.h"

namespace zt {
namespace {
constexpr size_t kPairRoom = 4096;  // the contact pairs kept room for: those of about 90 colliders
}  // namespace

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
    // Room for every pair the colliders can make (up to a cap), set aside by the first frame
    // after colliders come: a frame in play allocates nothing, not even the first to meet a
    // contact or more of them than ever.
    const size_t n = colliders2d_.size();
    const size_t pairs = std::min(n * (n > 0 ? n - 1 : 0) / 2, kPairRoom);
    if (touching_.capacity() < pairs) {
        touching_.reserve(pairs);
        for (auto* v : {&contacts_, &prevContacts_, &newContacts_}) v->reserve(pairs);
    }
    if (boxes_.capacity() < n) boxes_.reserve(n);  // more of them shown later
    // Which object carries which body: sorted once a frame, looked up by halving.
    bodyOf_.clear();
    for (Body2D* b : bodies2d_) bodyOf_.emplace_back(&b->object(), b);
    std::sort(bodyOf_.begin(), bodyOf_.end());
    auto bodyOn = [this](const SceneObject* o) -> Body2D* {
        auto it = std::lower_bound(bodyOf_.begin(), bodyOf_.end(), std::pair<const SceneObject*, Body2D*>{o, nullptr});
        return it != bodyOf_.end() && it->first == o ? it->second : nullptr;
    };
    // The active boxes, moved by their bodies' gravity; then each measured once.
    boxes_.clear();
    for (size_t i = 0; i < colliders2d_.size(); ++i) {
        Collider2D* c = colliders2d_[i];
        if (!c->isActiveAndEnabled()) continue;
        Body2D* body = bodyOn(&c->object());
        if (body && !body->isKinematic && body->enabled()) {
            body->velocity = body->velocity + gravity_ * (body->gravityScale * dt_);
            Vec3 p = c->object().worldPosition();
            c->object().setWorldPosition({p.x + body->velocity.x * dt_, p.y + body->velocity.y * dt_, p.z});
        }
        boxes_.push_back({static_cast<uint32_t>(i), c, body != nullptr, 0, 0, 0, 0});
    }
    for (Box2D& b : boxes_) {
        Vec2 mn, mx;
        b.collider->bounds(mn, mx);
        b.minX = mn.x, b.minY = mn.y, b.maxX = mx.x, b.maxY = mx.y;
    }
    // A contact counts when two active boxes overlap, one is a trigger and one has a body; it is
    // reported on the frame it begins, so leaving and coming back reports it again. The sweep
    // visits only boxes whose x ranges meet.
    std::sort(boxes_.begin(), boxes_.end(), [](const Box2D& a, const Box2D& b) {
        return a.minX < b.minX || (a.minX == b.minX && a.order < b.order);
    });
    touching_.clear();
    for (size_t i = 0; i < boxes_.size(); ++i) {
        const Box2D& a = boxes_[i];
        for (size_t j = i + 1; j < boxes_.size() && boxes_[j].minX <= a.maxX; ++j) {
            const Box2D& b = boxes_[j];
            if (!(a.collider->isTrigger || b.collider->isTrigger) || !(a.hasBody || b.hasBody)) continue;
            if (&a.collider->object() == &b.collider->object()) continue;
            if (a.minY > b.maxY || b.minY > a.maxY) continue;
            touching_.emplace_back(std::min(a.order, b.order), std::max(a.order, b.order));
        }
    }
    std::sort(touching_.begin(), touching_.end());
    contacts_.clear();
    for (auto [i, j] : touching_) contacts_.emplace_back(colliders2d_[i], colliders2d_[j]);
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

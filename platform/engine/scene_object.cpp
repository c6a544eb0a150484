/*
 * Keeps the scene tree: active state, parentage, placement computed from local transforms, and the
 * pool that supplies the objects. World values aren't stored; they are worked out through the
 * parents on each call. Changes of the enabled flag, the active flag or the parent follow one
 * pattern: note the effective state, make the change, compare, and report to the engine if the
 * effective state differs.
 */
#include "platform/engine/scene_object.h"

#include <algorithm>
#include <deque>

#include "platform/engine/engine.h"

namespace zt {

Engine& Component::engine() const { return object_->engine(); }

bool Component::isActiveAndEnabled() const { return enabled_ && object_ && object_->activeInHierarchy(); }

void Component::setEnabled(bool on) {
    if (on == enabled_) return;
    // Under an inactive parent the flag changes but the effective state stays false, so the engine
    // hears nothing until the object becomes active.
    bool was = isActiveAndEnabled();
    enabled_ = on;
    bool now = isActiveAndEnabled();
    if (was != now) object_->engine().componentActivation(this, now);
}

bool SceneObject::activeInHierarchy() const {
    for (auto* o = this; o; o = o->parent_)
        if (!o->active_) return false;
    return true;
}

void SceneObject::setActive(bool on) {
    if (on == active_) return;
    bool was = activeInHierarchy();
    active_ = on;
    propagateActive(was);
}

// Tells the engine about every part whose active-and-enabled state changed, parents first.
void SceneObject::propagateActive(bool wasActive) {
    bool now = activeInHierarchy();
    if (wasActive == now) return;
    for (auto& c : components_)
        if (c->enabled()) engine_->componentActivation(c.get(), now);
    // A child that is itself inactive is skipped with its whole subtree, which was hidden before
    // and stays hidden.
    for (auto* ch : children_)
        if (ch->active_) ch->propagateActive(wasActive);
}

void SceneObject::setParent(SceneObject* np, bool keepWorld) {
    if (np == parent_ || np == this) return;
    for (auto* p = np; p; p = p->parent_)
        if (p == this) return;  // would make a cycle
    // World values must be read before the parent changes, as they are computed through it.
    Vec3 wp = worldPosition();
    Vec3 ws = worldScale();
    Quat wr = worldRotation();
    bool was = activeInHierarchy();
    auto& siblings = parent_ ? parent_->children_ : engine_->roots_;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    parent_ = np;
    (np ? np->children_ : engine_->roots_).push_back(this);
    if (keepWorld) {
        setWorldPosition(wp);
        Vec3 ps = np ? np->worldScale() : Vec3{1, 1, 1};
        // Divides the parent's scale out: a world scale of 6 under a parent scale of 2 becomes a
        // local 3. An axis where the parent is 0 can't be divided and takes the world value.
        tr_.scale = {ps.x != 0 ? ws.x / ps.x : ws.x, ps.y != 0 ? ws.y / ps.y : ws.y, ps.z != 0 ? ws.z / ps.z : ws.z};
        tr_.rotation = np ? np->worldRotation().inverse() * wr : wr;
    }
    propagateActive(was);
}

std::string SceneObject::path() const { return parent_ ? parent_->path() + "/" + name_ : name_; }

SceneObject* SceneObject::findChild(const std::string& rel) const {
    size_t slash = rel.find('/');
    std::string head = rel.substr(0, slash);
    for (auto* ch : children_) {
        // Names may repeat among siblings: for "A/B", a first A without a B is passed over and the
        // next A is tried.
        if (ch->name_ != head) continue;
        if (slash == std::string::npos) return ch;
        if (auto* f = ch->findChild(rel.substr(slash + 1))) return f;
    }
    return nullptr;
}

Vec3 SceneObject::worldScale() const {
    Vec3 s = tr_.scale;
    for (auto* p = parent_; p; p = p->parent_) s = s * p->tr_.scale;
    return s;
}

Quat SceneObject::worldRotation() const {
    Quat r = tr_.rotation;
    for (auto* p = parent_; p; p = p->parent_)
        if (!p->tr_.rotation.isIdentity()) r = p->tr_.rotation * r;
    return r;
}

Vec3 SceneObject::worldPosition() const {
    if (!parent_) return tr_.position;
    // One walk down from the root, carrying the parents' placement: each level places its child
    // by the rotation and scale of everything above it. A deeper chain than the walk holds (none
    // in the game's scenes) takes the level-by-level form.
    constexpr int kDepth = 32;
    const SceneObject* chain[kDepth];
    int n = 0;
    for (const SceneObject* o = this; o; o = o->parent_) {
        if (n == kDepth)
            return parent_->worldPosition() + parent_->worldRotation().rotate(tr_.position * parent_->worldScale());
        chain[n++] = o;
    }
    const Transform& root = chain[n - 1]->tr_;
    Vec3 pos = root.position, scale = root.scale;
    Quat rot = root.rotation;
    // From the root's child down to this object: with an unrotated root at x 10 and scale 2, a
    // child at local x 3 lands at 10 + 3 * 2 = 16.
    for (int i = n - 2; i >= 0; --i) {
        const Transform& t = chain[i]->tr_;
        pos = pos + rot.rotate(t.position * scale);
        // An object's own rotation and scale don't move its own origin, so the last step stops
        // here.
        if (i == 0) break;
        if (!t.rotation.isIdentity()) rot = rot * t.rotation;
        scale = scale * t.scale;
    }
    return pos;
}

void SceneObject::setWorldPosition(Vec3 p) {
    if (!parent_) {
        tr_.position = p;
        return;
    }
    Vec3 rel = parent_->worldRotation().inverse().rotate(p - parent_->worldPosition());
    Vec3 s = parent_->worldScale();
    tr_.position = {s.x != 0 ? rel.x / s.x : rel.x, s.y != 0 ? rel.y / s.y : rel.y, s.z != 0 ? rel.z / s.z : rel.z};
}

void SceneObject::setLocalRotation(Quat q) {
    rotationTween.running = false;
    tr_.rotation = q;
}

void SceneObject::setLocalScale(Vec3 s) {
    scaleTween.running = false;
    tr_.scale = s;
}

Component* SceneObject::addComponent(std::unique_ptr<Component> c, const ClassInfoBase* info) {
    c->object_ = this;
    c->info_ = info;
    components_.push_back(std::move(c));
    return components_.back().get();
}

namespace {
// A deque, because growing it at the end leaves existing elements where they are, so object
// pointers stay valid.
std::deque<SceneObject>& slots() {
    static std::deque<SceneObject> s;
    return s;
}
std::vector<SceneObject*>& freeSlots() {
    static std::vector<SceneObject*> f;
    return f;
}
}  // namespace

SceneObject* ObjectPool::acquire(Engine& owner) {
    SceneObject* o;
    if (!freeSlots().empty()) {
        o = freeSlots().back();
        freeSlots().pop_back();
    } else {
        o = &slots().emplace_back();
    }
    o->alive_ = true;
    o->engine_ = &owner;
    return o;
}

void ObjectPool::release(SceneObject* o) {
    o->components_.clear();
    o->children_.clear();
    o->parent_ = nullptr;
    o->alive_ = false;
    o->keep_ = false;
    o->active_ = true;
    o->name_.clear();
    o->tag_ = "Untagged";
    o->tr_ = Transform{};
    o->scaleTween = {};
    o->rotationTween = {};
    // The new generation is what makes older handles read as empty, even once the slot is alive
    // again as a new object.
    ++o->gen_;
    freeSlots().push_back(o);
}

size_t ObjectPool::slotCount() { return slots().size(); }

}  // namespace zt

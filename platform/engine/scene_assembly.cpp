/*
 * Builds objects outside the live scene, then hands them over or destroys them. Roots are listed
 * apart from the full creation list, so attaching links just the roots but registers every
 * object's components. Attaching also turns a later discard, the destructor's included, into a
 * no-op.
 */
#include "platform/engine/scene_assembly.h"

#include "platform/engine/engine.h"

namespace zt {

SceneAssembly::SceneAssembly(Engine& e, Refers refers) : e_(e), refers_(refers) {}

SceneAssembly::~SceneAssembly() {
    if (!attached_) discard();
}

SceneObject* SceneAssembly::create(std::string name, SceneObject* parent) {
    SceneObject* o = e_.createDetached(std::move(name), parent);
    if (!parent) roots_.push_back(o);
    created_.push_back(o);
    return o;
}

void SceneAssembly::initActive(SceneObject& o, bool on) { o.active_ = on; }
void SceneAssembly::initEnabled(Component& c, bool on) { c.enabled_ = on; }

SceneObject* SceneAssembly::findLive(std::string_view path) const {
    SceneObject* f = e_.find(path);
    if (!f || !f->alive()) return nullptr;
    if (refers_ == Refers::KeptOnly) {
        const SceneObject* root = f;
        while (root->parent()) root = root->parent();
        // The kept flag is read from the topmost ancestor, so a child's own flag doesn't count.
        if (!root->kept()) return nullptr;
    }
    return f;
}

void SceneAssembly::attachRoots() {
    attached_ = true;
    for (auto* r : roots_) e_.roots_.push_back(r);
    for (auto* o : created_)
        for (auto& c : o->components()) e_.registerComponent(c.get());
}

void SceneAssembly::activate() {
    for (auto* o : created_) {
        // Tested per object as its turn comes, since a hook run for an earlier one may have
        // deactivated or destroyed it.
        if (!o->alive() || !o->activeInHierarchy()) continue;
        for (auto& c : o->components())
            if (c->enabled()) e_.componentActivation(c.get(), true);
    }
}

void SceneAssembly::discard() {
    if (attached_) return;
    for (auto it = roots_.rbegin(); it != roots_.rend(); ++it) e_.destroyNow(*it, false);
    roots_.clear();
    created_.clear();
}

}  // namespace zt

#pragma once
// Scene objects and the handles that refer to them.
//
// Objects live in one process-wide pool whose slots are never freed, only reused with a new
// generation. A handle kept across frames (a delayed call, a cached singleton, a field wired to
// another object) therefore never dangles: once its object is destroyed it reads as empty.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/math.h"
#include "platform/engine/outcome.h"

namespace zt {

class Engine;
class SceneObject;
class ClassInfoBase;
class Texts;

// A part attached to a scene object: a behaviour or a built-in part (text, button, ...).
class Component {
public:
    virtual ~Component() = default;
    SceneObject& object() const { return *object_; }
    Engine& engine() const;
    // The reflection table of the concrete class; set when the component is created by name.
    const ClassInfoBase* info() const { return info_; }
    bool enabled() const { return enabled_; }
    void setEnabled(bool on);
    bool isActiveAndEnabled() const;
    // Checked when the content has set every field: a fault "field: message" naming the field
    // when a value the part needs is missing or out of range.
    virtual Outcome<> checkContent() const { return {}; }
    // Flowchart blocks this part starts by name beyond its class's table (a family member whose
    // blocks are data); the content check proves they exist.
    virtual void blocksStarted(std::vector<std::string>& /*out*/) const {}
    // Takes this part's words from the text tables in `language` (when it is built, and again
    // whenever the player changes the language); a fault "field: message" for a key no table has.
    virtual Outcome<> readTexts(const Texts& /*texts*/, std::string_view /*language*/) { return {}; }

private:
    friend class SceneObject;
    friend class Engine;
    friend class SceneAssembly;
    SceneObject* object_ = nullptr;
    const ClassInfoBase* info_ = nullptr;
    bool enabled_ = true;
};

struct Transform {
    Vec3 position;  // local, relative to the parent
    Quat rotation;  // local
    Vec3 scale{1, 1, 1};
    Vec2 size;  // extent of a screen-space rectangle or 2D sprite, in local units
};

class SceneObject {
public:
    const std::string& name() const { return name_; }
    void setName(std::string n) { name_ = std::move(n); }
    const std::string& tag() const { return tag_; }
    void setTag(std::string t) { tag_ = std::move(t); }
    uint32_t generation() const { return gen_; }
    bool alive() const { return alive_; }
    bool kept() const { return keep_; }  // survives scene loads
    Engine& engine() const { return *engine_; }
    // Index of the scene load that created the object; kept objects survive later loads.
    uint32_t sceneSerial() const { return sceneSerial_; }

    // Shown state: the object's own flag, and whether it and all its parents are active.
    bool activeSelf() const { return active_; }
    bool activeInHierarchy() const;
    void setActive(bool on);

    SceneObject* parent() const { return parent_; }
    const std::vector<SceneObject*>& children() const { return children_; }
    // Re-parents, keeping the world placement when `keepWorld` holds.
    void setParent(SceneObject* newParent, bool keepWorld = true);
    std::string path() const;
    SceneObject* findChild(const std::string& relPath) const;  // "A/B" below this object

    Transform& local() { return tr_; }
    const Transform& local() const { return tr_; }
    Vec3 worldPosition() const;
    void setWorldPosition(Vec3 p);
    Quat worldRotation() const;
    Vec3 worldScale() const;
    void setLocalPosition(Vec3 p) { tr_.position = p; }
    void setLocalRotation(Quat q);  // also ends a running rotation tween
    void setLocalScale(Vec3 s);     // also ends a running scale tween

    template <class T>
    T* get() const {
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get())) return t;
        return nullptr;
    }
    // This object first, then its descendants depth first; inactive ones included when asked.
    template <class T>
    T* getInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy()) return nullptr;
        if (auto* t = get<T>()) return t;
        for (auto* ch : children_)
            if (auto* t = ch->getInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <class T>
    T* getInParent() const {
        for (auto* o = this; o; o = o->parent_)
            if (auto* t = o->get<T>()) return t;
        return nullptr;
    }
    template <class T>
    void collectInChildren(std::vector<T*>& out, bool includeInactive) const {
        if (!includeInactive && !activeInHierarchy()) return;
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        for (auto* ch : children_) ch->collectInChildren(out, includeInactive);
    }
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
    Component* addComponent(std::unique_ptr<Component> c, const ClassInfoBase* info);

    // Tween bookkeeping, read by the engine's tween step.
    struct Tween {
        bool running = false;
        double start = 0, duration = 0;
        Vec3 fromScale, toScale;
        Quat fromRot, toRot;
    };
    Tween scaleTween, rotationTween;

private:
    friend class Engine;
    friend class ObjectPool;
    friend class SceneAssembly;
    void propagateActive(bool wasActive);
    std::string name_;
    std::string tag_ = "Untagged";
    bool active_ = true;
    bool alive_ = false;
    bool keep_ = false;
    uint32_t gen_ = 0;
    uint32_t sceneSerial_ = 0;
    Engine* engine_ = nullptr;
    SceneObject* parent_ = nullptr;
    std::vector<SceneObject*> children_;
    std::vector<std::unique_ptr<Component>> components_;
    Transform tr_;
};

// A handle to a scene object or to one of its components. Empty once the object is destroyed.
template <class T = SceneObject>
class Ref {
public:
    Ref() = default;
    Ref(T* target) { reset(target); }  // NOLINT: implicit on purpose, like a pointer
    void reset(T* target = nullptr) {
        ptr_ = target;
        if (!target) {
            obj_ = nullptr;
            return;
        }
        if constexpr (std::is_same_v<T, SceneObject>)
            obj_ = target;
        else
            obj_ = &target->object();
        gen_ = obj_->generation();
    }
    T* get() const { return (obj_ && obj_->alive() && obj_->generation() == gen_) ? ptr_ : nullptr; }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    SceneObject* object() const { return get() ? obj_ : nullptr; }

private:
    SceneObject* obj_ = nullptr;
    T* ptr_ = nullptr;
    uint32_t gen_ = 0;
};

// Shows or hides a wired object; nothing happens when it is gone or was never wired.
inline void setShown(const Ref<SceneObject>& o, bool on) {
    if (SceneObject* p = o.get()) p->setActive(on);
}

// The process-wide pool of object slots.
class ObjectPool {
public:
    static SceneObject* acquire(Engine& owner);
    static void release(SceneObject* o);  // destroys components; the slot gets a new generation
    static size_t slotCount();
};

}  // namespace zt

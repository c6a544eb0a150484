#pragma once
// The engine's one door for code that builds scene objects from content (the loader).
//
// A scene is assembled detached: its objects exist, are named and wired, but are not part of the
// live scene, so nothing finds them, no hook runs and the frame loop does not see them. Only when
// the whole build succeeded are they handed over (`attachRoots`, then `activate` runs awake and
// onEnable); a failed build is `discard`ed and the live scene never noticed.
#include <string>
#include <string_view>
#include <vector>

namespace zt {

class Component;
class Engine;
class SceneObject;

class SceneAssembly {
public:
    // Which live objects a name in the content may refer to: a whole scene being built may only
    // refer to the kept trees (the rest of the live scene is about to go); a template copied into
    // the running scene may refer to anything live.
    enum class Refers { KeptOnly, Live };

    SceneAssembly(Engine& e, Refers refers);
    SceneAssembly(const SceneAssembly&) = delete;
    SceneAssembly& operator=(const SceneAssembly&) = delete;
    // Discards whatever was assembled and never handed over.
    ~SceneAssembly();

    Engine& engine() const { return e_; }
    // A new detached object under `parent` (one of this assembly's), or a new detached root.
    SceneObject* create(std::string name, SceneObject* parent);
    // The content's initial state, set before anything is live (no hooks run).
    static void initActive(SceneObject& o, bool on);
    static void initEnabled(Component& c, bool on);
    // A live object that content may name (see Refers), or null.
    SceneObject* findLive(std::string_view path) const;
    const std::vector<SceneObject*>& roots() const { return roots_; }

    // Hands the assembled roots to the live scene (in order) and registers their parts.
    void attachRoots();
    // awake and onEnable for the parts that are active and enabled; after attachRoots.
    void activate();
    // Destroys everything assembled and not yet handed over, running no hook.
    void discard();

private:
    Engine& e_;
    Refers refers_;
    bool attached_ = false;
    std::vector<SceneObject*> roots_, created_;
};

}  // namespace zt

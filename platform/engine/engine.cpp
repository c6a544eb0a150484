/*
 * Holds the live world of objects and drives it one frame at a time. Objects sit in a tree under
 * the roots, while their parts are also listed by type, so each step of a frame walks only the
 * list it needs; registering and unregistering keep tree and lists in step. Hooks may create,
 * destroy or change scene at almost any point, so destroys and scene changes are queued until the
 * end of the frame, and loops work by index or on a copy. Errors go to the journal, and play goes
 * on.
 */
#include "platform/engine/engine.h"

#include <algorithm>
#include <cmath>

#include "platform/content/library.h"
#include "platform/content/loader.h"
#include "platform/engine/flowchart.h"
#include "platform/engine/parts.h"
#include "platform/engine/scene_assembly.h"
#include "platform/services/device.h"
#include "platform/services/http.h"
#include "platform/services/location.h"
#include "platform/services/opener.h"
#include "platform/services/settings.h"
#include "platform/ui/controls.h"
#include "platform/util/cut.h"

namespace zt {
namespace {
// The engine that current() returns. The constructor sets it, the destructor hands it back, and
// frame and quit switch it while they run.
Engine* gCurrent = nullptr;

// What the player reads when the next scene's file could not be built (the log has the fault).
constexpr const char* kSceneFailedNotice = "engine.sceneFailed";  // a key of the text tables

// Compares bare addresses, so `p` must be the address a T* to the same part would have. A list
// without it is left unchanged, which lets unregister try each list in turn.
template <class T>
void eraseValue(std::vector<T*>& v, const void* p) {
    v.erase(std::remove(v.begin(), v.end(), p), v.end());
}
}  // namespace

const char* eventName(Event e) {
    switch (e) {
        case Event::SceneLoaded: return "scene";
        case Event::BlockStarted: return "block";
        case Event::Sound: return "sound";
        case Event::Vibrated: return "vibrate";
        case Event::Opened: return "open";
        case Event::Log: return "log";
        case Event::Error: return "error";
    }
    // Reached only by a value outside the enumeration; a new event needs its own case or it reads
    // as "?".
    return "?";
}

Engine::Engine(const ClassRegistry& classes, const ContentLibrary& content, Services services)
    : classes_(classes), content_(content), services_(services) {
    // Engines may be nested. Each remembers the one before it and restores that in its destructor,
    // so they must end in the reverse order of their making.
    previous_ = gCurrent;
    gCurrent = this;
    // Room set aside to spare regrowth, not a limit.
    behaviours_.reserve(256);
    gui_.reserve(8);
}

Engine::~Engine() {
    // Teardown runs no hooks: the application is gone.
    auto roots = roots_;
    // Walks a copy, because destroyNow takes each root out of roots_.
    for (auto* r : roots) destroyNow(r, false);
    if (gCurrent == this) gCurrent = previous_;
}

std::string Engine::setting(const std::string& key, const std::string& fallback) const {
    return services_.settings ? services_.settings->get(key, fallback) : fallback;
}

// Dereferences without a test; where there may be no engine, ask hasCurrent first.
Engine& Engine::current() { return *gCurrent; }
bool Engine::hasCurrent() { return gCurrent != nullptr; }

// ---------------------------------------------------------------- scenes

bool Engine::loadScene(std::string_view name) {
    if (content_.indexOf(std::string(name)) < 0) {
        logError("no scene named '" + std::string(name) + "'");
        return false;
    }
    // A second request before the change happens replaces the first. True means the name is known
    // and the change is queued, not that the scene could be built.
    pendingScene_ = std::string(name);
    loadPending_ = true;
    return true;
}

bool Engine::loadScene(int index) {
    if (index < 0 || index >= static_cast<int>(content_.scenes().size())) {
        logError("no scene with index " + std::to_string(index));
        return false;
    }
    return loadScene(content_.scenes()[index].name);
}

// Makes a waiting change at once, without waiting for the end of a frame. It does nothing when
// none is queued, and the change stays queued while its file is not ready.
void Engine::flushPendingLoad() {
    if (loadPending_) performLoad();
}

// The next scene is built first and the current one leaves only once that worked: a scene file
// that fails to build leaves the player where they were, with a message, never in an empty world.
void Engine::performLoad() {
    // A file still on its way: the change waits (the host has been asked for it).
    if (sceneFileReady_) {
        // Returning here leaves loadPending_ set, so the next frame asks again.
        int i = content_.indexOf(pendingScene_);
        if (i >= 0 && !sceneFileReady_(content_.scenes()[static_cast<size_t>(i)].file)) return;
    }
    // The request is cleared before any hook runs, so a loadScene made by a hook of the old or the
    // new scene stands and is carried out later.
    loadPending_ = false;
    std::string name = std::move(pendingScene_);
    pendingScene_.clear();
    // A scene whose file does not read, or does not build, leaves the player where they are.
    auto found = content_.scene(name);
    if (!found) {
        logError(found.error());
        showNotice(text(kSceneFailedNotice), 5.0);
        return;
    }
    const SceneEntry* s = *found;
    // New objects are stamped with the serial as they are made, so it must rise before the
    // assembly. A failed build takes it back: from 4 to 5, then to 4 again.
    ++sceneSerial_;
    SceneAssembly next(*this, SceneAssembly::Refers::KeptOnly);
    if (auto built = ContentLoader::assemble(next, *s); !built) {
        next.discard();
        --sceneSerial_;
        logError(built.error());
        showNotice(text(kSceneFailedNotice), 5.0);
        return;
    }
    // Leaving the scene: everything not kept goes, with its hooks.
    auto roots = roots_;
    // Only roots are asked for keep_, since a kept tree is marked at its root. The list is a copy
    // because destroyNow changes roots_.
    for (auto* r : roots)
        if (!r->keep_) destroyNow(r, true);
    // The new tree joins only after the old one has gone, so a search by name from its hooks does
    // not meet objects of the scene just left.
    next.attachRoots();
    next.activate();
    activeScene_ = name;
    ++sceneChanges_;
    sceneChangedAt_ = time_;
    journal_.add(Event::SceneLoaded, name, frame_);
}

// Builds a scene on the spot and adds it to what is already there. Unlike performLoad it destroys
// nothing, shows no notice and leaves a queued change and the count of changes alone.
bool Engine::buildScene(const std::string& name) {
    auto found = content_.scene(name);
    if (!found) {
        logError(found.error());
        return false;
    }
    const SceneEntry* s = *found;
    ++sceneSerial_;
    SceneAssembly scene(*this, SceneAssembly::Refers::KeptOnly);
    if (auto built = ContentLoader::assemble(scene, *s); !built) {
        scene.discard();
        --sceneSerial_;
        logError(built.error());
        return false;
    }
    scene.attachRoots();
    scene.activate();
    activeScene_ = name;
    journal_.add(Event::SceneLoaded, name, frame_);
    return true;
}

bool Engine::screenAwakeWanted() const {
    // A behaviour that is hidden or disabled does not count, even if it would want the screen lit
    // while running.
    for (const Behaviour* b : behaviours_)
        if (b->keepsScreenAwake() && b->isActiveAndEnabled()) return true;
    return false;
}

void Engine::showNotice(std::string text, double seconds) {
    notice_ = std::move(text);
    // Measured in engine time, not wall time: a notice shown at 12 for 5 seconds is gone once
    // time_ reaches 17. A new notice replaces the old one.
    noticeUntil_ = time_ + seconds;
}

const std::string& Engine::notice() const {
    // The result is a reference, so the empty answer needs a string that outlives the call.
    static const std::string none;
    return time_ < noticeUntil_ ? notice_ : none;
}

void Engine::pictureFailed(std::string_view sprite) {
    // Each picture is logged once, however often it is drawn. After 64 names further failures are
    // neither kept nor logged, which bounds both the list and the journal.
    if (pictureFailedToLoad(sprite) || failedPictures_.size() >= 64) return;
    failedPictures_.emplace_back(sprite);
    logError("picture '" + std::string(sprite.substr(0, 200)) + "' did not load");
}

bool Engine::pictureFailedToLoad(std::string_view sprite) const {
    for (const std::string& s : failedPictures_)
        if (s == sprite) return true;
    return false;
}

// ---------------------------------------------------------------- objects

SceneObject* Engine::createObject(std::string name, SceneObject* parent) {
    SceneObject* o = createDetached(std::move(name), parent);
    if (!parent) roots_.push_back(o);
    return o;
}

// A child is in its parent's list from the start, but an object without a parent is in no list
// until the caller puts it in roots_, so searches do not find it half built.
SceneObject* Engine::createDetached(std::string name, SceneObject* parent) {
    SceneObject* o = ObjectPool::acquire(*this);
    o->name_ = std::move(name);
    o->sceneSerial_ = sceneSerial_;
    o->parent_ = parent;
    if (parent) parent->children_.push_back(o);
    return o;
}

SceneObject* Engine::instantiate(const TemplateData& tpl, SceneObject* parent) {
    SceneAssembly copy(*this, SceneAssembly::Refers::Live);
    auto built = ContentLoader::assemble(copy, tpl);
    if (!built) {
        copy.discard();
        logError(built.error());
        return nullptr;
    }
    SceneObject* o = *built;
    copy.attachRoots();
    // The copy moves under its parent before it is activated, so its first hooks already see its
    // final place in the tree.
    if (parent) o->setParent(parent, true);
    copy.activate();
    return o;
}

// Only queues the object, which stays alive and in all lists until the end of the frame. Null, a
// dead object or a second request is ignored.
void Engine::destroy(SceneObject* o) {
    if (!o || !o->alive_) return;
    if (std::find(toDestroy_.begin(), toDestroy_.end(), o) == toDestroy_.end()) toDestroy_.push_back(o);
}

void Engine::keepAcrossLoads(SceneObject* o) {
    while (o && o->parent_) o = o->parent_;  // only whole trees are kept
    if (o) o->keep_ = true;
}

// Takes an object out of the world at once, children before parents. For each behaviour onDisable
// comes before onDestroy, and one that was never awake gets neither. Pointers to the object must
// not be used afterwards, since it goes back to the pool.
void Engine::destroyNow(SceneObject* o, bool runHooks) {
    if (!o->alive_) return;
    // A copy, because each child removes itself from children_ as it goes.
    auto kids = o->children_;
    for (auto* ch : kids) destroyNow(ch, runHooks);
    if (runHooks) {
        for (auto& c : o->components_) {
            auto* b = dynamic_cast<Behaviour*>(c.get());
            if (!b) continue;
            if (b->enabledCalled_) {
                // Cleared before the hook, so that a deactivation caused by the hook does not call
                // onDisable again.
                b->enabledCalled_ = false;
                b->onDisable();
            }
            if (b->awoken_) b->onDestroy();
        }
    }
    // Comes after the hooks, which may still search the world, and before the release, after which
    // the lists would point into a pooled object.
    unregister(o);
    if (o->parent_)
        eraseValue(o->parent_->children_, o);
    else
        eraseValue(roots_, o);
    ObjectPool::release(o);
}

void Engine::unregister(SceneObject* o) {
    for (auto& c : o->components_) {
        Component* p = c.get();
        if (auto* b = dynamic_cast<Behaviour*>(p)) {
            b->stopAllSequences();
            eraseValue(behaviours_, b);
        }
        eraseValue(colliders2d_, p);
        eraseValue(bodies2d_, p);
        eraseValue(colliders3d_, p);
        eraseValue(flowcharts_, p);
        eraseValue(animators_, p);
        eraseValue(cameras_, p);
    }
    eraseValue(tweening_, o);
    eraseValue(toDestroy_, o);
    // Contacts are remembered as pairs of colliders. A pair with either side on this object is
    // blanked first, then all blank pairs are removed together.
    for (auto& pr : prevContacts_)
        if (&pr.first->object() == o || &pr.second->object() == o) pr = {nullptr, nullptr};
    prevContacts_.erase(std::remove(prevContacts_.begin(), prevContacts_.end(), std::pair<Collider2D*, Collider2D*>{}),
                        prevContacts_.end());
}

void Engine::registerComponent(Component* c) {
    // The tests are independent, not a chain: a part that is of two listed types joins both lists.
    // A new list here needs its line in unregister too.
    if (auto* b = dynamic_cast<Behaviour*>(c)) behaviours_.push_back(b);
    if (auto* x = dynamic_cast<Collider2D*>(c)) colliders2d_.push_back(x);
    if (auto* x = dynamic_cast<Body2D*>(c)) bodies2d_.push_back(x);
    if (auto* x = dynamic_cast<Collider3D*>(c)) colliders3d_.push_back(x);
    if (auto* x = dynamic_cast<Flowchart*>(c)) flowcharts_.push_back(x);
    if (auto* x = dynamic_cast<Animator*>(c)) animators_.push_back(x);
    if (auto* x = dynamic_cast<Camera*>(c)) cameras_.push_back(x);
}

// A part became active-and-enabled (or stopped being so): awake once, then enable/disable.
void Engine::componentActivation(Component* c, bool nowActive) {
    auto* b = dynamic_cast<Behaviour*>(c);
    if (!b) {
        // Parts that are not behaviours have no hooks; of these only a flowchart has running work
        // to stop.
        if (!nowActive)
            if (auto* f = dynamic_cast<Flowchart*>(c)) f->StopAllBlocks();
        return;
    }
    if (nowActive) {
        if (!b->awoken_) {
            b->awoken_ = true;
            b->awake();
        }
        // Asked again because awake may have switched the part off; onEnable then waits for the
        // next activation.
        if (!b->enabledCalled_ && b->isActiveAndEnabled()) {
            b->enabledCalled_ = true;
            b->onEnable();
        }
    } else if (b->enabledCalled_) {
        b->enabledCalled_ = false;
        b->stopAllSequences();
        b->onDisable();
    }
}

// "Canvas/Panel/Title" takes each root named "Canvas" and looks for "Panel/Title" below it, going
// on to the next root of that name when it is not there. A bare name tries the roots first, then
// the whole tree. Null when nothing matches.
SceneObject* Engine::find(std::string_view path) const {
    std::string p(path);
    size_t slash = p.find('/');
    std::string head = p.substr(0, slash);
    for (auto* r : roots_) {
        if (r->name_ != head) continue;
        if (slash == std::string::npos) return r;
        if (auto* f = r->findChild(p.substr(slash + 1))) return f;
    }
    if (slash != std::string::npos) return nullptr;
    // A bare name anywhere, depth first in hierarchy order.
    struct Walk {
        static SceneObject* in(const std::vector<SceneObject*>& v, const std::string& n) {
            for (auto* o : v) {
                if (o->name() == n) return o;
                if (auto* f = in(o->children(), n)) return f;
            }
            return nullptr;
        }
    };
    return Walk::in(roots_, p);
}

Component* Engine::findFirst(const ClassInfoBase& cls, bool includeInactive) const {
    struct Walk {
        static Component* in(const std::vector<SceneObject*>& v, const ClassInfoBase& cls, bool inactive) {
            for (auto* o : v) {
                // Skips the whole branch below an inactive object, so the object's own flag is
                // enough. The part's own enabled state is not looked at.
                if (!inactive && !o->activeSelf()) continue;
                for (auto& c : o->components())
                    if (cls.isInstance(c.get())) return c.get();
                if (auto* f = in(o->children(), cls, inactive)) return f;
            }
            return nullptr;
        }
    };
    return Walk::in(roots_, cls, includeInactive);
}

// Includes parts on inactive objects, parents before their children.
std::vector<Component*> Engine::findAll(const ClassInfoBase& cls) const {
    std::vector<Component*> out;
    struct Walk {
        static void in(const std::vector<SceneObject*>& v, const ClassInfoBase& cls, std::vector<Component*>& out) {
            for (auto* o : v) {
                for (auto& c : o->components())
                    if (cls.isInstance(c.get())) out.push_back(c.get());
                in(o->children(), cls, out);
            }
        }
    };
    Walk::in(roots_, cls, out);
    return out;
}

Flowchart* Engine::sceneFlowchart() const {
    // The newest scene's flowchart first, so a kept object's flowchart never shadows it.
    Flowchart* best = nullptr;
    // The comparison is strict, so of two flowcharts with the same serial the one registered first
    // stays. With serials 2 (kept) and 5 (new), 5 wins.
    for (auto* f : flowcharts_)
        if (!best || f->object().sceneSerial() > best->object().sceneSerial()) best = f;
    return best;
}

Camera* Engine::mainCamera() const {
    for (auto* c : cameras_)
        if (c->main && c->isActiveAndEnabled()) return c;
    return nullptr;
}

// ---------------------------------------------------------------- calls by name

Outcome<> Engine::call(Component& target, const OpInfo& op, const OpArg& arg) {
    // The plain form trusts the caller to have matched the argument's kind. `self` turns the
    // component into the pointer that `invoke` expects.
    const ClassInfoBase* info = target.info();
    if (!info || !info->self) return fault(op.name + ": the part has no operations by name");
    op.invoke(info->self(&target), arg);
    return {};
}

Outcome<> Engine::call(Component& target, std::string_view name, const OpArg& arg) {
    const ClassInfoBase* info = target.info();
    const OpInfo* op = info ? info->op(name) : nullptr;
    if (!op) return fault((info ? info->name : std::string("?")) + " has no operation '" + std::string(name) + "'");
    // An operation without an argument ignores whatever is given. An Int is let through to a Float
    // operation, but not a Float to an Int one, which could lose its fraction.
    if (op->kind != ArgKind::None && arg.kind != op->kind && !(op->kind == ArgKind::Float && arg.kind == ArgKind::Int))
        return fault(info->name + "." + op->name + ": an argument of another kind");
    return call(target, *op, arg);
}

void Engine::callLater(Component& target, const OpInfo& op, OpArg arg, double seconds) {
    // The due time is absolute, and the target is held by a Ref, so a call to a part that has died
    // by then is dropped.
    delayed_.push_back({Ref<Component>(&target), &op, std::move(arg), time_ + seconds});
}

void Engine::callLater(Behaviour& target, Behaviour::Step step, double seconds) {
    // The null operation tells runDelayed to call `step` instead.
    delayed_.push_back({Ref<Component>(&target), nullptr, {}, time_ + seconds, step});
}

void Engine::runDelayed() {
    // time_ is a sum of small steps and can fall just short: ten steps of 0.1 give
    // 0.9999999999999999, and a call due at 1.0 would slip a whole frame without this.
    constexpr double kTolerance = 1e-9;
    for (size_t i = 0; i < delayed_.size();) {
        if (delayed_[i].due > time_ + kTolerance) {
            ++i;
            continue;
        }
        // Moved out and erased before it runs, since the call may add to delayed_ and shift its
        // storage. The index stays put because the next entry slides into its place. A call added
        // with no delay is reached in this same pass.
        Delayed d = std::move(delayed_[i]);
        delayed_.erase(delayed_.begin() + static_cast<long>(i));
        Component* c = d.target.get();
        if (!c) continue;  // a dead target is dropped
        if (d.op) {
            if (auto called = call(*c, *d.op, d.arg); !called) logError(called.error());
        } else {
            (static_cast<Behaviour*>(c)->*d.step)();
        }
    }
}

// ---------------------------------------------------------------- GUI and devices

void Engine::guiLabel(float x, float y, float w, float h, std::string_view text) {
    // Labels are reused from frame to frame: only guiCount_ goes back to 0, so text buffers keep
    // their storage. Readers must stop at guiCount_, as entries beyond it are left from earlier
    // frames.
    if (guiCount_ == gui_.size()) gui_.push_back({});
    GuiLabel& l = gui_[guiCount_++];
    l.x = x, l.y = y, l.w = w, l.h = h;
    l.text.assign(text);
}

void Engine::vibrate() {
    journal_.add(Event::Vibrated, "", frame_);
    if (services_.vibrator) services_.vibrator->vibrate();
}

bool Engine::openUrl(const std::string& url) {
    if (!isWebAddress(url)) {
        logError("refused to open '" + cutText(url) + "': not a web address");
        return false;
    }
    // Recorded before the attempt, so the journal shows the address even when there is no opener
    // and the result is false.
    journal_.add(Event::Opened, url, frame_);
    return services_.opener && services_.opener->open(url);
}

void Engine::log(std::string_view text) { journal_.add(Event::Log, std::string(text), frame_); }
void Engine::logError(std::string_view text) { journal_.add(Event::Error, std::string(text), frame_); }
void Engine::recordSound(const std::string& name) { journal_.add(Event::Sound, name, frame_); }

// ---------------------------------------------------------------- the loop

void Engine::frame() {
    Engine* outer = gCurrent;
    gCurrent = this;
    // The first frame runs at the starting time; time advances from the second on.
    if (frame_ > 0) time_ += dt_;
    ++frame_;
    guiCount_ = 0;
    if (services_.http) services_.http->poll();
    // The fix filter runs here, once, so every reader of this frame sees the same position.
    if (services_.location) services_.location->poll();

    // 2. input
    for (size_t i = 0; i < pressQueue_.size(); ++i) {
        // Each press is checked when its turn comes, because an earlier one may have hidden or
        // destroyed this object. Presses queued by an action are handled in the same pass.
        SceneObject* o = pressQueue_[i].get();
        if (!o || !o->activeInHierarchy()) continue;
        auto* b = o->get<Button>();
        if (!b || !b->interactable) continue;
        // An action may do away with the button whose list is being walked; the guard then ends
        // the loop before onClick is read again.
        Ref<Component> guard(b);
        for (size_t k = 0; guard && k < b->onClick.size(); ++k) b->onClick[k].run(*this, o);
    }
    pressQueue_.clear();
    dispatchPointer();

    // 3. physics
    stepPhysics2D();

    // 4-5. start, update (behaviours added meanwhile join at the end of the list)
    for (size_t i = 0; i < behaviours_.size(); ++i) {
        Behaviour* b = behaviours_[i];
        if (!b->started_ && b->isActiveAndEnabled()) {
            b->started_ = true;
            b->start();
        }
    }
    // All starts come before any update, so an update can rely on what others set up in start. A
    // behaviour added during this loop has not started and waits for the next frame.
    for (size_t i = 0; i < behaviours_.size(); ++i) {
        Behaviour* b = behaviours_[i];
        if (b->started_ && b->isActiveAndEnabled()) b->update();
    }

    // 6. sequences, delayed calls, animation events, flowcharts
    for (size_t i = 0; i < behaviours_.size(); ++i) {
        Behaviour* b = behaviours_[i];
        if (!b->sequences_.empty() && b->isActiveAndEnabled()) b->resumeDue(*this);
    }
    runDelayed();
    for (size_t i = 0; i < flowcharts_.size(); ++i)
        if (flowcharts_[i]->isActiveAndEnabled()) flowcharts_[i]->tick();

    // 7. tweens
    stepTweens();

    // 8. GUI
    for (size_t i = 0; i < behaviours_.size(); ++i) {
        Behaviour* b = behaviours_[i];
        if (b->started_ && b->isActiveAndEnabled()) b->onGUI();
    }

    // 9. destroys, scene load
    while (!toDestroy_.empty()) {
        // Taken off the list first, since the hooks may queue more; the loop goes on until nothing
        // is left. Queued children of a destroyed object are removed by unregister, so none is
        // destroyed twice.
        SceneObject* o = toDestroy_.back();
        toDestroy_.pop_back();
        destroyNow(o, true);
    }
    // Comes last, so no step of the frame is left walking objects of a scene that has gone.
    if (loadPending_) performLoad();
    gCurrent = outer ? outer : this;
}

void Engine::quit() {
    Engine* outer = gCurrent;
    gCurrent = this;
    // A copy, so a hook that adds behaviours does not disturb the walk. Inactive behaviours are
    // told as well.
    auto list = behaviours_;
    for (auto* b : list) b->onApplicationQuit();
    gCurrent = outer;
}

}  // namespace zt

namespace zt {

namespace {
// Rereads an object and everything below it, active or not, so a hidden panel shows the new
// language when it opens.
void reread(SceneObject& o, const Texts& texts, std::string_view language) {
    for (auto& c : o.components()) (void)c->readTexts(texts, language);  // keys were checked when built
    for (SceneObject* ch : o.children()) reread(*ch, texts, language);
}
}  // namespace

bool Engine::setLanguage(std::string_view language) {
    const Texts& texts = content_.texts();
    // An unknown language changes nothing and gives false; the current one gives true without a
    // reread or a journal entry.
    if (!texts.has(language)) return false;
    if (language_ == language) return true;
    language_ = std::string(language);
    for (SceneObject* r : roots_) reread(*r, texts, language_);
    journal_.add(Event::Log, "language " + language_, frame_);
    return true;
}

std::string Engine::text(std::string_view key, const TextArgs& args) const {
    return formatText(language_, content_.texts().get(language_, key), args);
}

}  // namespace zt

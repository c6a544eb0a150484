#pragma once
// The engine: scenes, objects, the frame loop, time, input, physics queries, tweens and the
// services the game reaches the device through.
//
// One frame, in this order:
//   1. the clock advances; web requests are polled
//   2. input: queued control presses run their actions; a pointer press reaches the
//      behaviours of the 3D-collider object under it
//   3. 2D physics: bodies move, new trigger contacts are collected, then dispatched
//   4. start() for behaviours that have not started
//   5. update()
//   6. timed sequences, delayed calls, animation events and flowchart blocks that are due
//   7. tweens
//   8. onGUI()
//   9. deferred destroys, then the pending scene load
// Everything is deterministic given the frame clock and the random seed.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/behaviour.h"
#include "platform/engine/journal.h"
#include "platform/engine/random.h"
#include "platform/engine/reflect.h"
#include "platform/text/texts.h"

namespace zt {

class PrefStore;
class HttpClient;
class LocationService;
class Compass;
class Accelerometer;
class Vibrator;
class Network;
class QrScanner;
class UrlOpener;
class AudioOut;
class ArCamera;
class Settings;
class ContentLibrary;
class Collider2D;
class Body2D;
class Collider3D;
class Camera;
class Flowchart;
class Animator;
struct TemplateData;
struct OpInfo;

struct Services {
    PrefStore* prefs = nullptr;
    HttpClient* http = nullptr;
    LocationService* location = nullptr;
    Compass* compass = nullptr;
    Accelerometer* accelerometer = nullptr;
    Vibrator* vibrator = nullptr;
    Network* network = nullptr;
    QrScanner* qr = nullptr;
    UrlOpener* opener = nullptr;
    AudioOut* audio = nullptr;
    const Settings* settings = nullptr;
    ArCamera* arCamera = nullptr;  // the camera and orientation behind an AR view
};

struct Touch {
    enum class Phase { Began, Moved, Stationary, Ended } phase = Phase::Began;
    Vec2 position;  // screen pixels, origin bottom left
};

struct GuiLabel {
    float x, y, w, h;
    std::string text;
};

class Engine {
public:
    Engine(const ClassRegistry& classes, const ContentLibrary& content, Services services);
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // The engine running the current frame (the game has one at a time).
    static Engine& current();
    static bool hasCurrent();

    const ClassRegistry& classes() const { return classes_; }
    const ContentLibrary& content() const { return content_; }
    const Services& services() const { return services_; }
    PrefStore& prefs() const { return *services_.prefs; }
    // A deployment setting, or `fallback` when none is set.
    std::string setting(const std::string& key, const std::string& fallback) const;
    Journal& journal() { return journal_; }

    // ---- words
    // The player's language ("ko", "en"): every text part reads its key in it.
    const std::string& language() const { return language_; }
    // Changes the language at once: every built part re-reads its words. False (nothing changes)
    // for a language the content has no table for.
    bool setLanguage(std::string_view language);
    // A key's text in the player's language, its placeholders filled from `args`.
    std::string text(std::string_view key, const TextArgs& args = {}) const;
    Random& random() { return random_; }

    // ---- scenes
    // Requests a scene change at the end of the frame; false (and logged) for an unknown scene.
    bool loadScene(std::string_view name);
    bool loadScene(int index);
    // Performs a pending scene change now (hosts call it after the first frame, for example).
    void flushPendingLoad();
    const std::string& activeScene() const { return activeScene_; }
    // Builds a scene's objects immediately, beside whatever is loaded; false with the load error
    // logged and nothing of that scene left behind.
    bool buildScene(const std::string& name);
    // For a host whose scene files arrive over the network (the phone fetches each one when the
    // game first wants it): says whether a scene's file (its path in the content folder) is at
    // hand, asking for it when it is not. Until it is, a requested scene change waits and the
    // current scene stays. Unset, every file is at hand.
    void setSceneFileReady(std::function<bool(const std::string& file)> ready) { sceneFileReady_ = std::move(ready); }
    // Scene changes made so far (a screen of its own each), and the game time of the last one:
    // a press belongs to the screen it began on (platform/ui/touch_input.h).
    uint32_t sceneChanges() const { return sceneChanges_; }
    double sceneChangedAt() const { return sceneChangedAt_; }
    // A scene change that waits for its file (empty when none does).
    const std::string& waitingScene() const { return loadPending_ ? pendingScene_ : kNone; }
    // A short message from the platform itself to the player (a scene that could not be opened),
    // shown by the host over the game for `seconds`; empty when there is none.
    void showNotice(std::string text, double seconds);
    const std::string& notice() const;
    // A picture the host could not load (a park map picture missing from the site): logged once
    // as an error; what shows it asks, and does without it.
    void pictureFailed(std::string_view sprite);
    bool pictureFailedToLoad(std::string_view sprite) const;

    // ---- objects
    SceneObject* createObject(std::string name, SceneObject* parent = nullptr);
    // Copies a template under `parent` (keeping its world placement); null on a bad template.
    SceneObject* instantiate(const TemplateData& tpl, SceneObject* parent);
    void destroy(SceneObject* o);  // at the end of the frame
    void keepAcrossLoads(SceneObject* o);
    const std::vector<SceneObject*>& roots() const { return roots_; }
    SceneObject* find(std::string_view path) const;  // "Canvas/Start" or a unique name; any state
    // The first live behaviour of a class in any loaded scene (active objects only).
    template <class T>
    T* findFirst() const {
        for (Behaviour* b : behaviours_)
            if (auto* t = dynamic_cast<T*>(b); t && b->object().activeInHierarchy()) return t;
        return nullptr;
    }
    Component* findFirst(const ClassInfoBase& cls, bool includeInactive = false) const;
    std::vector<Component*> findAll(const ClassInfoBase& cls) const;
    Flowchart* sceneFlowchart() const;

    // ---- calls by name
    // A fault names the class and the operation when the target has no such operation or the
    // argument is of another kind.
    Outcome<> call(Component& target, const OpInfo& op, const OpArg& arg);
    Outcome<> call(Component& target, std::string_view op, const OpArg& arg = {});
    void callLater(Component& target, const OpInfo& op, OpArg arg, double seconds);
    // A behaviour's own step (see Behaviour::callLater); dropped when the target has died.
    void callLater(Behaviour& target, Behaviour::Step step, double seconds);

    // ---- time
    double time() const { return time_; }
    float deltaTime() const { return dt_; }
    float unscaledDeltaTime() const { return dt_; }
    uint64_t frameCount() const { return frame_; }
    void setTargetFrameRate(int fps) { targetFps_ = fps; }
    int targetFrameRate() const { return targetFps_; }
    void setFrameTime(float dt) { dt_ = dt; }

    // ---- screen and GUI
    // The game's portrait stage, in pixels: the screen every scene is laid out for.
    static constexpr int kStageWidth = 720, kStageHeight = 1280;
    int screenWidth() const { return screenW_; }
    int screenHeight() const { return screenH_; }
    void setResolution(int w, int h) { screenW_ = w, screenH_ = h; }
    void guiLabel(float x, float y, float w, float h, std::string_view text);
    const std::vector<GuiLabel>& guiLabels() const { return gui_; }
    size_t guiLabelCount() const { return guiCount_; }
    Camera* mainCamera() const;
    // Whether a running behaviour asks for the screen to stay awake (see Behaviour).
    bool screenAwakeWanted() const;

    // ---- input
    // A press of a UI control, run at the start of the next frame; a fault with the reason when
    // the control is hidden or not interactable.
    Outcome<> queuePress(SceneObject* control);
    void pointerDown(Vec2 screen);       // the primary pointer goes down this frame
    void pointerDownOn(SceneObject* o);  // ... on this object's collider
    int touchCount() const { return touchCount_; }
    Touch touch(int i) const { return touches_[i]; }
    bool pointerPressedThisFrame() const { return touchCount_ > 0 && touches_[0].phase == Touch::Phase::Began; }
    Vec2 pointerPosition() const { return touches_[0].position; }
    Vec3 screenToWorld(Vec2 screen) const;
    Vec2 worldToScreen(Vec3 world) const;

    // ---- 2D physics queries
    Collider2D* overlapPoint(Vec2 world) const;
    Collider2D* raycast2D(Vec2 origin, Vec2 direction, float distance) const;
    void setGravity2D(Vec2 g) { gravity_ = g; }

    // ---- tweens (a direct set of the same property ends them)
    void tweenScale(SceneObject* o, Vec3 to, float seconds);
    void tweenRotation(SceneObject* o, Quat to, float seconds);

    // ---- device facades that also write the journal
    void vibrate();
    bool openUrl(const std::string& url);
    void log(std::string_view text);
    void logError(std::string_view text);
    void recordSound(const std::string& name);
    void reclaimMemory() { ++reclaims_; }
    int reclaimCount() const { return reclaims_; }

    // ---- the loop
    void frame();
    void quit();  // onApplicationQuit on every live behaviour

    // Engine-internal registration (components call these when they are added).
    void registerComponent(Component* c);
    void componentActivation(Component* c, bool nowActive);

private:
    friend class SceneObject;
    friend class SceneAssembly;
    struct Delayed {
        Ref<Component> target;
        const OpInfo* op;  // a call by name, or null for a behaviour's own step
        OpArg arg;
        double due;
        Behaviour::Step step = nullptr;
    };
    SceneObject* createDetached(std::string name, SceneObject* parent);
    void destroyNow(SceneObject* o, bool runHooks);
    void unregister(SceneObject* o);
    void stepPhysics2D();
    void stepTweens();
    void runDelayed();
    void dispatchPointer();
    void performLoad();

    const ClassRegistry& classes_;
    const ContentLibrary& content_;
    Services services_;
    Journal journal_;
    Random random_;
    std::vector<SceneObject*> roots_;
    std::vector<Behaviour*> behaviours_;
    std::vector<Collider2D*> colliders2d_;
    std::vector<Collider3D*> colliders3d_;
    std::vector<Flowchart*> flowcharts_;
    std::vector<Animator*> animators_;
    std::vector<Camera*> cameras_;
    std::vector<SceneObject*> tweening_;
    std::vector<SceneObject*> toDestroy_;
    std::vector<Ref<SceneObject>> pressQueue_;
    std::vector<Delayed> delayed_;
    std::vector<std::pair<Collider2D*, Collider2D*>> contacts_, prevContacts_, newContacts_;
    // 2D contacts, frame by frame (engine_physics.cpp): each active box once, found by a sweep
    // along x, so the work follows the boxes that overlap rather than every pair.
    struct Box2D {
        uint32_t order;  // place in colliders2d_: contacts are reported in this order
        Collider2D* collider;
        bool hasBody;
        float minX, minY, maxX, maxY;
    };
    std::vector<Body2D*> bodies2d_;
    std::vector<std::pair<const SceneObject*, Body2D*>> bodyOf_;
    std::vector<Box2D> boxes_;
    std::vector<std::pair<uint32_t, uint32_t>> touching_;
    std::vector<GuiLabel> gui_;
    size_t guiCount_ = 0;
    std::string activeScene_;
    std::string pendingScene_;
    std::function<bool(const std::string&)> sceneFileReady_;
    static inline const std::string kNone;
    std::string language_ = Texts::kSource;
    std::string notice_;
    double noticeUntil_ = 0;
    std::vector<std::string> failedPictures_;
    bool loadPending_ = false;
    uint32_t sceneSerial_ = 0;
    uint32_t sceneChanges_ = 0;
    double sceneChangedAt_ = -1e9;
    double time_ = 0;
    float dt_ = 1.0f / 30.0f;
    uint64_t frame_ = 0;
    int targetFps_ = -1;
    int screenW_ = kStageWidth, screenH_ = kStageHeight;
    Touch touches_[1];
    int touchCount_ = 0;
    bool pointerQueued_ = false;
    Vec2 pointerQueuedAt_;
    Ref<SceneObject> pointerTarget_;
    Vec2 gravity_{0, -9.81f};
    int reclaims_ = 0;
    Engine* previous_ = nullptr;
};

}  // namespace zt

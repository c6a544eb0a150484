// The engine's input: control presses, the primary pointer and the screen/world mapping.
#include <algorithm>
#include <cmath>

#include "platform/engine/engine.h"
#include "platform/engine/parts.h"
#include "platform/ui/controls.h"

namespace zt {

// Checks and queues control presses, and turns one pointer press into a touch plus onPointerDown
// calls. queuePress tests the control when it is asked, returns a fault naming the reason, and
// otherwise only adds to pressQueue_. pointerDown and pointerDownOn likewise just record a press,
// which dispatchPointer later consumes. The two mapping methods share the main camera, so a
// recorded position and a hit test agree.
Outcome<> Engine::queuePress(SceneObject* control) {
    if (!control || !control->alive()) return fault("no such control");
    if (!control->activeInHierarchy()) return fault("'" + control->path() + "' is hidden");
    auto* b = control->get<Button>();
    if (!b) return fault("'" + control->path() + "' is not a button");
    if (!b->interactable || !b->enabled()) return fault("'" + control->path() + "' is not interactable");
    pressQueue_.emplace_back(control);
    return {};
}

void Engine::pointerDown(Vec2 screen) {
    pointerQueued_ = true;
    pointerQueuedAt_ = screen;
    // Clears a target left by an earlier pointerDownOn, so the latest call decides what is hit.
    pointerTarget_.reset();
}

void Engine::pointerDownOn(SceneObject* o) {
    pointerQueued_ = true;
    pointerQueuedAt_ = worldToScreen(o->worldPosition());
    pointerTarget_.reset(o);
}

Vec3 Engine::screenToWorld(Vec2 s) const {
    Camera* cam = mainCamera();
    const float cx = static_cast<float>(screenW_) / 2.0f, cy = static_cast<float>(screenH_) / 2.0f;
    float half = cam ? cam->orthographicSize : cy;
    // World units per pixel: with orthographicSize 5 on a 1280-pixel-high screen, 10 / 1280 =
    // 0.0078125. Without a camera it is 1, and world equals pixels.
    float k = (2.0f * half) / static_cast<float>(screenH_);
    Vec3 c = cam ? cam->object().worldPosition() : Vec3{cx, cy, 0};
    return {c.x + (s.x - cx) * k, c.y + (s.y - cy) * k, 0};
}

Vec2 Engine::worldToScreen(Vec3 w) const {
    Camera* cam = mainCamera();
    const float cx = static_cast<float>(screenW_) / 2.0f, cy = static_cast<float>(screenH_) / 2.0f;
    float half = cam ? cam->orthographicSize : cy;
    float k = static_cast<float>(screenH_) / (2.0f * half);
    Vec3 c = cam ? cam->object().worldPosition() : Vec3{cx, cy, 0};
    return {cx + (w.x - c.x) * k, cy + (w.y - c.y) * k};
}

void Engine::dispatchPointer() {
    if (!pointerQueued_) {
        // With no new press, Began becomes Ended for one frame, then the touch count drops to 0.
        if (touchCount_ > 0 && touches_[0].phase == Touch::Phase::Began)
            touches_[0].phase = Touch::Phase::Ended;
        else
            touchCount_ = 0;
        return;
    }
    pointerQueued_ = false;
    touchCount_ = 1;
    touches_[0] = {Touch::Phase::Began, pointerQueuedAt_};
    SceneObject* hit = pointerTarget_.get();
    if (!hit) {
        Vec3 w = screenToWorld(pointerQueuedAt_);
        for (auto* c : colliders3d_)
            if (c->isActiveAndEnabled() && c->contains(w)) {
                hit = &c->object();
                break;
            }
    }
    pointerTarget_.reset();
    // A target from pointerDownOn skipped the search above, so its state and collider are checked
    // here.
    if (!hit || !hit->activeInHierarchy()) return;
    auto* col = hit->get<Collider3D>();
    if (!col || !col->isActiveAndEnabled()) return;
    // A handler may destroy the object, so guard is tested before each component is read.
    Ref<SceneObject> guard(hit);
    for (size_t i = 0; guard && i < hit->components().size(); ++i)
        if (auto* b = dynamic_cast<Behaviour*>(hit->components()[i].get()); b && b->isActiveAndEnabled())
            b->onPointerDown();
}

}  // namespace zt

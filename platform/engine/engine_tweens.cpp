// The engine's tweens of scale and rotation.
#include <algorithm>
#include <cmath>

#include "platform/engine/engine.h"
#include "platform/engine/parts.h"

namespace zt {

// The tween starts from the scale the object has at this moment, so a call during a running tween
// heads for the new goal from where the object is, without a jump.
void Engine::tweenScale(SceneObject* o, Vec3 to, float seconds) {
    if (!o) return;
    Vec3 from = o->local().scale;
    o->scaleTween = {true, time_, seconds, from, to, {}, {}};
    if (seconds <= 0) {
        o->setLocalScale(to);
        return;
    }
    // Scale and rotation share one list entry, since stepTweens advances both in one visit; a
    // second entry would step the object twice.
    if (std::find(tweening_.begin(), tweening_.end(), o) == tweening_.end()) tweening_.push_back(o);
}

void Engine::tweenRotation(SceneObject* o, Quat to, float seconds) {
    if (!o) return;
    o->rotationTween = {true, time_, seconds, {}, {}, o->local().rotation, to};
    if (seconds <= 0) {
        o->setLocalRotation(to);
        return;
    }
    if (std::find(tweening_.begin(), tweening_.end(), o) == tweening_.end()) tweening_.push_back(o);
}

void Engine::stepTweens() {
    for (size_t i = 0; i < tweening_.size();) {
        SceneObject* o = tweening_[i];
        auto progress = [&](SceneObject::Tween& t) {
            // With start 10 and duration 2 this gives 0.25 at time 10.5, and the clamp holds it at
            // 1 from time 12 on, so a late frame does not overshoot the goal.
            return clamp01(static_cast<float>((time_ - t.start) / t.duration));
        };
        if (o->scaleTween.running) {
            float k = progress(o->scaleTween);
            o->local().scale = lerp(o->scaleTween.fromScale, o->scaleTween.toScale, k);
            if (k >= 1) o->scaleTween.running = false;
        }
        if (o->rotationTween.running) {
            float k = progress(o->rotationTween);
            o->local().rotation = slerp(o->rotationTween.fromRot, o->rotationTween.toRot, k);
            if (k >= 1) o->rotationTween.running = false;
        }
        // Erasing moves the next object into slot i, so the index advances only when nothing was
        // erased; otherwise that object would miss this step.
        if (!o->scaleTween.running && !o->rotationTween.running)
            tweening_.erase(tweening_.begin() + static_cast<long>(i));
        else
            ++i;
    }
}

}  // namespace zt

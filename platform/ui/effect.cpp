/*
 * Enabling restarts the age and the growth from half size; each update adds the frame's time and
 * deactivates the object once `seconds` is reached.
 */
#include "platform/ui/effect.h"

#include "platform/engine/content_check.h"
#include "platform/engine/engine.h"
#include "platform/engine/field_codecs.h"

namespace zt {

void Effect::onEnable() {
    age_ = 0;
    if (pop > 0) {
        object().setLocalScale({0.5f, 0.5f, 1});
        engine().tweenScale(&object(), {1, 1, 1}, pop);
    }
}

void Effect::update() {
    age_ += engine().deltaTime();
    if (age_ >= seconds) object().setActive(false);
}

Outcome<> Effect::checkContent() const {
    if (!(seconds > 0)) return fault("seconds: must be above 0");
    // With `seconds` at 0.8, a `pop` of 0.8 passes and 1 is refused: the object would hide before
    // it had grown.
    if (!(pop >= 0) || pop > seconds) return fault("pop: must be from 0 to seconds");
    return {};
}

void Effect::describe(ClassInfo<Effect>& c) { c.field("seconds", &Effect::seconds).field("pop", &Effect::pop); }

void replayEffect(const Ref<SceneObject>& effect) {
    SceneObject* o = effect.get();
    if (!o) return;
    // Switched off first, so that switching it on runs `onEnable` again.
    if (o->activeSelf()) o->setActive(false);
    o->setActive(true);
}

}  // namespace zt

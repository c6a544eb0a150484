#pragma once
// A passing effect (a burst, a breaking heart, the clear banner's sparkle): each time its object
// is shown it pops in and hides itself after `seconds`, so it never stays over what comes next
// and the next showing plays it again. `replayEffect` shows it anew also while it still stands.
#include "platform/engine/behaviour.h"
#include "platform/engine/reflect.h"

namespace zt {

class Effect : public Behaviour {
public:
    static constexpr const char* kTypeName = "Effect";
    float seconds = 0.8f;  // how long it stands
    float pop = 0.2f;      // seconds it grows in from half its size; 0: shown at once

    // Seconds it has stood since it was last shown.
    float age() const { return age_; }

    void onEnable() override;
    void update() override;
    Outcome<> checkContent() const override;
    static void describe(ClassInfo<Effect>& c);

private:
    float age_ = 0;
};

// Shows an effect object from its start, also when it is shown already.
void replayEffect(const Ref<SceneObject>& effect);

}  // namespace zt

#pragma once
// The title screen: caps the frame rate, plays the title music, shows the start button after
// two seconds, and offers the full reset of saved progress.
#include "platform/engine/engine.h"

namespace zt {

class Title : public Behaviour {
public:
    Ref<SceneObject> startButton;

    void StageReset();
    void start() override;
    static void describe(ClassInfo<Title>& c);

private:
    Sequence ShowStartButton();
};

}  // namespace zt

#pragma once
// A ten-second timer shown on a slider: started and stopped by name from the scene, it runs the
// block BlockName when its time is up.
#include <string>

#include "platform/engine/engine.h"
#include "platform/engine/flowchart.h"
#include "platform/ui/controls.h"

namespace zt {

class Quiz_Timer : public Behaviour {
public:
    Ref<Flowchart> fc;
    Ref<Slider> SL;
    std::string BlockName;
    Ref<SceneObject> Anim;

    Outcome<> checkContent() const override;
    void Start_Timer();
    void StartMethod() { Start_Timer(); }
    void StopMethod();
    void Timer_Reset();

    static void describe(ClassInfo<Quiz_Timer>& c);

private:
    Sequence Run();
    float f = 0;
    SequenceId last = 0;
};

}  // namespace zt

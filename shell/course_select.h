#pragma once
// Course choice ("03.Course_Select"): three course buttons that set the play state's course
// flags and move on to the course guide, and the Back button that clears the course flags.
#include "platform/engine/engine.h"
#include "platform/engine/flowchart.h"

namespace zt {

class BtnManager : public Behaviour {
public:
    Ref<Flowchart> flowchart;
    void ButtonClick(SceneObject* button);
    Outcome<> checkContent() const override;
    static void describe(ClassInfo<BtnManager>& c);
};

}  // namespace zt

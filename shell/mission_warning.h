#pragma once
// Mission Mode's first-time safety warning: a timed intro whenever its panel is shown, then five
// presses of the next button through the text and four guide pages; the sixth press records the
// warning as seen and starts Mission Mode.
#include <vector>

#include "platform/engine/engine.h"
#include "platform/engine/flowchart.h"

namespace zt {

class Waring : public Behaviour {
public:
    Ref<Flowchart> flow;
    Ref<SceneObject> effect;
    Ref<SceneObject> boobi1;
    Ref<SceneObject> boobi2;
    Ref<SceneObject> text;
    Ref<SceneObject> button;
    Ref<SceneObject> waring;
    std::vector<Ref<SceneObject>> say;    // elements 0 and 1 are used
    std::vector<Ref<SceneObject>> guide;  // elements 0 ... 3 are used
    int num = 0;

    void NextWaring();
    void onEnable() override;
    Outcome<> checkContent() const override;
    static void describe(ClassInfo<Waring>& c);

private:
    Sequence Intro();
    void runBlock(const char* name);
};

}  // namespace zt

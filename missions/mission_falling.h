#pragma once
// Mission 4: five numbered buttons and nine stones fall; catch the buttons, spare the stones.
#include <vector>

#include "missions/mission_game.h"

namespace zt {

class MissionFalling : public MissionGame {
public:
    std::vector<Ref<SceneObject>> m4BtnList;     // "1btn" ... "5btn", then the stones
    float fallSpeed = 0;                         // field units per second
    std::vector<Ref<SceneObject>> m4CaughtList;  // the mark on each button while it is caught
    Ref<SceneObject> playField;                  // where things fall: drawn and touched only inside

    void Mission4();
    void M4Clear();
    // The hearts are back: the objects fall again if the mission is under way.
    void Revived();
    bool falling() const { return mission4Start; }
    bool paused() const { return click; }  // touches are not tested (2 s after a hit)

    void update() override;
    Outcome<> checkContent() const override;
    static void describe(ClassInfo<MissionFalling>& c);

private:
    void FallStep();
    void M4Touch();
    Sequence M4ToouchX();
    void showCaught(int button, bool on);
    bool inPlayField(Vec2 world) const;

    bool mission4Start = false;
    bool btn1 = false, btn2 = false, btn3 = false, btn4 = false, btn5 = false;  // caught
    bool click = false;
    bool fallingRunning_ = false;  // started and not yet cleared
};

}  // namespace zt

#pragma once
// Mission 6's car: a direction press turns it and lets it drive straight on until the next
// checkpoint; a bomb or the maze's bounds send it back to the start; the goal clears the mission.
#include <vector>

#include "platform/engine/engine.h"
#include "platform/ui/controls.h"

namespace zt {

class CarController : public Behaviour {
public:
    static constexpr const char* kTypeName = "CarController";
    std::vector<Ref<SceneObject>> naviList;
    std::vector<Ref<Button>> buttonList;
    Ref<SceneObject> bombEffect;
    Ref<SceneObject> failText;
    float moveSpeed = 0;
    int pos = 0;
    bool move = false;

    void Move(SceneObject* button);

    void start() override;
    void onEnable() override;
    void update() override;
    void onTriggerEnter2D(Collider2D& other) override;
    Outcome<> checkContent() const override;
    static void describe(ClassInfo<CarController>& c);

private:
    void MoveFalse();
    void Clear();
    Sequence Drive();
    Sequence Dead();
    void BackToStart();
    void showArrow(int leg);
    Vec2 startPos;
    SequenceId drive_ = 0;
    bool crashed_ = false;  // crashed, and not yet put back at the start
};

}  // namespace zt

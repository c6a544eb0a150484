// Mission 4: five numbered buttons and nine stones fall; catch the buttons, spare the stones.
#include <limits>

#include "missions/mission_manager.h"
#include "platform/engine/parts.h"
#include "shell/sound_manager.h"

namespace zt {
namespace {

constexpr int kButtons = 5;  // m4BtnList entries 0 ... 4; the stones follow
constexpr const char* kButtonNames[kButtons] = {"1btn", "2btn", "3btn", "4btn", "5btn"};
constexpr const char* kButtonBlocks[kButtons] = {"1Btn", "2Btn", "3Btn", "4Btn", "5Btn"};

}  // namespace

void MissionManager::Mission4() {
    fallingRunning_ = true;
    mission4Start = true;
}

void MissionManager::FallStep() {
    bool* caught[kButtons] = {&btn1, &btn2, &btn3, &btn4, &btn5};
    float drop = fallSpeed * engine().deltaTime();
    auto fall = [drop](const Ref<SceneObject>& o) {
        if (o) o->local().position.y -= drop;
    };
    for (size_t i = kButtons; i < m4BtnList.size(); ++i) fall(m4BtnList[i]);
    if (curHp == 0) mission4Start = false;
    for (size_t i = 0; i < kButtons && i < m4BtnList.size(); ++i)
        if (!*caught[i]) fall(m4BtnList[i]);
    if (!click) M4Touch();
}

void MissionManager::M4Touch() {
    if (!engine().pointerPressedThisFrame()) return;
    Vec3 at = engine().screenToWorld(engine().pointerPosition());
    Collider2D* hit = engine().raycast2D(at.xy(), {0, 0}, std::numeric_limits<float>::infinity());
    if (!hit) return;
    startSequence(M4ToouchX());
    bool* caught[kButtons] = {&btn1, &btn2, &btn3, &btn4, &btn5};
    const std::string& name = hit->object().name();
    for (int i = 0; i < kButtons; ++i) {
        if (name != kButtonNames[i]) continue;
        if (!*caught[i]) {
            *caught[i] = true;
            if (flowchart) flowchart->ExecuteBlock(kButtonBlocks[i]);
        }
        if (btn1 && btn2 && btn3 && btn4 && btn5) callLater("M4Clear", i == 4 ? 2.0f : 1.0f);
        return;
    }
    if (name == "X") {
        for (bool* c : caught) *c = false;
        OnDamage();
        playSound("wrongAnswer");
        engine().vibrate();
        if (flowchart) flowchart->ExecuteBlock("M4 Failed");
    }
}

Sequence MissionManager::M4ToouchX() {
    click = true;
    co_await wait(2.0);
    click = false;
}

void MissionManager::M4Clear() {
    mission4Start = false;
    fallingRunning_ = false;
    ShowBanner(Banner::Falling);
}

}  // namespace zt

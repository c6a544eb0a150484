#include "missions/mission_falling.h"

#include <limits>

#include "platform/engine/field_codecs.h"
#include "platform/engine/parts.h"
#include "shell/sound_manager.h"

namespace zt {
namespace {

constexpr int kButtons = 5;  // m4BtnList entries 0 ... 4; the stones follow
constexpr const char* kButtonNames[kButtons] = {"1btn", "2btn", "3btn", "4btn", "5btn"};
constexpr const char* kButtonBlocks[kButtons] = {"1Btn", "2Btn", "3Btn", "4Btn", "5Btn"};

}  // namespace

void MissionFalling::Mission4() {
    fallingRunning_ = true;
    mission4Start = true;
}

void MissionFalling::update() {
    if (mission4Start) FallStep();
}

void MissionFalling::FallStep() {
    bool* caught[kButtons] = {&btn1, &btn2, &btn3, &btn4, &btn5};
    float drop = fallSpeed * engine().deltaTime();
    auto fall = [drop](const Ref<SceneObject>& o) {
        if (o) o->local().position.y -= drop;
    };
    for (size_t i = kButtons; i < m4BtnList.size(); ++i) fall(m4BtnList[i]);
    if (heartsLeft() == 0) mission4Start = false;
    for (size_t i = 0; i < kButtons && i < m4BtnList.size(); ++i)
        if (!*caught[i]) fall(m4BtnList[i]);
    if (!click) M4Touch();
}

void MissionFalling::M4Touch() {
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
            runBlock(kButtonBlocks[i]);
        }
        if (btn1 && btn2 && btn3 && btn4 && btn5) callLater(&MissionFalling::M4Clear, i == 4 ? 2.0f : 1.0f);
        return;
    }
    if (name == "X") {
        for (bool* c : caught) *c = false;
        damage();
        playSound("wrongAnswer");
        engine().vibrate();
        runBlock("M4 Failed");
    }
}

Sequence MissionFalling::M4ToouchX() {
    click = true;
    co_await wait(2.0);
    click = false;
}

void MissionFalling::M4Clear() {
    mission4Start = false;
    fallingRunning_ = false;
    banner(MissionManager::Banner::Falling);
}

void MissionFalling::Revived() {
    if (!mission4Start && fallingRunning_) mission4Start = true;
}

bool MissionFalling::checkContent(std::string& err) const {
    return MissionGame::checkContent(err) && needEntries(err, "m4BtnList", m4BtnList.size(), 14);
}

void MissionFalling::describe(ClassInfo<MissionFalling>& c) {
    c.field("m4BtnList", &MissionFalling::m4BtnList).field("fallSpeed", &MissionFalling::fallSpeed);
    for (const char* b : {"1Btn", "2Btn", "3Btn", "4Btn", "5Btn", "M4 Failed"}) c.usesBlock(b);
}

}  // namespace zt

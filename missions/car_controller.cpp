#include "missions/car_controller.h"

#include "missions/mission_manager.h"
#include "platform/engine/field_codecs.h"
#include "platform/engine/parts.h"
#include "platform/ui/effect.h"
#include "shell/sound_manager.h"

namespace zt {
namespace {

// Direction controls and their headings (degrees about the axis out of the screen,
// counter-clockwise positive).
struct Heading {
    const char* control;
    float degrees;
};
constexpr Heading kHeadings[4] = {{"up", 0}, {"down", -180}, {"left", 90}, {"right", -90}};

}  // namespace

void CarController::start() {
    Vec3 p = object().local().position;
    startPos = {p.x, p.y};
    showArrow(0);
}

// Hiding the maze (the scanner view covers the whole screen) stops its sequences with it. A car
// that was on its way drives on when the maze is back, else its controls would stay off for good;
// one that had crashed is put back at the start, else it would stand where it crashed, under
// the failure line.
void CarController::onEnable() {
    if (crashed_) BackToStart();
    if (!move) return;
    stopSequence(drive_);
    drive_ = startSequence(Drive());
}

void CarController::showArrow(int leg) {
    for (auto& a : naviList)
        if (a) a->setActive(false);
    if (leg >= 0 && leg < static_cast<int>(naviList.size()) && naviList[leg]) naviList[leg]->setActive(true);
}

void CarController::update() {
    for (auto& b : buttonList)
        if (b) b->interactable = !move;
}

void CarController::Move(SceneObject* button) {
    if (!button) return;
    if (auto* mm = MissionManager::Ins(); mm && mm->curHp == 0) return;  // the penalty task is up
    for (const Heading& h : kHeadings) {
        if (button->name() != h.control) continue;
        move = true;
        engine().tweenRotation(&object(), Quat::fromEuler({0, 0, h.degrees}), 0.3f);
        stopSequence(drive_);
        drive_ = startSequence(Drive());
        return;
    }
}

Sequence CarController::Drive() {
    while (move) {
        Transform& t = object().local();
        Vec3 up = t.rotation.rotate({0, 1, 0});
        t.position = t.position + up * (moveSpeed * engine().deltaTime());
        co_await nextFrame();
    }
}

void CarController::onTriggerEnter2D(Collider2D& other) {
    const std::string& name = other.object().name();
    // A bomb, or the maze's bounds (a wrong turn that leads nowhere): back to the start.
    if (name == "Bomb" || name == "Wall") {
        pos = 0;
        startSequence(Dead());
    } else if (name == "Pos") {
        callLater(&CarController::MoveFalse, 0.15f);
        pos += 1;
        // After the last leg's arrow there is none to show.
        showArrow(pos >= 1 && pos <= 9 ? pos : -1);
    } else if (name == "Goal") {
        callLater(&CarController::Clear, 0.15f);
    }
}

void CarController::MoveFalse() { move = false; }

Sequence CarController::Dead() {
    move = false;
    crashed_ = true;
    // The explosion goes off where the car is, not where the effect was left.
    if (bombEffect) bombEffect->setWorldPosition(object().worldPosition());
    replayEffect(bombEffect);
    engine().vibrate();
    playSound("Bomb");
    if (auto* mm = MissionManager::Ins()) mm->OnDamage();
    if (failText) failText->setActive(true);
    co_await wait(2.0);
    BackToStart();
}

void CarController::BackToStart() {
    crashed_ = false;
    showArrow(-1);
    if (failText) failText->setActive(false);
    object().setLocalRotation(Quat{});
    object().local().position = {startPos.x, startPos.y, 0};
    showArrow(0);
}

void CarController::Clear() {
    move = false;
    if (auto* mm = MissionManager::Ins()) mm->M6Clear();
}

Outcome<> CarController::checkContent() const {
    if (naviList.size() != 10)
        return fault("naviList: needs exactly 10 arrows, has " + std::to_string(naviList.size()));
    if (!object().get<Collider2D>()) return fault("the car needs a Collider2D to meet the maze");
    return {};
}

void CarController::describe(ClassInfo<CarController>& c) {
    c.field("naviList", &CarController::naviList).field("buttonList", &CarController::buttonList);
    c.field("bombEffect", &CarController::bombEffect).field("failText", &CarController::failText);
    c.field("moveSpeed", &CarController::moveSpeed)
        .field("pos", &CarController::pos)
        .field("move", &CarController::move);
    c.op("Move", &CarController::Move);
}

}  // namespace zt

#include "missions/mission_falling.h"

#include <algorithm>
#include <vector>

#include "platform/engine/field_codecs.h"
#include "platform/engine/parts.h"
#include "shell/sound_manager.h"

namespace zt {
namespace {

constexpr int kButtons = 5;  // m4BtnList entries 0 ... 4; the stones follow
// Object names and block names differ in case: catching "1btn" runs "1Btn". The index also picks
// the caught flag, so the three tables share one order.
constexpr const char* kButtonNames[kButtons] = {"1btn", "2btn", "3btn", "4btn", "5btn"};
constexpr const char* kButtonBlocks[kButtons] = {"1Btn", "2Btn", "3Btn", "4Btn", "5Btn"};

// Where a child is drawn among its siblings: by its picture's order, then by its place.
std::pair<int, size_t> drawKey(const SceneObject& child) {
    const Image* img = child.get<Image>();
    const SceneObject* parent = child.parent();
    size_t place = 0;
    if (parent) {
        const auto& c = parent->children();
        place = static_cast<size_t>(std::find(c.begin(), c.end(), &child) - c.begin());
    }
    return {img ? img->order : 0, place};
}

// Whether `a` is drawn over `b`: a child over its parent, otherwise by the siblings below
// their nearest common parent.
bool drawnOver(const SceneObject& a, const SceneObject& b) {
    // Turned root first, both paths can be compared level by level; the first difference lies just
    // below the nearest common parent.
    std::vector<const SceneObject*> pa, pb;
    for (const SceneObject* o = &a; o; o = o->parent()) pa.push_back(o);
    for (const SceneObject* o = &b; o; o = o->parent()) pb.push_back(o);
    std::reverse(pa.begin(), pa.end());
    std::reverse(pb.begin(), pb.end());
    size_t i = 0;
    while (i < pa.size() && i < pb.size() && pa[i] == pb[i]) ++i;
    if (i == pb.size()) return i < pa.size();  // b is a itself or an ancestor of a
    if (i == pa.size()) return false;          // a is an ancestor of b
    return drawKey(*pa[i]) > drawKey(*pb[i]);
}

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
    // At a fallSpeed of 300, a frame of 0.02 s lowers each object by 6 units.
    float drop = fallSpeed * engine().deltaTime();
    auto fall = [drop](const Ref<SceneObject>& o) {
        if (o) o->local().position.y -= drop;
    };
    for (size_t i = kButtons; i < m4BtnList.size(); ++i) fall(m4BtnList[i]);
    // Takes effect from the next frame, since update tests the flag; fallingRunning_ is left on
    // for Revived.
    if (heartsLeft() == 0) mission4Start = false;
    // A caught button stays where it was touched, and falls on from there if a stone clears its
    // flag.
    for (size_t i = 0; i < kButtons && i < m4BtnList.size(); ++i)
        if (!*caught[i]) fall(m4BtnList[i]);
    if (!click) M4Touch();
}

void MissionFalling::M4Touch() {
    if (!engine().pointerPressedThisFrame()) return;
    // The touch takes the falling object drawn on top where it lands, and only inside the play
    // field: what is outside is not drawn, and a touch there is meant for the title, the score
    // or "나가기".
    Vec2 at = engine().screenToWorld(engine().pointerPosition()).xy();
    if (!inPlayField(at)) return;
    Collider2D* hit = nullptr;
    for (auto& o : m4BtnList) {
        Collider2D* c = o ? o->getInChildren<Collider2D>() : nullptr;
        if (!c || !c->isActiveAndEnabled() || !c->contains(at)) continue;
        if (!hit || drawnOver(c->object(), hit->object())) hit = c;
    }
    if (!hit) return;
    startSequence(M4ToouchX());
    bool* caught[kButtons] = {&btn1, &btn2, &btn3, &btn4, &btn5};
    const std::string& name = hit->object().name();
    for (int i = 0; i < kButtons; ++i) {
        if (name != kButtonNames[i]) continue;
        if (!*caught[i]) {
            *caught[i] = true;
            showCaught(i, true);
            runBlock(kButtonBlocks[i]);
        }
        if (btn1 && btn2 && btn3 && btn4 && btn5) callLater(&MissionFalling::M4Clear, i == 4 ? 2.0f : 1.0f);
        return;
    }
    if (name == "X") {
        for (int i = 0; i < kButtons; ++i) {
            *caught[i] = false;
            showCaught(i, false);
        }
        damage();
        playSound("wrongAnswer");
        engine().vibrate();
        runBlock("M4 Failed");
    }
}

void MissionFalling::showCaught(int button, bool on) {
    if (button < static_cast<int>(m4CaughtList.size())) setShown(m4CaughtList[static_cast<size_t>(button)], on);
}

bool MissionFalling::inPlayField(Vec2 world) const {
    if (!playField) return true;
    Vec3 c = playField->worldPosition();
    Vec3 k = playField->worldScale();
    float hw = playField->local().size.x * k.x / 2, hh = playField->local().size.y * k.y / 2;
    return world.x >= c.x - hw && world.x <= c.x + hw && world.y >= c.y - hh && world.y <= c.y + hh;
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

// A revival after the clear, such as during the quiz, finds fallingRunning_ off and starts
// nothing.
void MissionFalling::Revived() {
    if (!mission4Start && fallingRunning_) mission4Start = true;
}

Outcome<> MissionFalling::checkContent() const {
    return check::all(MissionGame::checkContent(), needEntries("m4BtnList", m4BtnList.size(), 14),
                      needEntries("m4CaughtList", m4CaughtList.size(), kButtons));
}

void MissionFalling::describe(ClassInfo<MissionFalling>& c) {
    c.field("m4BtnList", &MissionFalling::m4BtnList).field("fallSpeed", &MissionFalling::fallSpeed);
    c.field("m4CaughtList", &MissionFalling::m4CaughtList).field("playField", &MissionFalling::playField);
    for (const char* b : {"1Btn", "2Btn", "3Btn", "4Btn", "5Btn", "M4 Failed"}) c.usesBlock(b);
}

}  // namespace zt

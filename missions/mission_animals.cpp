/*
 * Runs two puzzles in turn, telling the pressed buttons apart by object name. In the first, one
 * button wins and leads through a banner to the second panel, while a wrong one shows its failure
 * and then costs damage. In the second, six presses fill six boxes in order and are judged
 * together at the sixth: a full match raises the closing banner, anything else costs damage and
 * empties the boxes. Delayed calls link the steps, so flags and the press counter keep presses
 * made meanwhile from being judged again.
 */
#include "missions/mission_animals.h"

#include "platform/engine/field_codecs.h"
#include "shell/sound_manager.h"

namespace zt {
namespace {

// The wrong animals, by button name; each owns entry e of m7FailList and animalList.
constexpr const char* kWrongAnimals[5] = {"Bear", "Bird", "Eagle", "Frog", "Giraffe"};
// Arrow names and the mark each shows in a box (entry d of boxN).
constexpr const char* kArrows[4] = {"Up", "Down", "Left", "Right"};
// The right arrow of boxes 1 ... 6.
constexpr int kRightArrow[6] = {1, 1, 1, 3, 2, 2};
// Box 6 is judged against this and not against the last entry of kRightArrow, so the two must
// agree.
constexpr int kLeft = 2;

}  // namespace

void MissionAnimals::Mission7(SceneObject* button) {
    if (!button || outOfHearts()) return;
    if (animalFound_) return;
    if (button->name() == "Answer") {
        // Found: no animal button works any more while the banner stands and the half closes.
        animalFound_ = true;
        if (SceneObject* row = button->parent())
            for (SceneObject* b : row->children())
                if (auto* control = b->get<Button>()) control->interactable = false;
        if (animalList.size() > 5 && animalList[5]) engine().tweenScale(animalList[5].get(), {1, 1, 1}, 1.0f);
        playSound("RightAnswer");
        callLater(&MissionAnimals::IronPlay, 1.5f);
        // The banner rises 2 s after the press and stands 1.5 s, so the second half appears about
        // 3.5 s after it.
        callLater(&MissionAnimals::M71Clear, 2.0f);
        return;
    }
    for (int e = 0; e < 5; ++e) {
        if (button->name() != kWrongAnimals[e]) continue;
        // Its failure is on the screen: the same animal pressed again (a double tap) is the same
        // mistake, not a second one.
        if (failing_[e]) return;
        playSound("wrongAnswer");
        startSequence(FailBtn(e));
        return;
    }
}

// The damage comes only when the picture goes, 2 s after the press. Each wrong animal has its own
// flag, so two different ones pressed close together both run and both cost.
Sequence MissionAnimals::FailBtn(int entry) {
    size_t e = static_cast<size_t>(entry);
    failing_[e] = true;
    if (e < m7FailList.size()) setShown(m7FailList[e], true);
    if (e < animalList.size() && animalList[e]) engine().tweenScale(animalList[e].get(), {1, 1, 1}, 1.0f);
    co_await wait(2.0);
    if (e < m7FailList.size()) setShown(m7FailList[e], false);
    failing_[e] = false;
    damage();
}

void MissionAnimals::PlayAnimalSound() {
    if (animalSound) animalSound->Play();
}

void MissionAnimals::IronPlay() {
    if (iron) iron->Play();
}

void MissionAnimals::M71Clear() {
    float stands = banner(MissionManager::Banner::Animal);
    // A negative result means no banner was raised, and the panels then stay as they are.
    if (stands >= 0) callLater(&MissionAnimals::Mission72, stands);
}

void MissionAnimals::Mission72() {
    setShown(mission71, false);
    setShown(mission72, true);
}

void MissionAnimals::M72(SceneObject* button) {
    if (!button || outOfHearts()) return;
    int d = -1;
    for (int i = 0; i < 4; ++i)
        if (button->name() == kArrows[i]) d = i;
    // An unknown name leaves before the count, so it uses up no box.
    if (d < 0) return;
    std::vector<Ref<SceneObject>>* boxes[6] = {&box1, &box2, &box3, &box4, &box5, &box6};
    bool* flags[6] = {&m7answer1, &m7answer2, &m7answer3, &m7answer4, &m7answer5, &m7answer6};
    boxCount += 1;
    int k = boxCount;
    auto mark = [&](int box, int dir) {
        auto& marks = *boxes[box - 1];
        if (dir < static_cast<int>(marks.size())) setShown(marks[dir], true);
    };
    if (k >= 1 && k <= 5) {
        mark(k, d);
        // A wrong arrow is marked like a right one and costs nothing yet; its flag just stays
        // false. Down, Up, Down, Right, Left, Left leaves m7answer2 false, so the sixth press
        // schedules BoxClear.
        if (d == kRightArrow[k - 1]) *flags[k - 1] = true;
    }
    if (k == 6) {
        if (d != kLeft) {
            mark(6, d);
            startSequence(m7TouchOff());
            setShown(errorText, true);
            callLater(&MissionAnimals::BoxClear, 1.5f);
        } else {
            m7answer6 = true;
            startSequence(m7TouchOff());
            bool all = true;
            for (bool* f : flags) all = all && *f;
            if (!all) callLater(&MissionAnimals::BoxClear, 1.5f);
            mark(6, kLeft);
        }
    }
    // Presses after the sixth only count until the reset.
    bool all = true;
    for (bool* f : flags) all = all && *f;
    // The sixth flag is set only by the sixth press, so this cannot hold earlier. The limit on k
    // keeps a seventh press from scheduling a second clear, as a solved row is not reset.
    if (k <= 6 && all) callLater(&MissionAnimals::M72Clear, 1.0f);
}

Sequence MissionAnimals::m7TouchOff() {
    setShown(m7TouchX, true);
    co_await wait(1.5);
    setShown(m7TouchX, false);
}

// One failed row costs one damage, however many of its arrows were wrong. Counter, flags and marks
// must be reset together, or the next row would start with old answers.
void MissionAnimals::BoxClear() {
    damage();
    playSound("wrongAnswer");
    boxCount = 0;
    for (bool* f : {&m7answer1, &m7answer2, &m7answer3, &m7answer4, &m7answer5, &m7answer6}) *f = false;
    setShown(errorText, false);
    for (auto* box : {&box1, &box2, &box3, &box4, &box5, &box6})
        for (auto& m : *box) setShown(m, false);
}

// The delay is not needed here: closing this banner opens the quiz by itself.
void MissionAnimals::M72Clear() { banner(MissionManager::Banner::Boxes); }

Outcome<> MissionAnimals::checkContent() const {
    if (auto c = check::all(MissionGame::checkContent(), needEntries("m7FailList", m7FailList.size(), 5),
                            needEntries("animalList", animalList.size(), 6));
        !c)
        return c;
    const char* names[6] = {"box1", "box2", "box3", "box4", "box5", "box6"};
    const std::vector<Ref<SceneObject>>* boxes[6] = {&box1, &box2, &box3, &box4, &box5, &box6};
    // Four marks each, because M72 uses the arrow's index, 0 to 3, as the place in the box's list.
    for (int i = 0; i < 6; ++i)
        if (auto c = needEntries(names[i], boxes[i]->size(), 4); !c) return c;
    return {};
}

void MissionAnimals::describe(ClassInfo<MissionAnimals>& c) {
    using G = MissionAnimals;
    c.field("m7FailList", &G::m7FailList).field("animalList", &G::animalList);
    c.field("box1", &G::box1).field("box2", &G::box2).field("box3", &G::box3);
    c.field("box4", &G::box4).field("box5", &G::box5).field("box6", &G::box6);
    c.field("mission71", &G::mission71).field("mission72", &G::mission72);
    c.field("m7TouchX", &G::m7TouchX).field("errorText", &G::errorText).field("iron", &G::iron);
    c.field("animalSound", &G::animalSound);
}

}  // namespace zt

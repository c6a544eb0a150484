#include "stages/station_stage.h"

#include <string>

#include "platform/engine/field_codecs.h"
#include "platform/services/prefs.h"
#include "puzzle/puzzle_display.h"
#include "shell/course_place.h"
#include "shell/pref_keys.h"
#include "shell/sound_manager.h"

namespace zt {
namespace {

constexpr const char* kPuzzleClearBlock = "Puzzle Clear";
// The three tables, the card flags and cardObject share one index: 1 means button "Card2", block
// "Card 2" and card2Go.
const char* const kCardButtons[4] = {"Card1", "Card2", "Card3", "Card4"};
const char* const kCardBlocks[4] = {"Card 1", "Card 2", "Card 3", "Card 4"};
const char* const kCardBackBlocks[4] = {"Card 1 Back Block", "Card 2 Back Block", "Card 3 Back Block",
                                        "Card 4 Back Block"};

}  // namespace

// Gives each station in the table its describe, with its own kShape deciding which optional fields
// and operations the scene can use.
#define ZT_STATION(Name, ...) \
    void Name::describe(ClassInfo<Name>& c) { describeStage(c, kShape); }
#include "stages/station_members.inc"
#undef ZT_STATION

const StationTraits& StationStage::traits() const { return traits_.get(engine(), member_); }

Outcome<> StationStage::checkContent() const {
    // Every choice of the scene is a block of this flowchart; without it the stage cannot go on.
    if (!flowchart) return fault("flowchart: must be wired to the scene's flowchart");
    // Only stations with a gate register openBtn, so the others cannot wire it and must not fail
    // for it.
    if (shape_.gate && !openBtn) return fault("openBtn: must be wired to the open button");
    return {};
}

const ST_PuzzleDisplay* StationStage::slidingPuzzle() const { return puzzle.get(); }

void StationStage::start() {
    if (!traits().music.empty()) playSound(traits().music);
    // The board starts hidden in the scene until its mini-game is reached, so look there too.
    if (traits().findsSlidingPuzzle) puzzle.reset(object().getInChildren<ST_PuzzleDisplay>(true));
    // Back after a reload with the picture already put together: on to what came after it.
    if (CoursePlace::stepToResume(engine(), engine().activeScene()) == kPuzzleClearBlock) {
        puzzleClear = true;
        run(kPuzzleClearBlock);
    }
}

void StationStage::update() {
    // Asked every frame, so a clear saved while the stage is open shows without loading the scene
    // again.
    if (!traits().clearKey.empty() && isTrue(engine().prefs(), traits().clearKey)) {
        if (clearedPicture) clearedPicture->setActive(true);
        if (lc) lc->setActive(false);
        if (rc) rc->setActive(false);
    }
    PuzzleClear();
}

void StationStage::run(const char* block) {
    if (flowchart) flowchart->ExecuteBlock(block);
}

void StationStage::PuzzleClear() {
    if (puzzleClear) return;
    for (bool placed : pices)
        if (!placed) return;
    puzzleClear = true;
    CoursePlace::keepStep(engine(), kPuzzleClearBlock);
    run(kPuzzleClearBlock);
}

void StationStage::PuzzleEND(SceneObject* piece) {
    if (!piece) return;
    // A placed piece goes one step back so the next one dropped on it is drawn above it.
    if (auto* r = piece->get<Renderer>())
        --r->sortingOrder;
    else if (auto* img = piece->get<Image>())
        --img->order;
    // The piece's name is its number counted from 1: "7" sets pices[6]. A name outside "1" to "16"
    // marks nothing, and dropping the same piece twice does no harm to the count.
    const std::string& n = piece->name();
    for (int i = 0; i < 16; ++i)
        if (n == std::to_string(i + 1)) pices[i] = true;
}

Ref<SceneObject>& StationStage::cardObject(int i) {
    Ref<SceneObject>* all[4] = {&card1Go, &card2Go, &card3Go, &card4Go};
    return *all[i];
}

void StationStage::CardClick(SceneObject* button) {
    // At most one card is marked, the last one clicked. CardBack has to come before another card
    // is clicked, or the first card loses its mark and stays under clickParent.
    for (bool& c : card) c = false;
    playSound("Paper");
    if (!button) return;
    for (int i = 0; i < 4; ++i) {
        if (button->name() != kCardButtons[i]) continue;
        card[i] = true;
        if (auto& go = cardObject(i)) go->setParent(clickParent.get(), true);
        run(kCardBlocks[i]);
    }
}

void StationStage::CardBack() {
    playSound("Paper");
    for (int i = 0; i < 4; ++i) {
        if (!card[i]) continue;
        if (auto& go = cardObject(i)) go->setParent(idleParent.get(), true);
        run(kCardBackBlocks[i]);
    }
}

void StationStage::ARWaring(SceneObject* btn) {
    if (!btn) return;
    if (btn->name() == "Run Btn") run("Run View");
    if (btn->name() == "Answer Btn") run("AnimalAnswer");
}

void StationStage::OnBtnClick() { playSound("Click"); }

void StationStage::PlayBgm() {
    if (!traits().music.empty()) playSound(traits().music);
}

void StationStage::StopBgm() {
    if (auto* s = SoundManager::Ins()) s->Stop(traits().music);
}

// A press while an opening still plays (they run longer than the lock) is ignored: one door,
// one opening.
void StationStage::IronOpen() {
    // Both the running check and the random pick use this list; a new opening also needs the
    // pick's upper bound raised and a usesBlock in describeStage.
    static const char* const kOpenings[3] = {"Half Slow", "Fast", "Half Fast"};
    if (Flowchart* f = flowchart.get())
        for (const char* o : kOpenings)
            if (f->IsRunning(o)) return;
    if (openBtn) openBtn->interactable = false;
    if (openSnd) openSnd->Play();
    run(kOpenings[engine().random().range(0, 3)]);
    callLater(&StationStage::BtnActivity, 1.5f);
}

// Ends only the button's lock; while an opening block is still running, IronOpen goes on ignoring
// presses.
void StationStage::BtnActivity() {
    if (openBtn) openBtn->interactable = true;
}

}  // namespace zt

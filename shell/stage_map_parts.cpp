/*
 * Holds the small behaviours around the station map, which mostly turn shared flags into visible
 * or hidden objects. The course guide and course label read the flags in LoadManager, while the
 * panda behaviours read and write keys in the preference store. The guide and panda updates poll
 * on each frame and only ever show objects; they do not hide them again when a flag is cleared.
 * The index window works differently, moving pictures between two parents.
 */
#include "shell/stage_map_parts.h"

#include <string_view>

#include "platform/engine/content_check.h"
#include "platform/engine/field_codecs.h"
#include "platform/engine/singleton.h"
#include "platform/services/prefs.h"
#include "shell/load_manager.h"
#include "shell/pref_keys.h"
#include "shell/scene_names.h"
#include "shell/sound_manager.h"

namespace zt {
// ---------------------------------------------------------------- course guide

// The pictures follow the course-guide flags, which are named after course flags: the button
// "Num.1" sets mgNum3, whose picture is guide1.
void MoveGuide::update() {
    LoadManager* lm = LoadManager::Ins();
    if (!lm) return;
    // Each flag is tested on its own, so two set flags show two pictures. A cleared flag does not
    // hide its picture.
    if (lm->mgNum3) setShown(guide1, true);
    if (lm->mgNum1) setShown(guide2, true);
    if (lm->mgNum2) setShown(guide3, true);
}

void MoveGuide::Stage() {
    LoadManager* lm = LoadManager::Ins();
    if (!lm) return;
    // Only the guide flags are cleared. num1 to num3 keep the chosen course, because
    // LoadIndex::start picks its label from them.
    lm->mgNum1 = lm->mgNum2 = lm->mgNum3 = false;
    engine().loadScene(scenes::kStageMap);
}

Outcome<> MoveGuide::checkContent() const {
    return check::all(check::wired(guide1, "guide1"), check::wired(guide2, "guide2"), check::wired(guide3, "guide3"));
}

void MoveGuide::describe(ClassInfo<MoveGuide>& c) {
    c.field("guide1", &MoveGuide::guide1).field("guide2", &MoveGuide::guide2).field("guide3", &MoveGuide::guide3);
    c.op("Stage", &MoveGuide::Stage);
}

// ---------------------------------------------------------------- course label

Ref<LoadIndex> LoadIndex::instance;

// Callers have to allow for null, as StageStart does before it touches the labels.
LoadIndex* LoadIndex::Ins() { return findSingleton(instance, "LoadIndex Not Found"); }

void LoadIndex::awake() {
    // An empty instance, or one that already refers to this behaviour, falls through and
    // registers. Otherwise the early return keeps the first label registered while this one's
    // whole object is destroyed, not just the behaviour.
    if (instance && instance.get() != this) {
        engine().destroy(&object());
        return;
    }
    instance.reset(this);
}

void LoadIndex::start() {
    LoadManager* lm = LoadManager::Ins();
    if (!lm) return;
    // Without a course selection all labels are hidden. With one but no num flag set, none of the
    // steps below runs and the labels stay as the scene has them.
    if (!lm->loadSelect) {
        setShown(load1Text, false);
        setShown(load2Text, false);
        setShown(load3Text, false);
        return;
    }
    // Label 1 belongs to num3, label 2 to num1, label 3 to num2; a later step wins.
    if (lm->num3) {
        setShown(load1Text, true);
        setShown(load2Text, false);
        setShown(load3Text, false);
    }
    // With num3 and num1 both set, label 1 was shown just above and is hidden again here, leaving
    // label 2.
    if (lm->num1) {
        setShown(load2Text, true);
        setShown(load1Text, false);
        setShown(load3Text, false);
    }
    if (lm->num2) {
        setShown(load3Text, true);
        setShown(load1Text, false);
        setShown(load2Text, false);
    }
}

Outcome<> LoadIndex::checkContent() const {
    return check::all(check::wired(load1Text, "load1Text"), check::wired(load2Text, "load2Text"),
                      check::wired(load3Text, "load3Text"));
}

void LoadIndex::describe(ClassInfo<LoadIndex>& c) {
    c.field("load1Text", &LoadIndex::load1Text).field("load2Text", &LoadIndex::load2Text);
    c.field("load3Text", &LoadIndex::load3Text);
}

// ---------------------------------------------------------------- index window

void IndexWindow::Click(SceneObject* button) {
    // Without a sound player the click moves no picture at all. The loop bound below is written as
    // i + 1 < size() because size() - 1 would wrap around to a huge number on an empty list.
    SoundManager* sound = SoundManager::Ins();
    if (!sound) return;
    sound->Play("Paper");
    // The last entry of the list stays where it is.
    for (size_t i = 0; i + 1 < imageList.size(); ++i)
        if (SceneObject* o = imageList[i].get()) o->setParent(window.get());
    const std::string_view name = button ? std::string_view(button->name()) : std::string_view();
    // An unknown name, or the empty one a null button gives, chooses nothing; the listed pictures
    // are then parked and none is brought forward.
    SceneObject* chosen = name == "Window Btn 1"   ? image1.get()
                          : name == "Window Btn 2" ? image2.get()
                          : name == "Window Btn 3" ? image3.get()
                          : name == "Window Btn 4" ? image4.get()
                                                   : nullptr;
    // This has to come after the parking loop, which would otherwise move the chosen picture
    // straight back under window.
    if (chosen) chosen->setParent(parnet.get());
}

Outcome<> IndexWindow::checkContent() const {
    return check::all(check::wired(parnet, "parnet"), check::wired(window, "window"),
                      check::wiredList(imageList, 0, "imageList"), check::wired(image1, "image1"),
                      check::wired(image2, "image2"), check::wired(image3, "image3"), check::wired(image4, "image4"));
}

void IndexWindow::describe(ClassInfo<IndexWindow>& c) {
    c.field("parnet", &IndexWindow::parnet).field("window", &IndexWindow::window);
    c.field("imageList", &IndexWindow::imageList);
    c.field("image1", &IndexWindow::image1).field("image2", &IndexWindow::image2);
    c.field("image3", &IndexWindow::image3).field("image4", &IndexWindow::image4);
    c.op("Click", &IndexWindow::Click);
}

// ---------------------------------------------------------------- panda mini-game flags

void GameClearCheck::update() {
    const PrefStore& prefs = engine().prefs();
    // Both keys are needed, in whichever order they were earned. The test repeats on each update,
    // so a key written while the scene is open takes effect without a reload.
    if (isTrue(prefs, keys::kPandaGame1) && isTrue(prefs, keys::kPandaGame2)) setShown(Game3, true);
}

Outcome<> GameClearCheck::checkContent() const { return check::wired(Game3, "Game3"); }

void GameClearCheck::describe(ClassInfo<GameClearCheck>& c) { c.field("Game3", &GameClearCheck::Game3); }

// Writes the key without checking the first two games. StageController::update reads the same key
// and shows its object once it is set.
void ClearCheck::Clear_Check() { engine().prefs().setString(keys::kPandaGame3, keys::kTrue); }

void ClearCheck::describe(ClassInfo<ClearCheck>& c) { c.op("Clear_Check", &ClearCheck::Clear_Check); }

void StageController::update() {
    if (isTrue(engine().prefs(), keys::kPandaGame3)) setShown(stage[0], true);
}

// The 1 goes with update, which indexes stage[0] without testing the size; the other lists in this
// code are checked with 0.
Outcome<> StageController::checkContent() const { return check::wiredList(stage, 1, "stage"); }

void StageController::describe(ClassInfo<StageController>& c) { c.field("stage", &StageController::stage); }

// ---------------------------------------------------------------- curtain

void Curtain::CurtainDisable() { setShown(curtain, false); }

Outcome<> Curtain::checkContent() const { return check::wired(curtain, "curtain"); }

void Curtain::describe(ClassInfo<Curtain>& c) {
    c.field("curtain", &Curtain::curtain);
    // Registered by name so that scene content can hide the overlay; nothing in this class shows
    // it again.
    c.op("CurtainDisable", &Curtain::CurtainDisable);
}

}  // namespace zt

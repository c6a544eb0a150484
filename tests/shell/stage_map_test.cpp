// The stage map's locks, display, selection, start, jump prompt and reset, and the
// small behaviours around it.
#include <gtest/gtest.h>

#include "platform/engine/parts.h"
#include "shell/sound_manager.h"
#include "shell/stage_manager.h"
#include "shell/stage_map_parts.h"
#include "tests/support/course_world.h"

namespace zt {
namespace {

// A map with its seven stations, the jump prompt, the highlights and the course label.
std::string mapScene() {
    // Both strings grow with a trailing comma after each entry, which is valid because the closing
    // text below goes on with more entries. For n = 2 the loop adds the objects "Select2", "Stage
    // 2 DC", "Stage 2 C" and "Lock2", and wires them to the fields lock2, dc2 and on2.
    std::string objects, fields;
    for (int n = 1; n <= 7; ++n) {
        std::string s = std::to_string(n);
        objects += R"({"name": "Select)" + s + R"(", "active": false},)";
        // Station 1 alone starts with its picture visible, so whatever else appears in a test was
        // shown by the map.
        objects += R"({"name": "Stage )" + s + R"( DC", "active": )" + (n == 1 ? "true" : "false") + "},";
        objects += R"({"name": "Stage )" + s + R"( C", "active": false},)";
        // Station 1 has no lock, so the lock fields run from 2 to 7.
        if (n >= 2) {
            objects += R"({"name": "Lock)" + s + R"("},)";
            fields += R"("lock)" + s + R"(": "Lock)" + s + R"(",)";
        }
        fields += R"("dc)" + s + R"(": "Stage )" + s + R"( DC", "on)" + s + R"(": "Stage )" + s + R"( C",)";
    }
    // No trailing comma here; the loop puts one in front of each block it adds. All blocks are
    // without steps, so starting one shows up in the journal and has no other effect.
    std::string blocks = R"({"name": "Select Toast", "steps": []}, {"name": "Lock Btn", "steps": []})";
    for (int n = 1; n <= 7; ++n) {
        std::string s = std::to_string(n);
        blocks += R"(, {"name": "Stage )" + s + R"(", "steps": []}, {"name": "Stage )" + s + R"( Clear", "steps": []})";
    }
    // "Map" stands before "Label" on purpose. The label looks at loadSelect in its first frame,
    // and the map sets that flag earlier in the same frame because it comes first.
    return R"({"objects": [)" + objects + R"(
        {"name": "Jump", "active": false},
        {"name": "Flow", "components": [{"type": "Flowchart", "blocks": [)" +
           blocks + R"(]}]},
        {"name": "Map", "components": [{"type": "StageManager", "flowchart": "Flow", "jumpButton": "Jump", )" +
           fields + R"( "selectList": ["Select1", "Select2", "Select3", "Select4", "Select5", "Select6", "Select7"]}]},
        {"name": "Label", "components": [{"type": "LoadIndex", "load1Text": "L1", "load2Text": "L2", "load3Text": "L3"}],
         "children": [{"name": "L1", "active": false}, {"name": "L2", "active": false}, {"name": "L3", "active": false}]}
    ]})";
}

// Leaves opening to the tests, since stored keys give different results when they are written
// before the map opens and while it is running.
class StageMap : public ::testing::Test {
protected:
    // "QRScene" is an empty destination for the QR button. The pointer taken here is good until
    // the next scene load.
    void open() {
        w.openCourse({{"map", mapScene()}, {"QRScene", R"({"objects": []})"}});
        map = w.engine->findFirst<StageManager>();
        ASSERT_NE(map, nullptr);
    }
    void select(const std::string& button) { map->StageSelect(w.control(button)); }
    std::vector<std::string> blocks() { return w.journal(Event::BlockStarted); }
    test::CourseWorld w;
    StageManager* map = nullptr;
};

TEST_F(StageMap, FreshStoreOpensOnlyStationOneAndStartOffersIt) {
    open();
    // Two frames, because the locks are worked out in one frame and drawn in the next.
    w.frames(2);
    EXPECT_TRUE(w.play().loadSelect);
    EXPECT_TRUE(map->stage1Select);
    EXPECT_TRUE(map->stageX);
    for (int k = 2; k <= 7; ++k) EXPECT_TRUE(map->locked(k)) << k;
    EXPECT_TRUE(w.shown("Stage 1 DC"));
    EXPECT_TRUE(w.shown("Select1"));  // the preselected station is highlighted
    EXPECT_TRUE(w.shown("Lock2"));
    // The preselected station 1 is enough for a start: the prompt opens first, and declining the
    // skip through StageJumpX() runs the station's own block.
    map->StageStart();
    EXPECT_TRUE(w.shown("Jump"));
    map->StageJumpX();
    EXPECT_FALSE(w.shown("Jump"));
    EXPECT_EQ(blocks().back(), "Stage 1");
}

TEST_F(StageMap, OpeningPlaysTheTitleMusicStopsTheThemesAndReclaimsMemory) {
    // The empty scene comes first so that it is the one opened; a theme can then be playing before
    // the map appears.
    w.openCourse({{"empty", R"({"objects": []})"}, {"map", mapScene()}});
    SoundManager::Ins()->Play("Tiger");
    auto* tiger = w.find("SoundManager/Tiger")->get<AudioSource>();
    ASSERT_TRUE(tiger->isPlaying());
    int reclaims = w.engine->reclaimCount();
    w.load("map");
    // Checked before any frame has run, which places the reclaim in the enabling of the map and
    // not in its first frame.
    EXPECT_EQ(w.engine->reclaimCount(), reclaims + 1);  // whenever the map is enabled
    w.frames(1);
    EXPECT_FALSE(tiger->isPlaying());
    EXPECT_EQ(w.journal(Event::Sound).back(), "Title Bgm");
}

TEST_F(StageMap, StationOneClearedDeselectsItAndStartOnlyAsksForASelection) {
    // Written before opening, so the map already finds station 1 cleared in its first frame and
    // drops the preselection.
    w.prefs.setString("Rabbit Clear", "True");
    open();
    w.frames(1);
    EXPECT_FALSE(map->stage1Select);
    EXPECT_FALSE(w.shown("Select1"));
    size_t before = blocks().size();
    map->StageStart();
    // Exactly one new block, so nothing besides the request to select a station was started.
    ASSERT_EQ(blocks().size(), before + 1);
    EXPECT_EQ(blocks().back(), "Select Toast");
    EXPECT_FALSE(w.shown("Jump"));
    EXPECT_FALSE(w.shown("L1"));
}

// "Tiger Clear" belongs to station 4. It opens lock 5 although stations 1 to 3 are not cleared,
// and locks 3 and 4 stay shut because their own predecessors are missing.
TEST_F(StageMap, ALockOpensOnItsPredecessorAloneAndTheDisplayTrailsByOneFrame) {
    open();
    w.frames(1);
    w.prefs.setString("Tiger Clear", "True");
    w.frames(1);
    EXPECT_FALSE(map->locked(5));
    EXPECT_TRUE(map->locked(3));
    EXPECT_TRUE(map->locked(4));
    EXPECT_TRUE(w.shown("Lock5"));  // the display is a frame behind
    EXPECT_FALSE(w.shown("Stage 5 DC"));
    w.frames(1);
    EXPECT_FALSE(w.shown("Lock5"));
    EXPECT_TRUE(w.shown("Stage 5 DC"));
    EXPECT_TRUE(w.shown("Stage 4 C"));
    EXPECT_FALSE(w.shown("Stage 4 DC"));
    EXPECT_TRUE(w.shown("Lock3"));
    // A lock never closes again while the map lives.
    w.prefs.deleteKey("Tiger Clear");
    w.frames(2);
    EXPECT_FALSE(map->locked(5));
    EXPECT_TRUE(w.shown("Stage 4 C"));
}

// One key differs in case and the other by a trailing space. Code that stores a clear must write
// the text exactly, or the next station stays locked.
TEST_F(StageMap, OnlyTheExactTextTrueCounts) {
    open();
    w.prefs.setString("Rabbit Clear", "true");
    w.prefs.setString("Panda Clear", "True ");
    w.frames(2);
    EXPECT_TRUE(map->locked(2));
    EXPECT_TRUE(map->locked(3));
}

// Follows a skip through the frames. StageJump() just writes "Elephant Clear"; lock 4 opens one
// frame later when the map reads the key, and the pictures follow one frame after that.
TEST_F(StageMap, SkipOnStationThreeOpensStationFourNextFrame) {
    w.prefs.setString("Rabbit Clear", "True");
    w.prefs.setString("Panda Clear", "True");
    open();
    w.frames(2);
    select("Stage 3 DC");
    EXPECT_TRUE(map->stage3Select);
    EXPECT_FALSE(map->stageX);
    map->StageStart();
    EXPECT_TRUE(w.shown("Jump"));
    map->StageJump();
    EXPECT_FALSE(w.shown("Jump"));
    EXPECT_EQ(w.prefs.getString("Elephant Clear"), "True");
    // Still locked right after the call, because StageJump() leaves the lock to the per-frame
    // reading of the keys.
    EXPECT_TRUE(map->locked(4));
    w.frames(1);
    EXPECT_FALSE(map->locked(4));
    EXPECT_FALSE(w.shown("Stage 3 C"));
    w.frames(1);
    EXPECT_TRUE(w.shown("Stage 3 C"));
    EXPECT_TRUE(w.shown("Stage 4 DC"));
    // Started again, the cleared station runs its done block.
    map->StageStart();
    // The cleared state of the selected station picks the block: "Stage 3 Clear" where an
    // uncleared station would get the skip prompt.
    EXPECT_EQ(blocks().back(), "Stage 3 Clear");
}

// The seventh key has no later station to open; it switches station 7 from its DC picture to its C
// picture and makes gameClear() true.
TEST_F(StageMap, AllSevenKeysShowStationSevenCleared) {
    for (const char* k : {"Rabbit Clear", "Panda Clear", "Elephant Clear", "Tiger Clear", "Gorilla Clear",
                          "Seagul Clear", "Alligator Clear"})
        w.prefs.setString(k, "True");
    open();
    w.frames(2);
    EXPECT_TRUE(map->gameClear());
    EXPECT_FALSE(w.shown("Stage 7 DC"));
    for (int n = 1; n <= 7; ++n) EXPECT_TRUE(w.shown("Stage " + std::to_string(n) + " C")) << n;
}

TEST_F(StageMap, SelectingHidesEveryHighlightAndSetsOneFlag) {
    open();
    w.frames(1);
    // Lit by hand although station 2 is not selected, to prove that a selection clears the whole
    // list and not just the previous entry.
    w.find("Select2")->setActive(true);
    // The button ending in C selects its station just as the DC button does.
    select("Stage 6 C");
    EXPECT_FALSE(w.shown("Select2"));
    EXPECT_TRUE(map->stage6Select);
    EXPECT_FALSE(map->stage1Select);
    EXPECT_EQ(w.journal(Event::Sound).back(), "Click");
    // The old selection is dropped before the name is matched, so an unknown name leaves all seven
    // flags false.
    select("Stage 9 DC");  // matches nothing: nothing selected
    for (bool f : {map->stage1Select, map->stage2Select, map->stage3Select, map->stage4Select, map->stage5Select,
                   map->stage6Select, map->stage7Select})
        EXPECT_FALSE(f);
}

// Leaving the map resets the course choice as well as the guide flags, unlike "Back" on the course
// buttons, which keeps the guide flags.
TEST_F(StageMap, BackClearsTheFlagsWithoutAChangeOfScene) {
    open();
    w.frames(1);
    auto& lm = w.play();
    lm.num1 = lm.num2 = lm.num3 = lm.mgNum1 = lm.mgNum2 = lm.mgNum3 = true;
    select("Back");
    // Gives a requested load the chance to happen, and shows that a running map does not set
    // loadSelect again.
    w.frames(1);
    EXPECT_FALSE(lm.loadSelect);
    for (bool f : {lm.num1, lm.num2, lm.num3, lm.mgNum1, lm.mgNum2, lm.mgNum3}) EXPECT_FALSE(f);
    EXPECT_EQ(w.engine->activeScene(), "map");
}

TEST_F(StageMap, LockButtonQrAndReset) {
    open();
    w.frames(1);
    map->LockBtn();
    EXPECT_EQ(w.journal(Event::Sound).back(), "Lock");
    EXPECT_EQ(blocks().back(), "Lock Btn");
    map->QRScene();
    w.frames(1);
    EXPECT_EQ(w.engine->activeScene(), "QRScene");
    w.load("map");
    w.prefs.setString("Rabbit Clear", "True");
    w.prefs.setInt("waring", 1);
    // "map" belongs to the scene left through the QR button, so the part of the reloaded scene is
    // looked up here.
    w.engine->findFirst<StageManager>()->StageReset();
    w.frames(1);
    EXPECT_FALSE(w.prefs.hasKey("Rabbit Clear"));
    EXPECT_FALSE(w.prefs.hasKey("waring"));
    EXPECT_EQ(w.engine->activeScene(), "shell");  // scene index 0
}

TEST_F(StageMap, MissingPlayStateIsLoggedAndTheFirstFrameStops) {
    // Uses open() in place of openCourse(), which leaves out the shell scene and with it the play
    // state.
    w.open({{"map", mapScene()}});
    w.frames(1);
    map = w.engine->findFirst<StageManager>();
    // Station 1 would be preselected with an empty store, so false shows that the first frame
    // ended before that step.
    EXPECT_FALSE(map->stage1Select);
    EXPECT_EQ(w.count(Event::Error, "LoadManager Not Found"), 2u);  // the map and the label each ask
}

// ---------------------------------------------------------------- course label

TEST(CourseLabel, FollowsTheCourseFlagsAndTheLaterStepWins) {
    test::CourseWorld w;
    w.openCourse({{"map", mapScene()}});
    // Two course flags at once, which happens because choosing a course does not clear the one
    // before. Just one label may remain visible.
    w.play().num1 = true;
    w.play().num2 = true;
    w.frames(1);  // the map sets loadSelect before the label runs (it comes first in the scene)
    EXPECT_FALSE(w.shown("L1"));
    EXPECT_FALSE(w.shown("L2"));
    EXPECT_TRUE(w.shown("L3"));
    auto* labels = LoadIndex::Ins();
    ASSERT_NE(labels, nullptr);
    // Starting a station takes the course label away, so the map reaches the label through its
    // accessor.
    w.engine->findFirst<StageManager>()->StageStart();
    EXPECT_FALSE(w.shown("L3"));
}

TEST(CourseLabel, HiddenOutsideTheMapFlowAndPairedAsTabled) {
    test::CourseWorld w;
    // All three labels start visible here, so hiding them is the part's own doing while loadSelect
    // is false.
    w.openCourse({{"label", R"({"objects": [{"name": "Label", "components": [{"type": "LoadIndex",
        "load1Text": "L1", "load2Text": "L2", "load3Text": "L3"}], "children": [{"name": "L1"}, {"name": "L2"},
        {"name": "L3"}]}]})"}});
    w.frames(1);
    EXPECT_FALSE(w.shown("L1") || w.shown("L2") || w.shown("L3"));
    w.play().loadSelect = true;
    w.play().num3 = true;
    // The flags are set before the load because the label picks its text in its first frame; the
    // play state carries them over into the new scene.
    w.load("label");
    w.frames(1);
    EXPECT_TRUE(w.shown("L1"));
    EXPECT_FALSE(w.shown("L2"));
    // No course flag: the labels keep their scene state.
    w.play().num3 = false;
    w.load("label");
    w.frames(1);
    EXPECT_TRUE(w.shown("L1") && w.shown("L2") && w.shown("L3"));
}

// The label loaded first keeps its place. The second removes its whole object, children included,
// and Ins() goes on returning the first.
TEST(CourseLabel, ASecondLabelDestroysItsOwnObject) {
    test::CourseWorld w;
    w.openCourse({{"two", R"({"objects": [
        {"name": "A", "components": [{"type": "LoadIndex", "load1Text": "A1", "load2Text": "A1", "load3Text": "A1"}],
         "children": [{"name": "A1"}]},
        {"name": "B", "components": [{"type": "LoadIndex", "load1Text": "B1", "load2Text": "B1", "load3Text": "B1"}],
         "children": [{"name": "B1"}]}]})"}});
    w.frames(1);
    EXPECT_NE(w.find("A"), nullptr);
    EXPECT_EQ(w.find("B"), nullptr);
    EXPECT_EQ(&LoadIndex::Ins()->object(), w.find("A"));
}

// The lookup is repeated on each call and a miss is not cached, so two calls give two errors.
TEST(CourseLabel, AccessorLogsOnEveryCallWhenNoneIsLoaded) {
    test::CourseWorld w;
    w.openCourse({});
    EXPECT_EQ(LoadIndex::Ins(), nullptr);
    EXPECT_EQ(LoadIndex::Ins(), nullptr);
    EXPECT_EQ(w.count(Event::Error, "LoadIndex Not Found"), 2u);
}

// ---------------------------------------------------------------- course guide

TEST(CourseGuide, PicturesFollowTheGuideFlagsAndTheButtonOpensTheMap) {
    // The flags follow the crossed numbering of the course buttons: mgNum3 shows P1 and mgNum2
    // shows P3. They are read each frame, so a picture appears one frame after its flag is set.
    test::CourseWorld w;
    w.openCourse({{"guide", R"({"objects": [{"name": "G", "components": [{"type": "MoveGuide",
        "guide1": "P1", "guide2": "P2", "guide3": "P3"}]}, {"name": "P1", "active": false},
        {"name": "P2", "active": false}, {"name": "P3", "active": false}]})"},
                  {"04.Stage_AR", R"({"objects": []})"}});
    w.frames(1);
    EXPECT_FALSE(w.shown("P1") || w.shown("P2") || w.shown("P3"));
    w.play().mgNum3 = true;  // set by "Num.1"
    w.frames(1);
    EXPECT_TRUE(w.shown("P1"));
    w.play().mgNum3 = false;
    w.play().mgNum2 = true;  // set by "Num.3"
    w.frames(1);
    EXPECT_TRUE(w.shown("P1"));  // only ever shown
    EXPECT_TRUE(w.shown("P3"));
    EXPECT_FALSE(w.shown("P2"));
    w.play().mgNum1 = true;
    // Clears the three guide flags and requests the map. The flag set just before is cleared
    // without a frame in between.
    w.engine->findFirst<MoveGuide>()->Stage();
    w.frames(1);
    EXPECT_FALSE(w.play().mgNum1 || w.play().mgNum2 || w.play().mgNum3);
    EXPECT_EQ(w.engine->activeScene(), "04.Stage_AR");
}

// ---------------------------------------------------------------- index window

TEST(IndexWindow, ChosenPictureMovesUnderTheParentAndTheLastEntryStays) {
    // Starts with I1 and I4 under "View" and I2 and I3 under "Park". Button 3 parks I1 and brings
    // I3 over, which leaves I3 and I4 in view. The clearing step skips the last list entry, so the
    // order of imageList matters.
    test::CourseWorld w;
    w.openCourse({{"index", R"({"objects": [
        {"name": "W", "components": [{"type": "IndexWindow", "parnet": "View", "window": "Park",
          "imageList": ["I1", "I2", "I3", "I4"], "image1": "I1", "image2": "I2", "image3": "I3", "image4": "I4"}]},
        {"name": "View", "children": [{"name": "I1"}, {"name": "I4"}]},
        {"name": "Park", "active": false, "children": [{"name": "I2"}, {"name": "I3"}]}]})"}});
    w.frames(1);
    auto* win = w.engine->findFirst<IndexWindow>();
    win->Click(w.control("Window Btn 3"));
    EXPECT_EQ(w.journal(Event::Sound).back(), "Paper");
    EXPECT_EQ(w.find("I3")->parent(), w.find("View"));
    EXPECT_EQ(w.find("I1")->parent(), w.find("Park"));
    EXPECT_EQ(w.find("I4")->parent(), w.find("View"));  // the last entry is never moved back
    win->Click(w.control("Window Btn 9"));              // no picture: all but the last parked
    EXPECT_EQ(w.find("I3")->parent(), w.find("Park"));
    EXPECT_EQ(w.find("I4")->parent(), w.find("View"));
}

// ---------------------------------------------------------------- panda mini-games, curtain

TEST(PandaMiniGames, TheThirdOpensAfterTheFirstTwoAndItsClearShowsTheReward) {
    // The parts on "Flags" work together through stored keys and not by calling each other: two
    // keys open the third game, and the key written by Clear_Check() makes the StageController
    // show its first entry.
    test::CourseWorld w;
    w.openCourse({{"panda", R"({"objects": [
        {"name": "Flags", "components": [{"type": "GameClearCheck", "Game3": "Game3"}, {"type": "ClearCheck"},
                                         {"type": "StageController", "stage": ["Reward", "Other"]}]},
        {"name": "Game3", "active": false}, {"name": "Reward", "active": false}, {"name": "Other", "active": false}]})"}});
    w.frames(1);
    w.prefs.setString("Panda_Game1", "True");
    w.frames(1);
    // One of the two keys is not enough, so the third game stays hidden.
    EXPECT_FALSE(w.shown("Game3"));
    w.prefs.setString("Panda_Game2", "True");
    w.frames(1);
    EXPECT_TRUE(w.shown("Game3"));
    EXPECT_FALSE(w.shown("Reward"));
    w.engine->findFirst<ClearCheck>()->Clear_Check();
    EXPECT_EQ(w.prefs.getString("Panda_Game3"), "True");
    // The reward waits for this frame, in which the new key is read.
    w.frames(1);
    EXPECT_TRUE(w.shown("Reward"));
    EXPECT_FALSE(w.shown("Other"));  // only the first element is used
}

TEST(Curtain, HidesWhenTold) {
    test::CourseWorld w;
    w.openCourse({{"c", R"({"objects": [{"name": "C", "components": [{"type": "Curtain", "curtain": "Cover"}]},
        {"name": "Cover"}]})"}});
    // Takes effect within the call, so no frame is needed before the check.
    w.engine->findFirst<Curtain>()->CurtainDisable();
    EXPECT_FALSE(w.shown("Cover"));
}

}  // namespace
}  // namespace zt

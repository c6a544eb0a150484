// Mode select and its connectivity probe, the AR trial and warning, course choice, the
// Mission Mode warning sequence and the network indicator.
#include <gtest/gtest.h>

#include "shell/ar_trial.h"
#include "shell/course_select.h"
#include "shell/mission_warning.h"
#include "shell/mode_select.h"
#include "tests/support/course_world.h"

namespace zt {
namespace {

// Plays small scenes in a simulated world and checks what the player would see: which objects are
// shown, which scene is active, which sounds and blocks were journalled. Handlers are called
// directly with a control, whose name decides what they do. The screens hand over to one another
// through stored keys and the flags of the play state, so a test can stand in for an earlier
// screen by setting those. Time passes only through frames(), at 30 frames a second. A requested
// scene change is therefore checked after one more frame.
constexpr const char* kModeSelect = R"({"objects": [
    {"name": "Net", "components": [{"type": "NetCheck", "internetOnUI": "On", "internetOffUI": "Off",
      "arModeIndex": "ARIndex", "missionModeIndex": "MissionIndex", "waring": "Waring"}]},
    {"name": "On"}, {"name": "Off", "active": false},
    {"name": "ARIndex", "active": false}, {"name": "MissionIndex", "active": false},
    {"name": "Waring", "active": false}]})";

// Has no SetUp, because some tests must change the "probeUrl" setting before the scene opens; they
// call open() themselves when ready.
class ModeSelect : public ::testing::Test {
protected:
    // The three empty scenes are destinations, so that a button's scene change can succeed and be
    // seen in activeScene().
    void open() {
        w.openCourse({{"02.Mode_Select", kModeSelect},
                      {"Mission Mode", R"({"objects": []})"},
                      {"ARTestScene", R"({"objects": []})"},
                      {"03.Course_Select", R"({"objects": []})"}});
        // Points into the loaded scene. After a change of scene the part has to be looked up
        // again, as the AR mode test does.
        net = w.engine->findFirst<NetCheck>();
        ASSERT_NE(net, nullptr);
    }
    // Counts requests to the default address or to the one used by the setting test, so that
    // unrelated requests of the world do not upset the expected numbers.
    size_t probesSent() {
        size_t n = 0;
        for (auto& u : w.http.sent())
            n += u.find("zootrail.example/ping") != std::string::npos || u.find("probe.test") != std::string::npos;
        return n;
    }
    test::CourseWorld w;
    NetCheck* net = nullptr;
};

// No reply is scripted, so the first probe stays open. The gap runs from completion and not from
// sending, which is why ten seconds of waiting still leave a single request.
TEST_F(ModeSelect, AtMostOneProbeIsInFlight) {
    open();
    w.frames(300);  // ten seconds without an answer
    EXPECT_EQ(probesSent(), 1u);
    EXPECT_EQ(w.http.sent().back(), NetCheck::kDefaultProbeUrl);
}

TEST_F(ModeSelect, TheNextProbeStartsAFewSecondsAfterThePreviousCompleted) {
    open();
    w.frames(1);
    // The third argument marks the reply as failed, and that is what brings up the offline panel a
    // frame later.
    w.http.script(HttpMethod::Get, "/ping", true, "");
    w.frames(1);
    EXPECT_TRUE(w.shown("Off"));
    EXPECT_EQ(probesSent(), 1u);
    // Stops one frame short of the gap. With a gap of G seconds the second probe must be missing
    // after G * 30 - 1 frames and present after G * 30, which pins the start to a single frame.
    w.frames(static_cast<int>(NetCheck::kProbeGap * 30) - 1);
    EXPECT_EQ(probesSent(), 1u);
    w.frames(1);
    EXPECT_EQ(probesSent(), 2u);
    // The panel follows the latest completed probe.
    w.http.script(HttpMethod::Get, "/ping", false, "");
    w.frames(1);
    EXPECT_FALSE(w.shown("Off"));
    EXPECT_TRUE(w.shown("On"));  // the online panel is not driven by mode select
}

// The setting is written before open(), so it is in place when the first frame sends the probe.
TEST_F(ModeSelect, TheProbeAddressIsASetting) {
    w.settings.set("probeUrl", "https://probe.test/ping");
    open();
    w.frames(1);
    ASSERT_FALSE(w.http.sent().empty());
    EXPECT_EQ(w.http.sent().back(), "https://probe.test/ping");
}

// Thirty frames pass but the error is counted exactly once, so a bad setting does not fill the
// journal frame by frame.
TEST_F(ModeSelect, AProbeAddressThatIsNoWebAddressIsLoggedAndNotAsked) {
    w.settings.set("probeUrl", "file:///etc/passwd");
    open();
    w.frames(30);
    EXPECT_EQ(probesSent(), 0u);
    EXPECT_EQ(w.count(Event::Error, "setting 'probeUrl' is not an http(s) address: file:///etc/passwd"), 1u);
}

// The failed reply arrives while the part is inactive and must not touch the panel, so "Off" stays
// hidden. Showing the object again sends a new probe within one frame, which makes two in total.
TEST_F(ModeSelect, ProbingStopsWhileHiddenAndResumesWhenShownAgain) {
    open();
    w.frames(1);
    w.find("Net")->setActive(false);
    w.http.script(HttpMethod::Get, "/ping", true, "");
    w.frames(200);
    EXPECT_FALSE(w.shown("Off"));
    w.find("Net")->setActive(true);
    w.frames(1);
    EXPECT_EQ(probesSent(), 2u);
}

// The two flags and the two panels exclude each other: pressing one mode button also undoes what
// the other one did. A name that matches neither leaves the current mode as it is.
TEST_F(ModeSelect, ModeButtonsSwitchTheFlagsAndPanels) {
    open();
    w.frames(1);
    net->Btn(w.control("missionMode Btn"));
    EXPECT_EQ(w.journal(Event::Sound).back(), "Click");
    EXPECT_FALSE(w.play().arMode);
    EXPECT_TRUE(w.play().missionMode);
    EXPECT_TRUE(w.shown("MissionIndex"));
    EXPECT_FALSE(w.shown("ARIndex"));
    net->Btn(w.control("arMode Btn"));
    EXPECT_TRUE(w.play().arMode);
    EXPECT_FALSE(w.play().missionMode);
    EXPECT_TRUE(w.shown("ARIndex"));
    EXPECT_FALSE(w.shown("MissionIndex"));
    net->Btn(w.control("Something"));  // only the click
    EXPECT_TRUE(w.play().arMode);
}

TEST_F(ModeSelect, MissionWarningButtonShowsTheWarningUntilItWasSeen) {
    open();
    w.frames(1);
    net->Btn(w.control("Mission waring Btn"));
    w.frames(1);
    EXPECT_TRUE(w.shown("Waring"));
    // With the key "waring" still unset, the button opens the panel and requests no scene.
    EXPECT_EQ(w.engine->activeScene(), "02.Mode_Select");
    // Stands in for a finished warning sequence, which stores the same key and value on its sixth
    // press.
    w.prefs.setInt("waring", 1);
    net->Btn(w.control("Mission waring Btn"));
    // The panel closes within the call, while the change of scene waits for the next frame.
    EXPECT_FALSE(w.shown("Waring"));
    w.frames(1);
    EXPECT_EQ(w.engine->activeScene(), "Mission Mode");
}

// The key "waring" is not set here, so this button reaches Mission Mode without having the warning
// seen first.
TEST_F(ModeSelect, PlayLoadsMissionMode) {
    open();
    net->Btn(w.control("Play"));
    w.frames(1);
    EXPECT_EQ(w.engine->activeScene(), "Mission Mode");
}

TEST_F(ModeSelect, ArModeGoesThroughTheTrialUntilItIsDone) {
    open();
    net->ARMode();
    w.frames(1);
    EXPECT_EQ(w.engine->activeScene(), "ARTestScene");
    // The same text that ARTest::Save() stores. Anything that marks the trial as done has to use
    // this key and spelling, or the player is sent back to the trial.
    w.prefs.setString("ARTest", "True");
    w.load("02.Mode_Select");
    // The scene was loaded anew, so "net" belongs to the old one and a fresh lookup is needed.
    w.engine->findFirst<NetCheck>()->ARMode();
    w.frames(1);
    EXPECT_EQ(w.engine->activeScene(), "03.Course_Select");
}

TEST_F(ModeSelect, CurTimeLogsTheLocalTimeTwice) {
    open();
    // Opening the scene may log lines of its own, so the two new ones are found by their offset
    // from this count.
    size_t before = w.journal(Event::Log).size();
    net->CurTime();
    auto logs = w.journal(Event::Log);
    ASSERT_EQ(logs.size(), before + 2);
    EXPECT_EQ(logs[before], logs[before + 1]);
    EXPECT_EQ(logs[before].size(), 19u);  // YYYY-MM-DD HH:MM:SS
}

// ---------------------------------------------------------------- AR trial and warning

TEST(ArTrial, ShowsTheWarningUntilSaveCloseAndRecordsTheTrial) {
    test::CourseWorld w;
    // "Warn" starts inactive, so its being visible after one frame is the work of ARTest on the
    // other object.
    const char* trial = R"({"objects": [{"name": "T", "components": [{"type": "ARTest", "arWaring": "Warn"}]},
        {"name": "Warn", "active": false, "components": [{"type": "ARWaring"}]}]})";
    w.openCourse({{"trial", trial}});
    w.frames(1);
    EXPECT_TRUE(w.shown("Warn"));
    auto* panel = w.engine->findFirst<ARWaring>();
    // "Close" hides the panel for now and stores nothing, so the reload below brings the warning
    // back.
    panel->Click(w.control("Close"));
    EXPECT_FALSE(w.shown("Warn"));
    EXPECT_FALSE(w.prefs.hasKey("ARWaring"));
    w.load("trial");
    w.frames(1);
    EXPECT_TRUE(w.shown("Warn"));
    w.engine->findFirst<ARWaring>()->Click(w.control("Nothing"));
    EXPECT_TRUE(w.shown("Warn"));
    // "SaveClose" hides the panel and stores 1 under "ARWaring"; after the next load that value
    // keeps the warning hidden.
    w.engine->findFirst<ARWaring>()->Click(w.control("SaveClose"));
    EXPECT_FALSE(w.shown("Warn"));
    EXPECT_EQ(w.prefs.getInt("ARWaring"), 1);
    w.load("trial");
    w.frames(1);
    EXPECT_FALSE(w.shown("Warn"));
    // Finishing the trial is a separate record from having dismissed the warning: a string under
    // "ARTest", which mode select reads.
    w.engine->findFirst<ARTest>()->Save();
    EXPECT_EQ(w.prefs.getString("ARTest"), "True");
}

// ---------------------------------------------------------------- course choice

class CourseChoice : public ::testing::Test {
protected:
    // The block "ToNextScene" has no steps, so starting it leaves a journal entry and the fixture
    // stays in its scene.
    void SetUp() override {
        w.openCourse({{"course", R"({"objects": [
            {"name": "B", "components": [{"type": "BtnManager", "flowchart": "F"}]},
            {"name": "F", "components": [{"type": "Flowchart", "blocks": [{"name": "ToNextScene", "steps": []}]}]}]})"}});
        w.frames(1);
        b = w.engine->findFirst<BtnManager>();
    }
    test::CourseWorld w;
    BtnManager* b = nullptr;
};

// Button numbers and flag numbers differ: "Num.1" sets num3, "Num.2" sets num1 and "Num.3" sets
// num2, each with the mgNum flag of the same number. Choosing a course does not clear an earlier
// choice; "Back" does that for the num flags.
TEST_F(CourseChoice, CourseButtonsSetTheTabledFlagsAndMoveOn) {
    auto& lm = w.play();
    b->ButtonClick(w.control("Num.1"));
    EXPECT_TRUE(lm.num3 && lm.mgNum3);
    EXPECT_FALSE(lm.num1 || lm.num2 || lm.mgNum1 || lm.mgNum2);
    EXPECT_EQ(w.journal(Event::BlockStarted).back(), "ToNextScene");
    b->ButtonClick(w.control("Back"));
    EXPECT_FALSE(lm.num1 || lm.num2 || lm.num3);
    EXPECT_TRUE(lm.mgNum3);  // the course-guide flags stay
    b->ButtonClick(w.control("Num.2"));
    EXPECT_TRUE(lm.num1);
    EXPECT_FALSE(lm.num3);
    EXPECT_TRUE(lm.mgNum3 && lm.mgNum1);
    b->ButtonClick(w.control("Num.3"));
    EXPECT_TRUE(lm.num2 && lm.mgNum2 && lm.num1);  // nothing else is cleared
}

TEST_F(CourseChoice, OutsideArModeOnlyTheClickAndBackAct) {
    auto& lm = w.play();
    // Set after the fixture's first frame, because the play state turns arMode on in that frame
    // and would overwrite an earlier value.
    lm.arMode = false;
    lm.num2 = true;
    // Compared at the end, which shows that neither "Num.1" nor "Back" started a block outside AR
    // mode.
    size_t blocks = w.journal(Event::BlockStarted).size();
    b->ButtonClick(w.control("Num.1"));
    EXPECT_FALSE(lm.num3);
    EXPECT_EQ(w.journal(Event::Sound).back(), "Click");
    b->ButtonClick(w.control("Back"));
    EXPECT_FALSE(lm.num2);
    EXPECT_EQ(w.journal(Event::BlockStarted).size(), blocks);
}

// ---------------------------------------------------------------- Mission Mode warning

class MissionWarning : public ::testing::Test {
protected:
    // "Panel" carries the Waring part itself and starts inactive, so the intro cannot begin before
    // a test shows it. The two blocks have no steps and serve as journal marks.
    void SetUp() override {
        w.openCourse({{"warn", R"({"objects": [
            {"name": "F", "components": [{"type": "Flowchart", "blocks": [
                {"name": "waringText1", "steps": []}, {"name": "waringText2", "steps": []}]}]},
            {"name": "Panel", "active": false, "components": [{"type": "Waring", "flow": "F", "effect": "Effect",
              "boobi1": "B1", "boobi2": "B2", "text": "Text", "button": "Next", "waring": "Panel",
              "say": ["S1", "S2"], "guide": ["G1", "G2", "G3", "G4"]}], "children": [
                {"name": "Effect", "active": false}, {"name": "B1", "active": false}, {"name": "B2", "active": false},
                {"name": "Text", "active": false}, {"name": "Next", "active": false}, {"name": "S1"}, {"name": "S2"},
                {"name": "G1", "active": false}, {"name": "G2", "active": false}, {"name": "G3", "active": false},
                {"name": "G4", "active": false}]}]})"},
                      {"Mission Mode", R"({"objects": []})"}});
        w.frames(1);
    }
    test::CourseWorld w;
};

// Checks both sides of each delay, counted from showing the panel. The effect appears at frame 15
// (0.5 s), the first picture at frame 21 (0.7 s), and the text and button at frame 66 (2.2 s),
// after 15 + 6 + 44 = 65 frames without them.
TEST_F(MissionWarning, TheIntroRunsWheneverThePanelIsShown) {
    w.find("Panel")->setActive(true);
    w.frames(14);  // 0.47 s
    EXPECT_FALSE(w.shown("Panel/Effect"));
    w.frames(1);  // 0.5 s
    EXPECT_TRUE(w.shown("Panel/Effect"));
    EXPECT_FALSE(w.shown("Panel/B1"));
    w.frames(6);  // 0.7 s
    EXPECT_TRUE(w.shown("Panel/B1"));
    w.frames(44);
    EXPECT_FALSE(w.shown("Panel/Next"));
    w.frames(1);  // 2.2 s
    EXPECT_TRUE(w.shown("Panel/Text"));
    EXPECT_TRUE(w.shown("Panel/Next"));
    EXPECT_EQ(w.journal(Event::BlockStarted).back(), "waringText1");
}

// No frames run between the presses, so the timed intro does not mix with them. Press 1 swaps the
// first page for the second, press 2 opens the guide, presses 3 to 5 turn its pages, and press 6
// stores the key, hides the panel and requests Mission Mode.
TEST_F(MissionWarning, SixPressesEndInMissionModeAndMoreDoNothing) {
    w.find("Panel")->setActive(true);
    auto* seq = w.engine->findFirst<Waring>();
    seq->NextWaring();
    EXPECT_FALSE(w.shown("Panel/S1") || w.shown("Panel/B1"));
    EXPECT_TRUE(w.shown("Panel/B2"));
    EXPECT_EQ(w.journal(Event::BlockStarted).back(), "waringText2");
    seq->NextWaring();
    EXPECT_FALSE(w.shown("Panel/S2") || w.shown("Panel/Text"));
    EXPECT_TRUE(w.shown("Panel/G1"));
    for (int page = 2; page <= 4; ++page) {
        seq->NextWaring();
        EXPECT_FALSE(w.shown("Panel/G" + std::to_string(page - 1)));
        EXPECT_TRUE(w.shown("Panel/G" + std::to_string(page)));
    }
    // The key is still missing on the last page, so a player who leaves before the final press
    // gets the warning again.
    EXPECT_FALSE(w.prefs.hasKey("waring"));
    seq->NextWaring();
    EXPECT_EQ(w.prefs.getInt("waring"), 1);
    EXPECT_FALSE(w.shown("Panel"));
    // Hiding the panel does not destroy the part, so it can still be called. That ends with the
    // next frame, which replaces the scene.
    seq->NextWaring();  // 6 or more: nothing, the count still grows
    EXPECT_EQ(seq->num, 7);
    w.frames(1);
    EXPECT_EQ(w.engine->activeScene(), "Mission Mode");
}

// ---------------------------------------------------------------- network indicator

TEST(NetworkIndicator, CarrierDataShowsTheOfflinePanelAndNothingIsReversed) {
    test::CourseWorld w;
    w.openCourse({{"net", R"({"objects": [{"name": "I", "components": [{"type": "Internet", "internetOnUI": "On",
        "internetOffUI": "Off"}]}, {"name": "On"}, {"name": "Off", "active": false}]})"}});
    // "On" is active in the scene, so the first frame is what hides it.
    w.frames(1);
    EXPECT_FALSE(w.shown("On"));
    EXPECT_FALSE(w.shown("Off"));
    w.network.reach = Reachability::ViaCarrier;
    w.frames(1);
    EXPECT_TRUE(w.shown("Off"));
    w.network.reach = Reachability::ViaLocalArea;
    w.frames(1);
    // A local network does not take the offline panel down again once carrier data has shown it.
    EXPECT_TRUE(w.shown("Off"));
    // Shown by hand, to prove that losing the connection does not hide the online panel either.
    w.find("On")->setActive(true);
    w.network.reach = Reachability::NotReachable;
    w.frames(1);
    EXPECT_TRUE(w.shown("On"));
}

}  // namespace
}  // namespace zt

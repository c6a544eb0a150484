// The explorer's checks, each shown on a small fixture or a short walk through the real content,
// and the explorer itself: seeded and deterministic, known faults tolerated, violations shrunk.
#include <gtest/gtest.h>

#include <sstream>

#include "hosts/headless/explorer.h"
#include "hosts/headless/explorer_solver.h"
#include "hosts/headless/scenario.h"
#include "hosts/headless/scenario_words.h"
#include "hosts/headless/sqlite_prefs.h"
#include "platform/content/library.h"
#include "platform/services/settings.h"
#include "shell/game_classes.h"

namespace zt {
namespace {

struct Fixture {
    ClassRegistry classes;
    Settings settings;
    std::unique_ptr<ContentLibrary> content;
    Fixture() { registerGameClasses(classes); }
    // The game's own content.
    void shipped() {
        auto opened = ContentLibrary::open(ZT_CONTENT_DIR);
        ASSERT_TRUE(opened) << opened.error();
        content = std::move(*opened);
    }
    // Inline scenes, each with its canvas's children given (the first is the title).
    void scenes(const std::vector<std::pair<std::string, std::string>>& canvases, const std::string& roots = "") {
        std::vector<SceneEntry> list;
        list.reserve(canvases.size());
        for (auto& [name, children] : canvases)
            list.push_back({name, name + ".json",
                            nlohmann::json::parse(R"({"objects": [{"name": "Canvas",
                "position": [360, 640], "size": [720, 1280], "children": [)" +
                                                  children + "]}" + (list.empty() ? roots : "") + "]}")});
        content = ContentLibrary::fromScenes(std::move(list));
    }
    // One inline scene "s".
    void scene(const std::string& children) { scenes({{"s", children}}); }
    int check(const std::string& script, std::string& out) {
        std::ostringstream o;
        int rc = checkScenario(classes, *content, settings, script, "t.scenario", o);
        out = o.str();
        return rc;
    }
};

// Buttons that write a clear key, take it away, and empty the store as the title's reset does.
const char* kClearButtons = R"(
    {"name": "Win", "position": [0, 300], "size": [200, 100], "components": [{"type": "Image"},
        {"type": "Button", "onClick": [{"pref": "Zebra Clear", "string": "True"}]}]},
    {"name": "Forget", "position": [0, 0], "size": [200, 100], "components": [{"type": "Image"},
        {"type": "Button", "onClick": [{"pref": "Zebra Clear", "string": "False"}]}]},
    {"name": "Reset", "position": [0, -300], "size": [200, 100], "components": [{"type": "Image"},
        {"type": "Button", "onClick": [{"call": "Title.StageReset"}]}]},
    {"name": "T", "components": [{"type": "Title", "startButton": "Canvas/Win"}, {"type": "SoundManager"}]})";

struct CheckCase {
    const char* script;
    int rc;
    const char* says;  // in the output
};

class ExplorerChecks : public ::testing::TestWithParam<CheckCase> {};

TEST_P(ExplorerChecks, OnAFixture) {
    Fixture f;
    f.scene(kClearButtons);
    std::string out;
    EXPECT_EQ(f.check(GetParam().script, out), GetParam().rc) << out;
    EXPECT_NE(out.find(GetParam().says), std::string::npos) << out;
}

INSTANTIATE_TEST_SUITE_P(
    Table, ExplorerChecks,
    ::testing::Values(
        // A clear once "True" stays.
        CheckCase{"start\ntap Canvas/Win\ntap Canvas/Forget\n", 1, "t.scenario:3: violation: lost clear: Zebra Clear"},
        // ... unless the player empties the store.
        CheckCase{"start\ntap Canvas/Win\ntap Canvas/Reset\nframes 2\n", 0, "no violation"},
        // Something to touch is there within the time allowed; after it, nothing is.
        CheckCase{"start\ntap Canvas/Win\nwait 40\n", 0, "no violation"},
        CheckCase{"start\ncall Title.StageReset\nframes 1\n", 0, "no violation"},
        // A line that cannot run is reported with its line.
        CheckCase{"start\ntap Canvas/Nothing\n", 1, "t.scenario:2: no object named 'Canvas/Nothing'"}));

TEST(ExplorerChecks, ASceneWithNothingToTouch) {
    Fixture f;
    f.scene(R"({"name": "Picture", "size": [720, 1280], "components": [{"type": "Image"}]},
               {"name": "Under", "size": [200, 100], "components": [{"type": "Image"}, {"type": "Button"}]})");
    std::string out;
    // Drawn after the picture, the button is reachable; drawn before, it is covered.
    EXPECT_EQ(f.check("start\nwait 40\n", out), 0) << out;
    f.scene(R"({"name": "Under", "size": [200, 100], "components": [{"type": "Image"}, {"type": "Button"}]},
               {"name": "Picture", "size": [720, 1280], "components": [{"type": "Image"}]})");
    EXPECT_EQ(f.check("start\nframes 1\nwait 29\n", out), 0) << out;
    EXPECT_EQ(f.check("start\nframes 1\nwait 31\n", out), 1) << out;
    EXPECT_NE(out.find("violation: nothing to touch: s"), std::string::npos) << out;
}

TEST(ExplorerChecks, AnErrorLogged) {
    Fixture f;
    f.scene(R"({"name": "Go", "size": [200, 100], "components": [{"type": "Image"},
                  {"type": "Button", "onClick": [{"call": "Title.StageReset"}]}]})");
    std::string out;
    EXPECT_EQ(f.check("start\ntap Canvas/Go\n", out), 1) << out;
    EXPECT_NE(out.find("violation: error: Title.StageReset: no live Title to call"), std::string::npos) << out;
}

// Mission 2 of the real content up to its result panel (the seed draws it), as a player.
const char* kMissionToResult = R"(prefs set waring int 1
start
wait 2
tap Canvas/Start
tap "missionMode Btn"
tap "Mission waring Btn"
seed 7
frames 1
tap Canvas/GPS/PlayBtn
scan Mission2
frames 1
tap "Canvas/Mission 2/Spots/Spot1/Answer1"
tap "Canvas/Mission 2/Spots/Spot3/Answer2"
tap "Canvas/Mission 2/Spots/Spot5/Answer3"
tap "Canvas/Mission 2/Spots/Spot7/Answer5"
wait 4
tap Canvas/Quiz2/Answer
wait 1.5
)";

TEST(ExplorerChecks, AFinishedMissionBackInPlay) {
    Fixture f;
    f.shipped();
    std::string out;
    // Finished through its panels: nothing to say.
    EXPECT_EQ(f.check(std::string(kMissionToResult) + "tap Canvas/Result/Next\ntap Canvas/TopBar/Back\n"
                                                      "tap \"missionMode Btn\"\ntap \"Mission waring Btn\"\n",
                      out),
              0)
        << out;
    // The store says it is in progress after its result, and the player comes back.
    EXPECT_EQ(f.check(std::string(kMissionToResult) + "prefs set \"Mission 2 Start\" int 1\nkill\nwait 2\n"
                                                      "tap Canvas/Start\ntap \"missionMode Btn\"\n"
                                                      "tap \"Mission waring Btn\"\n",
                      out),
              1)
        << out;
    EXPECT_NE(out.find("violation: mission counted again: 2"), std::string::npos) << out;
    // The player empties the store on the title (no station cleared), and the same mission is
    // drawn afresh: played again, not counted again.
    EXPECT_EQ(f.check(std::string(kMissionToResult) + R"(tap Canvas/Result/Next
tap Canvas/TopBar/Back
tap Canvas/Back
tap Canvas/Reset
tap Canvas/ResetConfirm/Yes
wait 3
tap Canvas/Start
tap "missionMode Btn"
tap "Mission waring Btn"
wait 3
tap Canvas/Waring/Next
tap Canvas/Waring/Next
tap Canvas/Waring/Next
tap Canvas/Waring/Next
tap Canvas/Waring/Next
tap Canvas/Waring/Guide4/Play
seed 7
frames 1
expect pref "Mission 2 Start" 1
)",
                      out),
              0)
        << out;
}

// A panel over a button; its own button either closes it or only writes a line.
std::string panelOver(const char* closeAction) {
    return std::string(
               R"({"name": "Under", "position": [0, -300], "size": [200, 100], "components": [{"type": "Image"}, {"type": "Button"}]},
        {"name": "Panel", "size": [720, 1280], "components": [{"type": "Image"}], "children": [
            {"name": "Note", "position": [0, 300], "size": [400, 80], "components": [{"type": "Text"}]},
            {"name": "Close", "size": [200, 100], "components": [{"type": "Image"},
                {"type": "Button", "onClick": [)") +
           closeAction + R"(]}]}]},
        {"name": "Leave", "position": [0, 560], "size": [100, 80], "components": [{"type": "Image"},
            {"type": "Button", "onClick": [{"load": "t"}]}]})";
}

TEST(ExplorerChecks, APanelItsOwnButtonCannotClose) {
    Fixture f;
    std::string out;
    // (Outside the title: a menu's panels may cover its choices. The way out is known to leave.)
    const std::string known = "#= leaves \"s\" \"Canvas/Leave\"\n";
    f.scenes({{"t", ""}, {"s", panelOver(R"({"text": "Canvas/Panel/Note", "value": "곧 닫혀요"})")}});
    EXPECT_EQ(f.check(known + "start s\ntap Canvas/Panel/Close\nframes 1\nwait 29\n", out), 0) << out;
    EXPECT_EQ(f.check(known + "start s\ntap Canvas/Panel/Close\nframes 1\nwait 31\n", out), 1) << out;
    EXPECT_NE(out.find("violation: covered for good: s by Canvas/Panel"), std::string::npos) << out;
    f.scenes({{"t", ""}, {"s", panelOver(R"({"hide": "Canvas/Panel"})")}});
    EXPECT_EQ(f.check(known + "start s\ntap Canvas/Panel/Close\nframes 1\nwait 31\n", out), 0) << out;
}

// A curtain over the scene's controls, as the AR trial's: pressed, it starts a block that hides
// it after a line (or, broken, does nothing). A press refused while that block still ran says
// nothing about a later moment: covered is judged on what was pressed while it held.
TEST(ExplorerChecks, ACurtainIsJudgedOnWhatWasPressedWhileItCovered) {
    struct Case {
        const char* onClick;
        const char* script;
        int rc;
    };
    const std::string known = "#= leaves \"s\" \"Canvas/Leave\"\n";
    const char* opens = R"({"block": "Intro"})";
    for (const Case& c : {
             // Learned in another visit (a second press while the block ran): not judged on it.
             Case{opens, "#= nothing \"s\" \"Canvas/Curtain\"\nstart s\nframes 1\nwait 40\n", 0},
             Case{opens, "start s\ntap Canvas/Curtain\ntap Canvas/Curtain\nframes 1\nwait 40\n", 0},
             // A curtain that does nothing when pressed covers for good.
             Case{"", "start s\ntap Canvas/Curtain\nframes 1\nwait 31\n", 1},
             Case{"", "start s\ntap Canvas/Curtain\nframes 1\nwait 29\n", 0},
         }) {
        Fixture f;
        f.scenes({{"t", ""},
                  {"s", std::string(R"(
            {"name": "Under", "position": [0, -300], "size": [200, 100], "components": [{"type": "Image"}, {"type": "Button"}]},
            {"name": "Curtain", "size": [720, 1280], "components": [{"type": "Image"}, {"type": "Button", "onClick": [)") +
                            c.onClick + R"(]}]},
            {"name": "Leave", "position": [0, 560], "size": [100, 80], "components": [{"type": "Image"},
                {"type": "Button", "onClick": [{"load": "t"}]}]},
            {"name": "Flow", "components": [{"type": "Flowchart", "blocks": [{"name": "Intro", "steps": [
                {"wait": 3}, {"hide": "Canvas/Curtain"}]}]}]})"}});
        std::string out;
        EXPECT_EQ(f.check(known + c.script, out), c.rc) << c.script << out;
        if (c.rc) {
            EXPECT_NE(out.find("violation: covered for good: s by Canvas/Curtain"), std::string::npos) << out;
        }
    }
}

// A world object is a way on like a control: touched and found to do nothing it no longer
// excuses a panel that covers the scene's controls.
TEST(ExplorerChecks, AWorldObjectTouchedInVainExcusesNoCover) {
    Fixture f;
    f.scenes({{"t", ""}, {"s", panelOver(R"({"text": "Canvas/Panel/Note", "value": "곧 닫혀요"})") + R"(,
        {"name": "Stone", "position": [0, -500], "size": [80, 80], "components": [{"type": "Image"},
            {"type": "Collider2D", "size": [80, 80]}]})"}});
    std::string out;
    const std::string in = "#= leaves \"s\" \"Canvas/Leave\"\nstart s\ntap Canvas/Panel/Close\n";
    EXPECT_EQ(f.check(in + "frames 1\nwait 31\n", out), 0) << out;  // the stone, untried, may be the way
    EXPECT_EQ(f.check(in + "touch Canvas/Stone\ntap Canvas/Panel/Close\nframes 1\nwait 31\n", out), 1) << out;
    EXPECT_NE(out.find("violation: covered for good: s by Canvas/Panel"), std::string::npos) << out;
}

// Mission 4 of the real content: the falling buttons are world objects, caught by touching.
// Not yet touched, they are a way on, however long the player waits.
TEST(ExplorerChecks, FallingButtonsNotYetTouchedAreAWayOn) {
    Fixture f;
    f.shipped();
    std::string out;
    EXPECT_EQ(f.check(R"(#= leaves "Mission Mode" "Canvas/TopBar/Back"
prefs set waring int 1
prefs set "Mission 4" int 1
prefs set "Mission 4 Start" int 1
start
wait 2
tap Canvas/Start
tap "missionMode Btn"
tap "Mission waring Btn"
frames 1
tap Canvas/GPS/PlayBtn
scan Mission4
frames 1
tap Canvas/Dialogue
frames 1
wait 31
)",
                      out),
              0)
        << out;
}

// Mission 5 of the real content under way: its scan button shows only while the player walks,
// and hides at the stop signal and the freeze. A player waiting between the explorer's lines may
// press it in a walk the lines do not end in; that is a way on (as the explorer found it, seed 21).
TEST(ExplorerChecks, AWayOnShownOnlyBetweenLinesCounts) {
    Fixture f;
    f.shipped();
    std::string script = R"(#= leaves "Mission Mode" "Canvas/TopBar/Back"
seed 1653
prefs set "Mission 5" int 1
prefs set "Mission 5 Start" int 1
prefs set "waring" int 1
start
wait 2
tap "Canvas/Start"
tap "Canvas/missionMode Btn"
tap "Canvas/MissionIndex/Mission waring Btn"
tap "Canvas/GPS/PlayBtn"
scan "Mission5" queued
scan "Mission5" queued
scan "gorilla1" queued
frames 1
tap "Canvas/Mission 5/ScanBtn"
scan "M5Play" queued
tap "QRScanner/Close"
tap "Canvas/Mission 5/ScanBtn"
tap "QRScanner/Reset"
tap "Canvas/Mission 5/ScanBtn"
tap "QRScanner/Close"
)";
    // The waits as the explorer waited (its stuck-mode waits and walks' pauses).
    for (const char* w :
         {"wait 0.5", "wait 8",   "wait 0.5", "wait 0.5", "wait 3",   "frames 1", "wait 0.5", "frames 4", "wait 0.5",
          "wait 3",   "wait 3",   "wait 0.5", "wait 0.5", "wait 1",   "wait 0.5", "wait 0.5", "wait 3",   "wait 3",
          "wait 0.2", "frames 3", "frames 5", "wait 0.5", "wait 2.5", "wait 1",   "frames 4", "wait 2.5", "wait 3",
          "wait 3",   "wait 3",   "wait 3",   "wait 0.5", "wait 1",   "wait 0.5", "wait 0.5", "wait 0.5", "wait 0.5",
          "wait 0.5", "wait 3",   "wait 3",   "wait 0.5", "wait 3",   "wait 3",   "wait 3",   "wait 3",   "wait 0.5",
          "wait 3",   "wait 0.5", "wait 3",   "wait 3"})
        script += std::string(w) + "\n";
    std::string out;
    EXPECT_EQ(f.check(script, out), 0) << out;
}

// A title with the sound player, and a scene whose buttons play its music and leave.
const char* kTitleWithMusic = R"(, {"name": "Sound", "components": [{"type": "SoundManager"}], "children": [
    {"name": "Music", "components": [{"type": "AudioSource", "clip": "Sound/Music", "loop": true}]},
    {"name": "Beep", "components": [{"type": "AudioSource", "clip": "Sound/Beep"}]}]})";

TEST(ExplorerChecks, ALoopingSoundOutlivesItsScene) {
    Fixture f;
    f.scenes({{"t", R"({"name": "Go", "size": [200, 100], "components": [{"type": "Image"},
                          {"type": "Button", "onClick": [{"load": "s"}]}]})"},
              {"s", R"({"name": "Music", "position": [0, 300], "size": [200, 100], "components": [{"type": "Image"},
                          {"type": "Button", "onClick": [{"call": "SoundManager.Play", "arg": "Music"}]}]},
                       {"name": "Beep", "position": [0, 0], "size": [200, 100], "components": [{"type": "Image"},
                          {"type": "Button", "onClick": [{"call": "SoundManager.Play", "arg": "Beep"}]}]},
                       {"name": "Hush", "position": [0, -150], "size": [200, 100], "components": [{"type": "Image"},
                          {"type": "Button", "onClick": [{"call": "SoundManager.Stop", "arg": "Music"}]}]},
                       {"name": "Leave", "position": [0, -300], "size": [200, 100], "components": [{"type": "Image"},
                          {"type": "Button", "onClick": [{"load": "t"}]}]})"}},
             kTitleWithMusic);
    std::string out;
    const std::string in = "start\nframes 1\ntap Canvas/Go\nframes 1\n";
    EXPECT_EQ(f.check(in + "tap Canvas/Music\ntap Canvas/Leave\nframes 1\n", out), 1) << out;
    EXPECT_NE(out.find("violation: sound outlives its scene: Sound/Music"), std::string::npos) << out;
    EXPECT_EQ(f.check(in + "tap Canvas/Music\ntap Canvas/Hush\ntap Canvas/Leave\nframes 1\n", out), 0) << out;
    EXPECT_EQ(f.check(in + "tap Canvas/Beep\ntap Canvas/Leave\nframes 1\n", out), 0) << out;
}

// A scene left only through a door that a button opens: held unless the door is a few taps away.
TEST(Explorer, HeldOnlyWhenNoHubIsAFewTapsAway) {
    for (bool door : {true, false}) {
        Fixture f;
        f.scenes(
            {{"t", R"({"name": "Go", "size": [200, 100], "components": [{"type": "Image"},
                              {"type": "Button", "onClick": [{"load": "s"}]}]})"},
             {"s", std::string(
                       R"({"name": "Open", "position": [0, 300], "size": [200, 100], "components": [{"type": "Image"},
                              {"type": "Button", "onClick": [{"show": "Canvas/Door"}, {"text": "Canvas/Note", "value": "a"}]}]},
                           {"name": "Note", "position": [0, 500], "size": [400, 80], "components": [{"type": "Text"}]},
                           {"name": "Door", "active": false, "size": [200, 100], "components": [{"type": "Image"},
                              {"type": "Button", "onClick": [{"hide": "Canvas/Door"}, )") +
                       (door ? R"({"load": "t"})" : R"({"text": "Canvas/Note", "value": "b"})") + "]}]}"}});
        ExploreOptions o;
        o.seed = 4, o.steps = 3000, o.shrink = false;
        std::ostringstream out;
        explore(f.classes, *f.content, f.settings, o, out);
        EXPECT_EQ(out.str().find("== violation: no way out: s") != std::string::npos, !door) << out.str();
    }
}

// The panda's sliding puzzle played as the explorer plays it: a move along a shortest way at a
// time, and, once every tile stands home, waiting while they glide there, until the board sees
// itself whole and its game is counted. (Touching on, or giving up, at that moment leaves the
// game uncounted: the board is whole only once its tiles have arrived.)
TEST(Explorer, SolvesTheSlidingPuzzleUntilItsGameCounts) {
    Fixture f;
    f.shipped();
    std::ostringstream sink;
    ScenarioSession s(f.classes, *f.content, f.settings, sink);
    auto run = [&](const std::string& line) { ASSERT_TRUE(s.run(line).ok()) << line; };
    for (const char* line : {"prefs set \"Rabbit Clear\" string True", "start Stage_Panda", "frames 2"}) run(line);
    // Three quarter turns bring any piece of the picture puzzle upright.
    for (int piece = 1; piece <= 16; ++piece)
        for (int turn = 0; turn < 3; ++turn) run("tap " + scenarioQuoted("Canvas/Puzzle/Pieces/" + std::to_string(piece)));
    run("wait 15");  // the picture's line, the board scrambled, its pass button shown
    int moves = 0, waits = 0;
    for (int i = 0; i < 400; ++i) {
        auto move = slidingPuzzleMove(*s.engine());
        if (!move) break;
        if (move->empty())
            ++waits;
        else
            ++moves, run("touch " + scenarioQuoted(*move));
        run("frames 8");
    }
    EXPECT_GT(moves, 0);
    EXPECT_GT(waits, 0);
    EXPECT_FALSE(slidingPuzzleMove(*s.engine()));
    run("frames 1");
    EXPECT_EQ(s.prefs()->getString("Panda_Game2"), "True");
}

TEST(Explorer, IsSeededAndDeterministic) {
    Fixture f;
    f.shipped();
    auto run = [&](uint64_t seed, ExploreFigures& fig) {
        ExploreOptions o;
        o.seed = seed, o.steps = 400, o.shrink = false;
        o.known = {"dead end:", "unsaved clear:", "mission counted again:"};
        std::ostringstream out;
        explore(f.classes, *f.content, f.settings, o, out, &fig);
        std::string s = out.str();
        return s.substr(0, s.find(" in "));  // the wall time differs
    };
    ExploreFigures a, b, c;
    std::string first = run(5, a);
    EXPECT_EQ(run(5, b), first);
    EXPECT_EQ(a.steps, 400);
    EXPECT_EQ(a.states, b.states);
    EXPECT_EQ(a.kills, b.kills);
    EXPECT_GT(a.scenes, 1u);
    run(6, c);
    EXPECT_NE(c.gameSeconds, a.gameSeconds);
}

TEST(Explorer, ToleratesKnownFaultsAndShrinksTheRest) {
    Fixture f;
    f.scene(R"({"name": "Under", "size": [200, 100], "components": [{"type": "Image"}, {"type": "Button"}]},
               {"name": "Picture", "size": [720, 1280], "components": [{"type": "Image"}]})");
    ExploreOptions o;
    o.seed = 2, o.steps = 300;
    std::ostringstream out;
    EXPECT_EQ(explore(f.classes, *f.content, f.settings, o, out), 1);
    std::string s = out.str();
    ASSERT_NE(s.find("== violation: nothing to touch: s"), std::string::npos) << s;
    // The minimal scenario: the start, then waits that add up to the time allowed.
    std::string sc = s.substr(s.find("-- minimal scenario"));
    sc = sc.substr(0, sc.find("\n--\n") + 1);
    EXPECT_NE(sc.find("\nstart\n"), std::string::npos) << sc;
    EXPECT_EQ(sc.find("kill"), std::string::npos) << sc;
    EXPECT_EQ(sc.find("heading"), std::string::npos) << sc;
    std::string replay = sc.substr(sc.find('\n') + 1);
    std::string checked;
    Fixture g;
    g.scene(R"({"name": "Under", "size": [200, 100], "components": [{"type": "Image"}, {"type": "Button"}]},
               {"name": "Picture", "size": [720, 1280], "components": [{"type": "Image"}]})");
    EXPECT_EQ(g.check(replay, checked), 1) << checked;

    o.known = readKnownFaults("# being mended\n\n  nothing to touch:  \n");
    ASSERT_EQ(o.known, std::vector<std::string>{"nothing to touch:"});
    std::ostringstream again;
    EXPECT_EQ(explore(f.classes, *f.content, f.settings, o, again), 0) << again.str();
    EXPECT_NE(again.str().find("== known fault: nothing to touch: s"), std::string::npos);
}

}  // namespace
}  // namespace zt

// The station stages: the sixteen-piece puzzle, the card viewer, the open button, the AR warning
// choices, the station music and the cleared view, for every member of the family.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "platform/engine/parts.h"
#include "platform/ui/controls.h"
#include "stages/station_stage.h"
#include "tests/support/world.h"

namespace zt {
namespace {

// What differs between the stage classes: the field the cleared picture is wired to, the sound
// played as music, the preference key that marks the station cleared, and whether the stage has a
// gate to open.
struct Member {
    const char* cls;
    const char* pictureField;
    const char* music;
    const char* clearKey;
    bool open;
};

// The spellings are data and must match exactly, odd ones included: "Gorila", "Aligator", and
// "Seagul Clear" as the key of GiraffeStage. Tests also pick rows by position: 1 has to be a stage
// with a gate for the IronOpen tests, and 3 has to be TigerStage for the test that takes its
// station away.
const Member kMembers[] = {
    {"RabbitStage", "rabbitImage", "Rabbit", "Rabbit Clear", false},
    {"PandaStage", "pandaImage", "Panda", "Panda Clear", true},
    {"ElephantStage", "ElephantImage", "Elephant", "Elephant Clear", false},
    {"TigerStage", "pandaImage", "Tiger", "Tiger Clear", true},
    {"GorillaStage", "pandaImage", "Gorila", "Gorilla Clear", true},
    {"GiraffeStage", "pandaImage", "Giraffe", "Seagul Clear", true},
    {"AlligatorStage", "rabbitImage", "Aligator", "Alligator Clear", false},
};

std::string sounds() {
    std::string s = R"({"name": "SoundManager", "components": [{"type": "SoundManager"}], "children": [)";
    const char* names[] = {"Click", "Paper", "Rabbit", "Panda", "Elephant", "Tiger", "Gorila", "Giraffe", "Aligator"};
    for (size_t i = 0; i < std::size(names); ++i)
        s += std::string(i ? "," : "") + R"({"name": ")" + names[i] + R"(", "components": [{"type": "AudioSource"}]})";
    return s + "]}";
}

// `opening`: the steps of the three opening blocks (by default they end at once).
std::string stageScene(const Member& m, const std::string& opening = "[]") {
    std::string blocks;
    for (std::string b :
         {"Puzzle Clear", "Run View", "AnimalAnswer", "Fast", "Half Fast", "Half Slow", "Card 1", "Card 2", "Card 3",
          "Card 4", "Card 1 Back Block", "Card 2 Back Block", "Card 3 Back Block", "Card 4 Back Block"})
        blocks += std::string(blocks.empty() ? "" : ",") + R"({"name": ")" + b + R"(", "steps": )" +
                  (b == "Fast" || b == "Half Fast" || b == "Half Slow" ? opening : "[]") + "}";
    // "17" and "x" are decoys beside the sixteen real pieces. The draw order begins at 5 so that
    // both results the tests look for, 3 and 4, show up as a change.
    std::string pieces;
    for (const char* p :
         {"1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "11", "12", "13", "14", "15", "16", "17", "x"})
        pieces += std::string(pieces.empty() ? "" : ",") + R"({"name": ")" + p +
                  R"(", "components": [{"type": "Renderer", "sortingOrder": 5}]})";
    std::string stage = std::string(R"({"type": ")") + m.cls + R"(", "flowchart": "F", ")" + m.pictureField +
                        R"(": "Pic", "lc": "L", "rc": "R", "idleParent": "Idle", "clickParent": "Viewing",
        "card1Go": "Idle/C1", "card2Go": "Idle/C2", "card3Go": "Idle/C3", "card4Go": "Idle/C4")";
    if (m.open) stage += R"(, "openBtn": "Open", "openSnd": "Open")";
    stage += "}";
    return R"({"objects": [)" + sounds() + R"(,
        {"name": "F", "components": [{"type": "Flowchart", "blocks": [)" +
           blocks + R"(]}]},
        {"name": "Stage", "components": [)" +
           stage + R"(]},
        {"name": "Pic", "active": false}, {"name": "L"}, {"name": "R"},
        {"name": "Open", "components": [{"type": "Button"}, {"type": "AudioSource"}]},
        {"name": "Idle", "children": [{"name": "C1"}, {"name": "C2"}, {"name": "C3"}, {"name": "C4"}]},
        {"name": "Viewing"},
        {"name": "Pieces", "children": [)" +
           pieces + R"(]},
        {"name": "Card1"}, {"name": "Card2"}, {"name": "Card3"}, {"name": "Card 4"},
        {"name": "Run Btn"}, {"name": "Answer Btn"}, {"name": "Other Btn"}]})";
}

class StageTest : public ::testing::Test {
protected:
    void open(const Member& m, const std::string& opening = "[]") {
        w.open({{"stage", stageScene(m, opening)}});
        // The first frame runs before the journal is read, so errors of the load and of the first
        // update both fail the test.
        w.frames(1);
        for (auto& e : w.journal(Event::Error)) ADD_FAILURE() << e;
        stage = dynamic_cast<StationStage*>(w.find("Stage")->components()[0].get());
        ASSERT_NE(stage, nullptr);
    }
    int runs(const std::string& block) {
        auto all = w.journal(Event::BlockStarted);
        return static_cast<int>(std::count(all.begin(), all.end(), block));
    }
    // Within the class this hides the free function sounds(), which builds JSON; stageScene stands
    // outside the class and still gets that one.
    int sounds(const std::string& name) {
        auto all = w.journal(Event::Sound);
        return static_cast<int>(std::count(all.begin(), all.end(), name));
    }
    void place(const char* piece) { stage->PuzzleEND(w.find(std::string("Pieces/") + piece)); }
    int order(const char* piece) { return w.find(std::string("Pieces/") + piece)->get<Renderer>()->sortingOrder; }
    test::World w;
    StationStage* stage = nullptr;
};

TEST_F(StageTest, PuzzleClearRunsOnceTheFrameAfterTheSixteenthPiece) {
    open(kMembers[0]);
    const char* all[] = {"1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "11", "12", "13", "14", "15", "16"};
    // Fifteen distinct pieces leave "16" open. Another "3", "17" and "x" bring the reports to 18,
    // yet the puzzle stays unfinished: distinct names from 1 to 16 are counted, not reports.
    for (int i = 0; i < 15; ++i) place(all[i]);
    place("3");  // a piece reported twice counts once ...
    place("17");
    place("x");
    w.frames(3);
    EXPECT_EQ(runs("Puzzle Clear"), 0);
    EXPECT_EQ(order("3"), 3);   // ... and goes back twice
    EXPECT_EQ(order("17"), 4);  // other names only change the draw order
    EXPECT_EQ(order("x"), 4);
    place("16");
    // The last piece only completes the set; the block starts in the next frame, so a caller can't
    // expect it on return from PuzzleEND.
    EXPECT_EQ(runs("Puzzle Clear"), 0);
    w.frames(1);
    EXPECT_EQ(runs("Puzzle Clear"), 1);
    for (const char* p : all) place(p);
    w.frames(3);
    EXPECT_EQ(runs("Puzzle Clear"), 1);
}

TEST_F(StageTest, CardViewerMovesOnlyTheTouchedCardAndReturnsTheLastOne) {
    open(kMembers[1]);
    stage->CardBack();  // nothing viewed: only the sound
    EXPECT_EQ(sounds("Paper"), 1);
    EXPECT_TRUE(w.journal(Event::BlockStarted).empty());
    stage->CardClick(w.find("Card2"));
    EXPECT_EQ(w.find("C2")->parent(), w.find("Viewing"));
    EXPECT_EQ(runs("Card 2"), 1);
    stage->CardClick(w.find("Card3"));  // the second card does not send the first one back
    EXPECT_EQ(w.find("C2")->parent(), w.find("Viewing"));
    EXPECT_EQ(w.find("C3")->parent(), w.find("Viewing"));
    // The last viewed card is remembered even after its return, so the second call runs the back
    // block of card 3 again and does not reach card 2.
    stage->CardBack();
    stage->CardBack();
    EXPECT_EQ(w.find("C3")->parent(), w.find("Idle"));
    EXPECT_EQ(w.find("C2")->parent(), w.find("Viewing"));
    EXPECT_EQ(runs("Card 3 Back Block"), 2);
    EXPECT_EQ(runs("Card 2 Back Block"), 0);
    stage->CardClick(w.find("Card 4"));  // "Card 4" with a space is no card button
    EXPECT_EQ(runs("Card 4"), 0);
    // Three CardBack and three CardClick calls, each with the sound, even the click on a control
    // that is no card.
    EXPECT_EQ(sounds("Paper"), 6);
}

TEST_F(StageTest, WarningButtonsRunTheirBlocksByName) {
    open(kMembers[2]);
    // The blocks are chosen by the name of the object passed in, and "Other Btn" starts nothing.
    // The journal is compared as a list, so the order counts too.
    stage->ARWaring(w.find("Run Btn"));
    stage->ARWaring(w.find("Answer Btn"));
    stage->ARWaring(w.find("Other Btn"));
    EXPECT_EQ(w.journal(Event::BlockStarted), (std::vector<std::string>{"Run View", "AnimalAnswer"}));
}

TEST_F(StageTest, OpenButtonLocksForOneAndAHalfSecondsAndPicksEachOpeningEvenly) {
    open(kMembers[1]);
    auto* btn = w.find("Open")->get<Button>();
    stage->IronOpen();
    EXPECT_FALSE(btn->interactable);
    EXPECT_EQ(sounds("Open"), 1);
    w.frames(44);  // 1.467 s
    EXPECT_FALSE(btn->interactable);
    w.frames(1);
    EXPECT_TRUE(btn->interactable);
    // These presses call the stage directly, so the button's lock does not hold them back, and
    // blocks without steps end at once, so no opening is still running. Of 300 presses about 100
    // fall on each block; the bounds 70 and 130 leave room for chance, and the fixed seed of
    // World::start makes a run repeatable.
    for (int i = 0; i < 299; ++i) stage->IronOpen();
    int fast = runs("Fast"), halfFast = runs("Half Fast"), halfSlow = runs("Half Slow");
    EXPECT_EQ(fast + halfFast + halfSlow, 300);
    for (int n : {fast, halfFast, halfSlow}) {
        EXPECT_GT(n, 70);
        EXPECT_LT(n, 130);
    }
}

// An opening runs up to 3.5 s, longer than the button's lock: a press while the door still opens
// starts no second opening and no second sound; once it has opened, the button works again.
TEST_F(StageTest, APressWhileTheDoorStillOpensStartsNoSecondOpening) {
    // 3.5 s are 105 frames: at frame 48 the block still runs though the 45-frame lock is over, and
    // at 48 + 60 = 108 it has ended. The button's state alone therefore can't decide whether a
    // press counts.
    open(kMembers[1], R"([{"wait": 3.5}])");
    auto openings = [&] { return runs("Fast") + runs("Half Fast") + runs("Half Slow"); };
    stage->IronOpen();
    w.frames(48);  // 1.6 s: unlocked, the door still opening
    EXPECT_TRUE(w.find("Open")->get<Button>()->interactable);
    stage->IronOpen();
    EXPECT_EQ(openings(), 1);
    EXPECT_EQ(sounds("Open"), 1);
    w.frames(60);
    stage->IronOpen();
    EXPECT_EQ(openings(), 2);
    EXPECT_EQ(sounds("Open"), 2);
}

// The parameter is mixed in here and not in StageTest, so the TEST_F tests above run once, not
// once per row.
class StageMembers : public StageTest, public ::testing::WithParamInterface<Member> {};

TEST_P(StageMembers, PlaysItsMusicAndShowsTheClearedViewOnlyForTrue) {
    const Member& m = GetParam();
    open(m);
    EXPECT_EQ(sounds(m.music), 1);
    EXPECT_EQ(stage->info()->name, m.cls);
    // The stored value is compared exactly: another case or a trailing space does not count as
    // cleared.
    for (const char* notYet : {"true", "TRUE", "True "}) {
        w.prefs.setString(m.clearKey, notYet);
        w.frames(1);
        EXPECT_FALSE(w.find("Pic")->activeSelf()) << notYet;
    }
    w.prefs.setString("Giraffe Clear", "True");  // read by no stage
    w.frames(1);
    EXPECT_FALSE(w.find("Pic")->activeSelf());
    w.prefs.setString(m.clearKey, "True");
    w.frames(1);
    EXPECT_TRUE(w.find("Pic")->activeSelf());
    EXPECT_FALSE(w.find("L")->activeSelf());
    EXPECT_FALSE(w.find("R")->activeSelf());
    // Only the four stations with a gate have the open operation.
    EXPECT_EQ(stage->info()->op("IronOpen") != nullptr, m.open);
    // Stages without a gate list PlayBgm instead. This concerns the operations a class lists by
    // name; the C++ method can be called on a gated stage too, as the next test does with
    // TigerStage.
    EXPECT_EQ(stage->info()->op("PlayBgm") != nullptr, !m.open);
}

// Without its station in the encounters document a stage says why in the log, plays no music
// and never shows the cleared view; the puzzle and the cards still work.
TEST(StageWithoutItsStation, SaysWhyPlaysNothingAndNeverShowsTheClearedView) {
    struct Case {
        const char* what;
        bool document;  // the scene list names an encounters document, one without the tiger's station
        const char* error;
    };
    for (Case c :
         {Case{"no document", false, "scenes.json: field 'data': names no encounters"},
          Case{"no station", true, "encounters.json: TigerStage: field 'station': no entry has this station"}}) {
        test::World w;
        std::vector<DataEntry> docs;
        // Entries are copied by value, so erasing the station touches neither the other case nor
        // the document set shared by the test run. The result must be in w.documents before open,
        // which hands them to the content library.
        for (DataEntry d : w.documents) {
            if (d.name == "encounters" && !c.document) continue;
            if (d.name == "encounters")
                for (auto& e : d.data["encounters"])
                    if (e["class"] == "TigerAR") e.erase("station");
            docs.push_back(d);
        }
        w.documents = docs;
        w.open({{"stage", stageScene(kMembers[3])}});
        w.frames(1);
        auto errors = w.journal(Event::Error);
        ASSERT_FALSE(errors.empty()) << c.what;
        // rfind with position 0 matches only at the very start, so this is a prefix test; the rest
        // of the message is free except that it must name the class.
        EXPECT_EQ(errors.front().rfind(c.error, 0), 0u) << c.what << ": " << errors.front();
        EXPECT_NE(errors.front().find("TigerStage"), std::string::npos) << c.what << ": " << errors.front();
        EXPECT_TRUE(w.journal(Event::Sound).empty()) << c.what;
        auto* stage = dynamic_cast<StationStage*>(w.find("Stage")->components()[0].get());
        ASSERT_NE(stage, nullptr);
        stage->PlayBgm();
        EXPECT_TRUE(w.journal(Event::Sound).empty()) << c.what;
        w.prefs.setString("Tiger Clear", "True");
        w.frames(1);
        EXPECT_FALSE(w.find("Pic")->activeSelf()) << c.what;
        stage->CardClick(w.find("Card1"));
        EXPECT_EQ(w.find("C1")->parent(), w.find("Viewing")) << c.what;
    }
}

// Tests are named after the class, which works because gtest needs names that are unique and made
// of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Family, StageMembers, ::testing::ValuesIn(kMembers),
                         [](const auto& info) { return std::string(info.param.cls); });

}  // namespace
}  // namespace zt

// The AR encounters: the answer quiz and the save, the warning panel, the cleared view, the
// action buttons with their guard, sleep, and the seagull's flight; the animal models' events.
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/engine/parts.h"
#include "platform/ui/controls.h"
#include "stages/animal_encounter.h"
#include "tests/support/world.h"

namespace zt {
namespace {

// A scene with one encounter of class `cls`: every field its table names is wired to an object
// named after the field ("anim", "quizUi" ...), carrying the part the field needs.
std::string encounterScene(const ClassRegistry& classes, const std::string& cls, const std::string& extra = "",
                           const std::string& extraObjects = "") {
    // Both strings gather pieces that begin with a comma, because the return below pastes them
    // after text that is already there. The names come from the class registry, so a field added
    // to the class gets its wiring and object here without an edit.
    std::string wiring, objects;
    for (auto& f : classes.find(cls)->fields) {
        const std::string& n = f->name;
        // These five are state flags that the tests read straight off the encounter, such as
        // enc->attack, so no object is wired to them.
        if (n == "attack" || n == "sleep" || n == "fly" || n == "flyDead" || n == "eat") continue;
        wiring += ", \"" + n + "\": \"" + n + "\"";
        // The flowchart is wired like the rest, but its object is written by hand in the return
        // below because it needs its list of blocks. Without this skip the scene would hold two
        // objects of that name.
        if (n == "flowchart") continue;
        // A field not named in this chain falls through to the empty string and gets a bare object
        // with no components at all.
        std::string part = n == "anim"                              ? R"({"type": "Animator"})"
                           : n == "scroll"                          ? R"({"type": "ScrollView"})"
                           : n == "roar"                            ? R"({"type": "AudioSource"})"
                           : n == "sleepBtnImg" || n == "flyBtnImg" ? R"({"type": "Image"})"
                                                                    : "";
        // These start inactive, so a test that later sees one shown knows that the encounter did
        // it. The rfind call is a starts-with check that takes in text1, text2 and text3.
        bool hidden = n == "clearBtn" || n == "rabbitOn" || n.rfind("text", 0) == 0;
        // The position lies away from the origin, so that HeldObjectStaysAtTheWorldOrigin can tell
        // a moved object from one left alone.
        objects += R"(, {"name": ")" + n + "\"" + (hidden ? R"(, "active": false)" : "") +
                   R"(, "position": [5, 5, 5])" + (part.empty() ? "" : R"(, "components": [)" + part + "]") + "}";
    }
    std::string blocks;
    // The steps are empty because the tests need no effect from a block, just its start in the
    // journal, which runs() counts.
    for (const char* b :
         {"Right", "OX Quiz", "CarrotOff", "Roar Snd", "AttackAnim", "MeatOff", "AttackBool", "DisTree"})
        blocks += std::string(blocks.empty() ? "" : ",") + R"({"name": ")" + b + R"(", "steps": []})";
    std::string sounds;
    // Gorila and Aligator must stay spelled as in the oxMusic column of kMembers, which looks
    // these children up as "SoundManager/Gorila" and so on.
    for (const char* s : {"Click", "Rabbit", "Panda", "Elephant", "Tiger", "Gorila", "Giraffe", "Aligator"})
        sounds += std::string(sounds.empty() ? "" : ",") + R"({"name": ")" + s +
                  R"(", "components": [{"type": "AudioSource"}]})";
    std::string buttons;
    for (const char* b :
         {"Answer Btn 1", "Answer Btn 2", "Answer Btn 3", "Wrong Btn", "Gromming Btn", "Dig Btn", "Eat Btn",
          "Hello Btn", "Sleep Btn", "Roar Btn", "Water Btn", "Hi-Five Btn", "Chest-Hit Btn", "Fly Btn", "Nothing Btn"})
        buttons += std::string(buttons.empty() ? "" : ",") + R"({"name": ")" + b + "\"}";
    // The encounter is the first component of Enc, which the tests rely on when they take
    // components()[0]; parts passed in extra follow it. Both extra and extraObjects must begin
    // with a comma when they are not empty, since they are pasted straight after a closing brace.
    return R"({"objects": [{"name": "SoundManager", "components": [{"type": "SoundManager"}], "children": [)" + sounds +
           R"(]}, {"name": "flowchart", "components": [{"type": "Flowchart", "blocks": [)" + blocks +
           R"(]}]}, {"name": "Enc", "position": [3, 4, 5], "components": [{"type": ")" + cls + "\"" + wiring + "}" +
           extra + R"(]}, {"name": "Buttons", "children": [)" + buttons + "]}" + objects + extraObjects + "]}";
}

// Holds one scene with its own world. Being a plain struct, it can be built anew inside a loop,
// which the table tests do to start each case without the guard, journal or triggers of the last.
// Call open() before the other helpers, because press() and act() go through enc.
struct EncounterScene {
    void open(const std::string& cls, const std::string& extra = "", const std::string& extraObjects = "") {
        w.open({{"ar", encounterScene(w.classes, cls, extra, extraObjects)}});
        // Any error logged while the scene opens fails the test, so a misspelt wiring shows up
        // here and not as a puzzling result later.
        for (auto& e : w.journal(Event::Error)) ADD_FAILURE() << e;
        w.frames(1);
        enc = dynamic_cast<AnimalEncounter*>(w.find("Enc")->components()[0].get());
        // The assertion leaves open() alone, not the calling test, and it compiles here because
        // open() returns void.
        ASSERT_NE(enc, nullptr);
        anim = w.find("anim")->get<Animator>();
    }
    void press(const char* button) { enc->AnswerBtn(w.find(std::string("Buttons/") + button)); }
    void act(const char* button) { enc->PlayAnim(w.find(std::string("Buttons/") + button)); }
    bool shown(const char* o) { return w.find(o)->activeSelf(); }
    // Counts the starts of a block since the scene opened. Reading does not clear the journal, so
    // the tests compare running totals, for example 1 after the first action and 2 after the next
    // accepted one.
    int runs(const std::string& block) {
        auto all = w.journal(Event::BlockStarted);
        return static_cast<int>(std::count(all.begin(), all.end(), block));
    }
    test::World w;
    // Both pointers lead into objects held by w and are good for no longer than that world.
    AnimalEncounter* enc = nullptr;
    Animator* anim = nullptr;
};

class EncounterTest : public ::testing::Test, public EncounterScene {};

// One row per encounter class: how many answer buttons solve it, the preference key that records
// the solve, and the child of SoundManager that must fall silent when the OX quiz is entered.
struct Member {
    const char* cls;
    int answers;
    const char* clearKey;
    const char* oxMusic;
};

// SeagulAR and GiraffeAR share the music named Giraffe, so that repeated value is what the test
// expects.
const Member kMembers[] = {
    {"RabbitAR", 2, "Rabbit Clear", "Rabbit"},         {"PandaAR", 2, "Panda Clear", "Panda"},
    {"ElephantAR", 3, "Elephant Clear", "Elephant"},   {"TigerAR", 3, "Tiger Clear", "Tiger"},
    {"GorillaAR", 3, "Gorilla Clear", "Gorila"},       {"SeagulAR", 3, "Seagul Clear", "Giraffe"},
    {"AlligatorAR", 2, "Alligator Clear", "Aligator"}, {"GiraffeAR", 2, "Giraffe Clear", "Giraffe"},
};

class EncounterMembers : public EncounterTest, public ::testing::WithParamInterface<Member> {};

TEST_P(EncounterMembers, FindingEveryAnswerRunsRightOnceAndSaveWritesTrueOnlyAfterIt) {
    const Member& m = GetParam();
    open(m.cls);
    const char* answers[] = {"Answer Btn 1", "Answer Btn 2", "Answer Btn 3"};
    // The last answer is pressed first. Text 2 or 3 must appear while text1 stays hidden, which
    // shows that the text follows the button's number and not how many answers were found.
    press(answers[m.answers - 1]);
    w.frames(1);
    EXPECT_TRUE(shown(m.answers == 3 ? "text3" : "text2"));
    EXPECT_FALSE(shown("text1"));
    press("Wrong Btn");  // loses what was found
    EXPECT_EQ(w.vibrator.count, 1);
    // The last answer was found before the wrong press and is left out here. With three answers
    // the presses are 3, wrong, 1, 2, which would solve the quiz if the wrong press had not
    // dropped answer 3. So Save must write nothing yet.
    for (int i = 0; i < m.answers - 1; ++i) press(answers[i]);
    enc->Save();
    EXPECT_FALSE(w.prefs.hasKey(m.clearKey));
    EXPECT_EQ(runs("Right"), 0);
    press(answers[m.answers - 1]);
    EXPECT_EQ(runs("Right"), 1);
    press(answers[0]);
    press("Wrong Btn");  // does not undo the solve
    // A full second round of answers after the solve must not start Right again, so the total
    // stays at 1.
    for (int i = 0; i < m.answers; ++i) press(answers[i]);
    EXPECT_EQ(runs("Right"), 1);
    enc->Save();
    EXPECT_EQ(w.prefs.getString(m.clearKey), "True");
}

TEST_P(EncounterMembers, ClearedViewFollowsTheKeyExactlyAndOXEntryStopsTheStationMusic) {
    const Member& m = GetParam();
    open(m.cls);
    // The lower-case value must not count as cleared: the comparison is exact, and Save writes
    // "True".
    w.prefs.setString(m.clearKey, "true");
    w.frames(1);
    EXPECT_TRUE(shown("quizUi"));
    EXPECT_FALSE(shown("clearBtn"));
    w.prefs.setString(m.clearKey, "True");
    w.frames(1);
    EXPECT_FALSE(shown("quizUi"));
    EXPECT_TRUE(shown("clearBtn"));
    EXPECT_FALSE(shown("rabbitBg"));
    EXPECT_TRUE(shown("rabbitOn"));
    EXPECT_FALSE(shown("effect"));

    auto* music = w.find(std::string("SoundManager/") + m.oxMusic)->get<AudioSource>();
    // The music has to be playing first, or the later check that it is silent would pass without
    // OXQuiz doing anything.
    music->Play();
    enc->OXQuiz();
    EXPECT_FALSE(music->isPlaying());
    EXPECT_EQ(w.journal(Event::Sound).back(), "Click");
    EXPECT_EQ(runs("OX Quiz"), 1);
}

INSTANTIATE_TEST_SUITE_P(Family, EncounterMembers, ::testing::ValuesIn(kMembers),
                         [](const auto& info) { return std::string(info.param.cls); });

// Without its entry in the encounters document an encounter says why in the log and does
// nothing: no answer solves it, no action plays, nothing is saved.
TEST(EncounterWithoutItsEntry, SaysWhyAndNeitherSolvesNorPlaysNorSaves) {
    struct Case {
        const char* what;
        bool document;  // the scene list names an encounters document, one without the rabbit
        const char* error;
    };
    for (Case c : {Case{"no document", false, "scenes.json: field 'data': names no encounters"},
                   Case{"no entry", true, "encounters.json: RabbitAR: field 'encounters': has no entry"}}) {
        test::World w;
        std::vector<DataEntry> docs;
        // Each entry is copied by value because the encounters list is edited below, and the
        // result must be back in w.documents before the scene opens.
        for (DataEntry d : w.documents) {
            if (d.name != "encounters") {
                docs.push_back(d);
                continue;
            }
            // The first case drops the whole document, while the second keeps it and removes just
            // the RabbitAR entry. That leads to two different messages.
            if (!c.document) continue;
            auto& list = d.data["encounters"];
            for (size_t i = 0; i < list.size(); ++i)
                if (list[i]["class"] == "RabbitAR") list.erase(i);
            docs.push_back(d);
        }
        w.documents = docs;
        w.open({{"ar", encounterScene(w.classes, "RabbitAR")}});
        w.frames(1);
        auto errors = w.journal(Event::Error);
        ASSERT_FALSE(errors.empty()) << c.what;
        // A result of 0 from rfind means that the message starts with the expected text; whatever
        // follows it is free, apart from the class name required next.
        EXPECT_EQ(errors.front().rfind(c.error, 0), 0u) << c.what << ": " << errors.front();
        EXPECT_NE(errors.front().find("RabbitAR"), std::string::npos) << c.what << ": " << errors.front();
        auto* enc = dynamic_cast<AnimalEncounter*>(w.find("Enc")->components()[0].get());
        ASSERT_NE(enc, nullptr);
        // RabbitAR normally needs two answers, so pressing all three would solve it if the
        // encounter were working.
        for (const char* b : {"Answer Btn 1", "Answer Btn 2", "Answer Btn 3"})
            enc->AnswerBtn(w.find(std::string("Buttons/") + b));
        enc->PlayAnim(w.find("Buttons/Eat Btn"));
        enc->Save();
        EXPECT_FALSE(enc->solved()) << c.what;
        EXPECT_EQ(w.find("anim")->get<Animator>()->triggerCount("isEat"), 0) << c.what;
        EXPECT_FALSE(w.prefs.hasKey("Rabbit Clear")) << c.what;
    }
}

TEST_F(EncounterTest, WarningPanelHidesOnlyForOne) {
    // Here -1 stands for a key that was not set at all. The panel is then shown, just as for 0 and
    // 2; 1 alone hides it.
    for (int value : {-1, 0, 1, 2}) {
        test::World fresh;
        if (value >= 0) fresh.prefs.setInt("ARWaring", value);
        fresh.open({{"ar", encounterScene(fresh.classes, "TigerAR")}});
        fresh.frames(1);
        EXPECT_EQ(fresh.find("arWaring")->activeSelf(), value != 1) << value;
    }
}

TEST_F(EncounterTest, HeldObjectStaysAtTheWorldOrigin) {
    // The object that is held differs by class: a wired object for some, the encounter's own
    // object for PandaAR, and none for SeagulAR, which must keep its starting place of 3, 4, 5.
    // The rabbitOn object is moved even though it starts hidden.
    struct Case {
        const char* cls;
        const char* held;  // null: nothing is held
    };
    for (Case c : {Case{"RabbitAR", "rabbitOn"}, Case{"PandaAR", "Enc"}, Case{"TigerAR", "tiger"},
                   Case{"AlligatorAR", "rabbitOn"}, Case{"SeagulAR", nullptr}}) {
        test::World fresh;
        fresh.open({{"ar", encounterScene(fresh.classes, c.cls)}});
        fresh.frames(1);
        if (c.held) {
            EXPECT_EQ(fresh.find(c.held)->worldPosition(), (Vec3{0, 0, 0})) << c.cls;
        }
        if (!c.held) {
            EXPECT_EQ(fresh.find("Enc")->worldPosition(), (Vec3{3, 4, 5})) << c.cls;
        }
    }
}

TEST_F(EncounterTest, ActionsSetTheirParametersAndRunTheirBlocks) {
    // One action and its expected results. A null block or food means that the case makes no claim
    // about it, not that nothing happens.
    struct Case {
        const char* cls;
        const char* button;
        const char* param;
        const char* block;
        const char* food;
    };
    const Case cases[] = {
        {"RabbitAR", "Gromming Btn", "isGromming", nullptr, nullptr},
        {"RabbitAR", "Eat Btn", "isEat", "CarrotOff", "carrot"},
        {"PandaAR", "Hello Btn", "isHello", nullptr, nullptr},
        {"PandaAR", "Roar Btn", "isRoar", "Roar Snd", nullptr},
        {"ElephantAR", "Water Btn", "isRoar", "AttackAnim", nullptr},
        {"TigerAR", "Eat Btn", "isEat", "MeatOff", "meat"},
        {"GorillaAR", "Chest-Hit Btn", "isChestHit", "AttackBool", nullptr},
        {"AlligatorAR", "Dig Btn", "isAttacking_2", "AttackAnim", nullptr},
        {"GiraffeAR", "Eat Btn", "isEat", "DisTree", "tree"},
    };
    for (const Case& c : cases) {
        EncounterScene t;
        t.open(c.cls);
        // The food is hidden first because the scene builder leaves it active; otherwise finding
        // it shown would prove nothing.
        if (c.food) t.w.find(c.food)->setActive(false);
        t.act(c.button);
        // An unknown button name must be ignored. It follows the real action, so the trigger count
        // below has to stay at exactly 1.
        t.act("Nothing Btn");
        EXPECT_EQ(t.anim->triggerCount(c.param), 1) << c.cls << " " << c.button;
        if (c.block) {
            EXPECT_EQ(t.runs(c.block), 1) << c.cls << " " << c.button;
        }
        if (c.food) {
            EXPECT_TRUE(t.shown(c.food)) << c.cls;
        }
    }
}

TEST_F(EncounterTest, GuardedActionsWaitForAttackBool) {
    for (const char* cls : {"ElephantAR", "GorillaAR", "AlligatorAR"}) {
        EncounterScene t;
        t.open(cls);
        const char* button = std::string(cls) == "GorillaAR" ? "Hi-Five Btn" : "Dig Btn";
        t.act(button);
        // Sixty frames are two seconds at the 30 frames a second these tests run at. The guard is
        // still closed afterwards, unlike the tiger's, which opens by itself after one second.
        t.w.frames(60);
        t.act(button);
        // The second press left no trace: the state is still that of the first action and its
        // block has run once.
        EXPECT_EQ(t.anim->state, std::string(cls) == "GorillaAR" ? "isAttacking"
                                 : cls[0] == 'E'                 ? "isAttack"
                                                                 : "isAttacking_2");
        int before = t.runs(std::string(cls) == "GorillaAR" ? "AttackBool" : "AttackAnim");
        EXPECT_EQ(before, 1) << cls;
        // AttackBool opens the guard, so the next press is accepted and the total rises from 1 to
        // 2.
        t.enc->AttackBool();
        t.act(button);
        EXPECT_EQ(t.runs(std::string(cls) == "GorillaAR" ? "AttackBool" : "AttackAnim"), 2) << cls;
    }
}

TEST_F(EncounterTest, TigerReleasesItsGuardAfterOneSecond) {
    open("TigerAR");
    act("Eat Btn");
    // Fifteen frames are half a second, so the guard is still closed for the roar; fifteen more
    // complete the second.
    w.frames(15);
    act("Roar Btn");  // ignored: still eating
    EXPECT_EQ(anim->triggerCount("isRoar"), 0);
    w.frames(15);  // one second after the meal
    EXPECT_FALSE(enc->attack);
    act("Roar Btn");
    EXPECT_EQ(anim->triggerCount("isRoar"), 1);
}

TEST_F(EncounterTest, SleepHidesTheMembersButtonsAndSwapsThePicture) {
    struct Case {
        const char* cls;
        const char* param;
        const char* picture;
    };
    for (Case c :
         {Case{"PandaAR", "isSleep", "BtnImg/PandaSleep"}, Case{"ElephantAR", "isDead", "BtnImg/ESleep"},
          Case{"AlligatorAR", "isDead", "BtnImg/AligatorSleep"}, Case{"GiraffeAR", "isDead", "BtnImg/GiraffeSleep"}}) {
        EncounterScene t;
        t.open(c.cls);
        auto* img = t.w.find("sleepBtnImg")->get<Image>();
        // While awake the button shows the class's own sleep picture, and while asleep it shows
        // the Awake one, so the picture names what the next press will do.
        EXPECT_EQ(img->sprite, c.picture);
        t.act("Sleep Btn");
        t.w.frames(1);
        EXPECT_TRUE(t.anim->GetBool(c.param)) << c.cls;
        EXPECT_EQ(img->sprite, "BtnImg/Awake");
        EXPECT_FALSE(t.w.find("scroll")->get<ScrollView>()->scrolling);
        for (const char* b : {"eatBtn", "pBtn", "nBtn"}) EXPECT_FALSE(t.shown(b)) << c.cls << " " << b;
        // The same button wakes the animal: the parameter is cleared, and the buttons and
        // scrolling come back.
        t.act("Sleep Btn");
        t.w.frames(1);
        EXPECT_FALSE(t.anim->GetBool(c.param));
        EXPECT_TRUE(t.shown("eatBtn"));
        EXPECT_TRUE(t.w.find("scroll")->get<ScrollView>()->scrolling);
    }
}

TEST_F(EncounterTest, SeagullFallsAsleepFromTheAirAndEatsForThreePointTwoSeconds) {
    open("SeagulAR");
    auto* flyImg = w.find("flyBtnImg")->get<Image>();
    act("Fly Btn");
    w.frames(1);
    EXPECT_EQ(flyImg->sprite, "BtnImg/SeagulLanding");
    // Sleeping in the air ends the flight and sets flyDead beside sleep, with the matching
    // animator parameters. Waking clears these but does not resume the flight, so the fly button
    // offers SeagulFly again.
    act("Sleep Btn");
    EXPECT_FALSE(enc->fly);
    EXPECT_TRUE(enc->sleep);
    EXPECT_TRUE(enc->flyDead);
    EXPECT_FALSE(anim->GetBool("isFly"));
    EXPECT_TRUE(anim->GetBool("isDead"));
    EXPECT_TRUE(anim->GetBool("isFlyDead"));
    act("Sleep Btn");
    EXPECT_FALSE(enc->sleep);
    EXPECT_FALSE(anim->GetBool("isFlyDead"));
    w.frames(1);
    EXPECT_EQ(flyImg->sprite, "BtnImg/SeagulFly");

    act("Eat Btn");
    EXPECT_TRUE(anim->GetBool("isEat"));
    w.frames(30);
    act("Eat Btn");  // already eating on the ground: nothing
    // 30 + 65 = 95 frames, or about 3.17 seconds, so the meal is still on; frame 96 reaches 3.2
    // seconds and ends it. Had the second press restarted the timer, the meal would have lasted
    // until about frame 126.
    w.frames(65);    // 3.17 s
    EXPECT_TRUE(enc->eat);
    w.frames(1);
    EXPECT_FALSE(enc->eat);
    EXPECT_FALSE(anim->GetBool("isEat"));

    act("Fly Btn");
    act("Eat Btn");  // a flying seagull eats in flight
    EXPECT_FALSE(enc->fly);
    EXPECT_TRUE(anim->GetBool("isFlyEat"));
    EXPECT_TRUE(anim->GetBool("isEat"));
    act("Fly Btn");
    enc->AttackBool();  // lands the seagull without touching its parameters
    EXPECT_FALSE(enc->fly);
    EXPECT_TRUE(anim->GetBool("isFly"));
    // Ninety-seven frames take the meal begun in flight past its 3.2 seconds, and isFlyEat must
    // then be cleared too.
    w.frames(97);
    EXPECT_FALSE(anim->GetBool("isFlyEat"));
}

TEST_F(EncounterTest, ModelEventsReleaseTheTigerAndShowHideTheirObjects) {
    open("TigerAR",
         R"(, {"type": "AnimSup", "water": "Water"}, {"type": "TigerPos", "roar": "Growl", "roarEffect": "Fx",
               "meat": "meat"}, {"type": "Roar_AR_Bool"})",
         R"(, {"name": "Water", "active": false}, {"name": "Fx", "active": false},
             {"name": "Growl", "components": [{"type": "AudioSource"}]})");
    // Finds a component of Enc by its registered class name and calls the operation by name
    // through the engine, as an animation event would name it. A missing class returns a fault, so
    // the surrounding EXPECT_TRUE fails instead of a null being used.
    auto call = [&](const char* cls, const char* op) -> Outcome<> {
        for (auto& c : w.find("Enc")->components())
            if (c->info() && c->info()->name == cls) return w.engine->call(*c, op);
        return fault(std::string("no ") + cls + " on Enc");
    };
    act("Eat Btn");
    EXPECT_TRUE(enc->attack);
    EXPECT_TRUE(call("AnimSup", "AttackBool"));
    // No frame has run since the meal began, so the one-second release cannot be the cause; the
    // event on AnimSup reached the encounter's guard.
    EXPECT_FALSE(enc->attack);
    EXPECT_TRUE(call("AnimSup", "EffectOn"));
    EXPECT_TRUE(shown("Water"));
    EXPECT_TRUE(call("TigerPos", "Roar"));
    EXPECT_TRUE(shown("Fx"));
    EXPECT_EQ(w.journal(Event::Sound).back(), "Growl");
    // This confirms that the meat is visible beforehand, so that MeatDisable is shown to be what
    // hides it.
    EXPECT_TRUE(shown("meat"));
    EXPECT_TRUE(call("TigerPos", "MeatDisable"));
    EXPECT_FALSE(shown("meat"));
    EXPECT_FALSE(w.prefs.hasKey("Panda_Game1"));
    EXPECT_TRUE(call("Roar_AR_Bool", "Roar"));
    EXPECT_EQ(w.prefs.getString("Panda_Game1"), "True");
    EXPECT_EQ(w.find("Enc")->worldPosition(), (Vec3{0, 0, 0}));  // TigerPos holds its object too
}

}  // namespace
}  // namespace zt

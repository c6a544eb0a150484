// Every mission game can be solved from what the visitor sees: each press is answered on the
// screen, a double tap is judged once, the penalty covers what lies behind it, and what the
// games draw stays where a finger can follow it.
#include <fstream>
#include <functional>
#include <set>
#include <sstream>

#include "platform/ui/layout.h"
#include "platform/ui/touch_input.h"
#include "tests/missions/mission_fixture.h"

namespace zt::test {
namespace {

using MissionFairness = MissionFixture;

void typeInto(World& w, SceneObject* field, const std::string& text) {
    ASSERT_TRUE(TouchInput::commitText(*w.engine, *field, text));
    w.frames(1);
}

// One press, one judgement: a wrong move tapped twice 70 ms apart (two frames) costs one heart.
TEST_F(MissionFairness, AWrongMoveTappedTwiceIsJudgedOnce) {
    struct Case {
        int mission;
        const char* what;
        std::function<void()> before;  // brings the wrong move within reach
        const char* control;           // pressed twice
    };
    const std::string m3 = "Canvas/Mission 3/Mission31/";
    const Case cases[] = {
        {7, "a wrong animal", nullptr, "Canvas/Mission 7/Mission71/Buttons/Bear"},
        {1, "the bomb card", nullptr, "Canvas/Mission 1/Cards/Bomb"},
        {2, "a wrong spot", nullptr, "Canvas/Mission 2/Spots/Spot2/X"},
        {8, "a wrong number", [this] { typeInto(w, at("Canvas/Mission 8/Number"), "12"); }, "Canvas/Mission 8/Submit"},
        {3, "wrong plant names", [this, m3] { typeInto(w, at(m3 + "Rows/Row1/Name"), "민들레"); },
         "Canvas/Mission 3/Mission31/Check"},
        {3, "a wrong answer button",
         [this] {
             answers()->Answer();  // the first half done, the second dealt
             answers()->Mission32Play();
             w.frames(1);
         },
         nullptr},
    };
    for (const Case& c : cases) {
        play(c.mission);
        if (c.mission == 3 && !c.control) {
            for (int i = 0; i < 6; ++i)
                answers()->inputFieldList[i]->text =
                    std::vector<std::string>{"바위취", "돌단풍", "맥문동", "은방울꽃", "털머위", "비비추"}[i];
        }
        if (c.before) c.before();
        std::string control = c.control ? c.control : "";
        if (!c.control) {  // the answer button that does not answer the question on screen
            seconds(2);
            for (auto& b : answers()->buttonList)
                if (b->name() != answers()->question->name()) control = b->path();
        }
        int hearts = mm()->curHp;
        press(control);
        press(control);
        seconds(2.5);
        EXPECT_EQ(mm()->curHp, hearts - 1) << c.what;
    }
}

TEST_F(MissionFairness, AWrongQuizAnswerTappedTwiceLocksOnceAndSaysWhy) {
    for (int n = 1; n <= 8; ++n) {
        play(n);
        quiz()->Open(n - 1);
        w.frames(1);
        std::string x = "Canvas/Quiz" + std::to_string(n) + "/X";
        press(x);
        press(x);
        EXPECT_EQ(count(Event::Sound, "wrongAnswer"), 1) << n;
        const std::string& why = quiz()->whyText->text;
        EXPECT_EQ(why, quiz()->whyList[n - 1]) << n;
        // It says which answer is right, and why.
        std::string right = at("Canvas/Quiz" + std::to_string(n) + "/Answer/Label")->get<Text>()->text;
        EXPECT_EQ(why.rfind("정답은 " + right, 0), 0u) << n << ": " << why;
        EXPECT_TRUE(shown("Canvas/CountDown/Why/Text")) << n;
    }
}

// At no hearts the penalty task is up: nothing of the mission behind it takes a finger, only the
// penalty's own button and the top bar's way out; and the second before the panel comes, the
// games judge nothing (a tap on 코끼리 used to clear mission 7's first half behind it).
TEST_F(MissionFairness, WhileThePenaltyIsUpNothingBehindItTakesAPress) {
    size_t checked = 0;
    for (int n = 1; n <= 8; ++n) {
        play(n);
        for (int i = 0; i < 3; ++i) mm()->OnDamage();
        if (n == 7) {
            press("Canvas/Mission 7/Mission71/Buttons/Answer");  // before the panel is up
            seconds(2.5);
            EXPECT_TRUE(shown("Canvas/Mission 7/Mission71"));
            EXPECT_FALSE(shown("Canvas/Clear"));
        }
        seconds(1);
        SceneObject* penalty = nullptr;
        for (auto& p : mm()->deadMissionList)
            if (p->activeSelf()) penalty = p.get();
        ASSERT_NE(penalty, nullptr) << n;
        std::vector<UiItem> items;
        layoutUi(*w.engine, items);
        std::vector<SceneObject*> behind;
        std::function<void(SceneObject*)> controls = [&](SceneObject* o) {
            if (!o->activeSelf()) return;
            if (o->get<Button>() || o->get<InputField>()) behind.push_back(o);
            for (SceneObject* c : o->children()) controls(c);
        };
        controls(mm()->curGame.get());
        checked += behind.size();
        for (SceneObject* o : behind) EXPECT_FALSE(fingerReaches(items, *o)) << n << ": " << o->path();
        EXPECT_TRUE(fingerReaches(items, *penalty->findChild("Scan"))) << n;
        // The top bar is no part of the game behind the panel: "나가기" stays the way out.
        EXPECT_TRUE(fingerReaches(items, *at("Canvas/TopBar/Back"))) << n;
    }
    EXPECT_GT(checked, 20u) << "the games' own controls were looked at";
}

TEST_F(MissionFairness, EverySpotOfMissionTwoAnswersATouch) {
    for (size_t i = 0; i < 9; ++i) {
        play(2);
        SceneObject* spot = &spots()->mission2ButtonList[i]->object();
        press(spot->path());
        bool right = spots()->found() == 1;
        bool wrong = mm()->curHp == 2 && shown("Canvas/Mission 2/WrongText");
        EXPECT_TRUE(right != wrong) << spot->path();
        if (right) {
            EXPECT_EQ(at("Canvas/Mission 2/Found")->get<Text>()->text, "찾은 동물 1 / 4");
        }
    }
    // Four of the nine show an animal hiding in the picture, the others are not animals.
    play(2);
    std::set<std::string> pictures;
    for (auto& b : spots()->mission2ButtonList) pictures.insert(b->object().get<Image>()->sprite);
    EXPECT_EQ(pictures.size(), 9u);
    EXPECT_TRUE(shown("Canvas/Mission 2/Picture"));
}

TEST_F(MissionFairness, PlantNamesTypedWithTheKeyboardsBlanksAreRight) {
    play(3);
    const char* typed[6] = {"바위취 ", " 돌단풍", "맥문동\n", "은방울꽃 ", "털머위", "비비추 "};
    for (int i = 0; i < 6; ++i) typeInto(w, &answers()->inputFieldList[i]->object(), typed[i]);
    EXPECT_EQ(answers()->inputFieldList[5]->text, "비비추");
    press("Canvas/Mission 3/Mission31/Check");
    EXPECT_EQ(mm()->curHp, 3);
    EXPECT_TRUE(shown("Canvas/Clear"));
    // Each field says the first letter of its name and how many letters it has.
    const char* names[6] = {"바위취", "돌단풍", "맥문동", "은방울꽃", "털머위", "비비추"};
    for (int i = 0; i < 6; ++i) {
        const std::string& hint = answers()->inputFieldList[i]->placeholder;
        EXPECT_EQ(hint.substr(0, 3), std::string(names[i]).substr(0, 3)) << hint;
        EXPECT_EQ(hint.size() / 3, std::string(names[i]).size() / 3) << hint;  // one mark a letter
    }
}

TEST_F(MissionFairness, MissionSevensSignShowsTheArrowsAndEachBoxFillsAsPressed) {
    play(7);
    animals()->M71Clear();
    seconds(2);
    ASSERT_TRUE(shown("Canvas/Mission 7/Mission72/Sign"));
    std::string sign = at("Canvas/Mission 7/Mission72/Sign/Arrows")->get<Text>()->text;
    const std::pair<const char*, const char*> arrows[] = {{"▲", "Up"}, {"▼", "Down"}, {"◀", "Left"}, {"▶", "Right"}};
    std::vector<std::string> order;
    for (size_t at = 0; at < sign.size();) {
        bool found = false;
        for (auto& [glyph, control] : arrows)
            if (sign.compare(at, std::string(glyph).size(), glyph) == 0) {
                order.push_back(control);
                at += std::string(glyph).size();
                found = true;
            }
        if (!found) ++at;
    }
    ASSERT_EQ(order.size(), 6u) << sign;
    std::vector<std::vector<Ref<SceneObject>>*> boxes = {&animals()->box1, &animals()->box2, &animals()->box3,
                                                         &animals()->box4, &animals()->box5, &animals()->box6};
    for (size_t k = 0; k < 6; ++k) {
        press("Canvas/Mission 7/Mission72/Arrows/" + order[k]);
        int d = order[k] == "Up" ? 0 : order[k] == "Down" ? 1 : order[k] == "Left" ? 2 : 3;
        EXPECT_TRUE((*boxes[k])[d]->activeSelf()) << k;
        if (k + 1 < 6) {
            for (auto& mark : *boxes[k + 1]) EXPECT_FALSE(mark->activeSelf()) << k;
        }
    }
    seconds(1);
    EXPECT_TRUE(shown("Canvas/Clear"));
    EXPECT_EQ(mm()->curHp, 3);
}

TEST_F(MissionFairness, MissionEightsCardsTurnOverAndAWrongNumberIsAnswered) {
    play(8);
    SceneObject* face = number()->m8FaceList[0].get();
    press("Canvas/Mission 8/Hints/B1");
    EXPECT_FALSE(shown("Canvas/Mission 8/Hints/B1"));
    EXPECT_LT(face->local().scale.x, 0.2f);  // edge on, turning
    seconds(0.4);
    EXPECT_NEAR(face->local().scale.x, 1.0f, 1e-4);
    typeInto(w, at("Canvas/Mission 8/Number"), "37");
    press("Canvas/Mission 8/Submit");
    EXPECT_TRUE(shown("Canvas/Mission 8/WrongText"));
    seconds(2);
    EXPECT_FALSE(shown("Canvas/Mission 8/WrongText"));
}

// ---------------------------------------------------------------- what moves

void touch(World& w, SceneObject* o) {
    w.engine->pointerDownOn(o);
    w.frames(1);
}

TEST_F(MissionFairness, MissionFoursCaughtButtonsShowItAndTheButtonTakesATouchOverAStone) {
    play(4);
    seconds(2);
    const std::string F = "Canvas/Mission 4/Field/";
    SceneObject* button = at(F + "3btn");
    SceneObject* stone = at(F + "Stone5");
    button->local().position = {0, 0, 0};
    stone->local().position = {0.1f, 0.1f, 0};  // lying over most of the button
    touch(w, button);
    EXPECT_EQ(mm()->curHp, 3);
    EXPECT_EQ(count(Event::BlockStarted, "3Btn"), 1);
    EXPECT_TRUE(shown(F + "3btn/Caught"));
    seconds(2);
    stone->local().position = {-2, -2, 0};
    touch(w, at(F + "Stone5/X"));
    EXPECT_EQ(mm()->curHp, 2);
    EXPECT_FALSE(shown(F + "3btn/Caught"));  // released: it falls again, unmarked
}

TEST_F(MissionFairness, WhatFallsIsDrawnAndTouchedOnlyInsideThePlayField) {
    play(4);
    seconds(2);
    std::vector<UiItem> items;
    layoutUi(*w.engine, items);
    StageRect field = uiRect(*at("Canvas/Mission 4/Field"));
    for (const char* outside : {"Canvas/Mission 4/Title", "Canvas/TopBar/Score", "Canvas/TopBar/Back"}) {
        StageRect r = uiRect(*at(outside));
        EXPECT_LE(r.bottom(), field.top() + 0.5f) << outside;
    }
    // The falling objects are clipped to the field.
    for (const UiItem& it : items) {
        if (it.object->name() != "1btn") continue;
        EXPECT_TRUE(it.clipped);
    }
    // A stone above the field, over the title, is neither seen nor touched.
    SceneObject* stone = at("Canvas/Mission 4/Field/Stone1");
    stone->local().position = {0, 5.6f, 0};
    touch(w, at("Canvas/Mission 4/Field/Stone1/X"));
    EXPECT_EQ(mm()->curHp, 3);
}

TEST_F(MissionFairness, MissionFivesStopSignComesWithTheFreezeAndItsPictureLeavesTheInstructionFree) {
    play(5);
    stopGo()->m5guide = true;
    stopGo()->Mission5Start();
    while (!shown("Canvas/Mission 5/Warning")) w.frames(1);
    EXPECT_FALSE(shown("Canvas/Mission 5/Stop"));
    while (!stopGo()->freeze) w.frames(1);
    w.frames(1);
    EXPECT_TRUE(shown("Canvas/Mission 5/Stop"));
    StageRect freeze = uiRect(*at("Canvas/Mission 5/FreezeImage"));
    StageRect said = uiRect(*at("Canvas/Mission 5/MissionText"));
    EXPECT_EQ(intersect(freeze, said).area(), 0.0f);
}

TEST_F(MissionFairness, MissionSixsCarIsSeenClearOfItsControlsAndCrashesWhereItIs) {
    play(6);
    SceneObject* car = w.find("Canvas/Mission 6/Maze/Car");
    StageRect c = uiRect(*car);
    EXPECT_GE(c.w * kPhoneCssWidth / kStageW, 36.0f);  // CSS pixels on the phone
    for (SceneObject* control : w.find("Canvas/Mission 6/Controls")->children())
        EXPECT_EQ(intersect(c, uiRect(*control)).area(), 0.0f) << control->name();
    for (const char* top : {"Canvas/TopBar/Score", "Canvas/Mission 6/Title"})
        for (SceneObject* o : w.find("Canvas/Mission 6/Maze")->children()) {
            if (!o->get<Image>()) continue;
            EXPECT_EQ(intersect(uiRect(*o), uiRect(*at(top))).area(), 0.0f) << top << " " << o->name();
        }
    press("Canvas/Mission 6/Controls/left");
    seconds(1);
    ASSERT_TRUE(shown("Canvas/Mission 6/BombEffect"));
    StageRect fx = uiRect(*at("Canvas/Mission 6/BombEffect"));
    StageRect at = uiRect(*car);
    EXPECT_NEAR(fx.cx, at.cx, 40);
    EXPECT_NEAR(fx.cy, at.cy, 40);
}

// The spots' names decide what a touch does: one named otherwise would answer nothing.
TEST(MissionFairnessContent, ASpotThatIsNeitherRightNorWrongFailsAtLoad) {
    std::ifstream in(std::string(ZT_CONTENT_DIR) + "/scenes/mission_mode.json");
    std::stringstream s;
    s << in.rdbuf();
    std::string scene = s.str();
    const std::string from = "\"name\": \"Spot9\",";
    auto at = scene.find(from);
    ASSERT_NE(at, std::string::npos);
    auto x = scene.find("\"name\": \"X\"", at);
    scene.replace(x, 11, "\"name\": \"Answer4\"");
    auto path = scene.find("Spot9/X");
    scene.replace(path, 7, "Spot9/Answer4");
    World w;
    w.open({{"mission_mode", scene}});
    auto errors = w.journal(Event::Error);
    ASSERT_FALSE(errors.empty());
    EXPECT_NE(errors[0].find("Spot9/Answer4' is neither a right spot"), std::string::npos) << errors[0];
}

}  // namespace
}  // namespace zt::test

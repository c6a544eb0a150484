// Ways a player could get stuck, lose a clear or score twice in the missions' games: the same
// card twice, a second press of a clearing control, a touch under a stone, the car leaving the
// maze, a sound that never plays and music that outlives its scene.
#include <cmath>
#include <functional>

#include "tests/missions/mission_fixture.h"

namespace zt::test {
namespace {

using MissionDeadEnds = MissionFixture;

TEST_F(MissionDeadEnds, TheSameCardTwiceIsNotAPair) {
    play(1);
    const std::string deck = "Canvas/Mission 1/Cards/";
    // A double press on one card of each pair counts nothing; its partner then makes the pair.
    int pairs = 0;
    for (const char* c : {"1", "3", "5", "7"}) {
        press(deck + c);
        press(deck + c);
        EXPECT_EQ(cards()->flipSocre, pairs) << c;
        EXPECT_TRUE(cards()->isOpen) << c;  // still waiting for the partner
        press(deck + std::to_string(std::stoi(c) + 1));
        EXPECT_EQ(cards()->flipSocre, ++pairs) << c;
    }
    // Four double presses alone clear nothing.
    play(1);
    for (const char* c : {"2", "4", "6", "8"}) {
        press(deck + c);
        press(deck + c);
    }
    EXPECT_EQ(cards()->flipSocre, 0);
    seconds(3);
    EXPECT_FALSE(shown("Canvas/Clear"));
}

// The controls that clear a mission work once: during the banner they are off, and a second
// call raises no second banner.
TEST_F(MissionDeadEnds, ClearingControlsAreOffOnceTheMissionIsCleared) {
    struct Case {
        int mission;
        std::function<void()> clear;
        std::vector<std::string> controlsOff;
        std::function<void()> again;
    };
    const char* names[6] = {"바위취", "돌단풍", "맥문동", "은방울꽃", "털머위", "비비추"};
    const std::string rows = "Canvas/Mission 3/Mission31/Rows/Row";
    const Case cases[] = {
        {3,
         [&] {
             for (int i = 0; i < 6; ++i) answers()->inputFieldList[i]->text = names[i];
             press("Canvas/Mission 3/Mission31/Check");
         },
         {"Canvas/Mission 3/Mission31/Check", rows + "1/Name", rows + "6/Name"},
         [&] { answers()->Answer(); }},
        {7,
         [&] { press("Canvas/Mission 7/Mission71/Buttons/Answer"); },
         {"Canvas/Mission 7/Mission71/Buttons/Answer", "Canvas/Mission 7/Mission71/Buttons/Frog"},
         [&] { animals()->Mission7(at("Canvas/Mission 7/Mission71/Buttons/Answer")); }},
        {8,
         [&] {
             number()->m8InputField->text = "73";
             press("Canvas/Mission 8/Submit");
         },
         {"Canvas/Mission 8/Submit", "Canvas/Mission 8/Number"},
         [&] { number()->M8AnswerCheck(); }},
    };
    for (const Case& c : cases) {
        play(c.mission);
        c.clear();
        for (const std::string& path : c.controlsOff) {
            SceneObject* o = at(path);
            auto* b = o->get<Button>();
            auto* f = o->get<InputField>();
            ASSERT_TRUE(b || f) << path;
            EXPECT_FALSE(b ? b->interactable : f->interactable) << path;
        }
        c.again();
        seconds(3);
        EXPECT_EQ(count(Event::Sound, "Result"), 1) << c.mission;
        EXPECT_EQ(mm()->curHp, 3) << c.mission;
    }
}

TEST_F(MissionDeadEnds, PlantNamesJudgedRightStayRight) {
    play(3);
    const char* names[6] = {"바위취", "돌단풍", "맥문동", "은방울꽃", "털머위", "비비추"};
    for (int i = 0; i < 6; ++i) answers()->inputFieldList[i]->text = i == 2 ? "?" : names[i];
    answers()->Answer();
    EXPECT_EQ(mm()->curHp, 2);
    EXPECT_FALSE(answers()->inputFieldList[0]->interactable);
    EXPECT_TRUE(answers()->inputFieldList[2]->interactable);
    answers()->inputFieldList[0]->text = "틀린 이름";  // a right field cannot be spoilt afterwards
    answers()->inputFieldList[2]->text = names[2];
    answers()->Answer();
    EXPECT_EQ(mm()->curHp, 2);
    EXPECT_EQ(answers()->inputFieldList[0]->text, names[0]);
    EXPECT_TRUE(shown("Canvas/Clear"));
}

TEST_F(MissionDeadEnds, MissionSevenPlaysTheAnimalsVoiceAndPlaysItAgain) {
    play(7);
    EXPECT_EQ(count(Event::Sound, "AnimalSound"), 0);
    seconds(2.1);  // after the keeper's line
    EXPECT_EQ(count(Event::Sound, "AnimalSound"), 1);
    press("Canvas/Mission 7/Mission71/Replay");
    EXPECT_EQ(count(Event::Sound, "AnimalSound"), 2);
}

TEST_F(MissionDeadEnds, AFallingTouchTakesWhatIsDrawnOnTop) {
    const std::string field = "Canvas/Mission 4/Field/";
    struct Case {
        int buttonOrder;  // the button's picture order; the stone keeps 0 and comes later
        const char* block;
        int hearts;
    };
    for (Case c : {Case{0, "M4 Failed", 2}, Case{1, "3Btn", 3}}) {
        play(4);
        seconds(2);
        ASSERT_TRUE(falling()->falling());
        SceneObject* button = at(field + "3btn");
        SceneObject* stone = at(field + "Stone4");
        button->get<Image>()->order = c.buttonOrder;
        stone->setWorldPosition(button->worldPosition());  // the stone lies over the button
        w.engine->pointerDownOn(button);
        w.frames(1);
        EXPECT_EQ(count(Event::BlockStarted, c.block), 1) << c.buttonOrder;
        EXPECT_EQ(mm()->curHp, c.hearts) << c.buttonOrder;
    }
}

class CarBounds : public MissionFixture {
protected:
    CarController* car() { return w.engine->findFirst<CarController>(); }
    void drive(const char* control, double s) {
        press(std::string("Canvas/Mission 6/Controls/") + control);
        seconds(s);
    }
};

// A wrong turn that meets no bomb ends at the maze's bounds: a crash, and back to the start.
TEST_F(CarBounds, AWrongTurnIntoTheOpenCrashesAtTheBoundsAndStartsAgain) {
    struct Case {
        std::vector<const char*> legs;  // the legs before the wrong turn, each to its checkpoint
        const char* wrong;
    };
    for (const Case& c : {Case{{}, "right"}, Case{{}, "down"}, Case{{"up"}, "left"}, Case{{"up", "right"}, "right"}}) {
        play(6);
        for (const char* leg : c.legs) drive(leg, 1.5);
        ASSERT_EQ(car()->pos, static_cast<int>(c.legs.size()));
        drive(c.wrong, 4);
        EXPECT_EQ(mm()->curHp, 2) << c.wrong;
        Vec3 p = car()->object().local().position;
        EXPECT_EQ(p, (Vec3{0, -470, 0})) << c.wrong;
        EXPECT_FALSE(car()->move) << c.wrong;
        EXPECT_EQ(car()->pos, 0) << c.wrong;
        for (auto& b : car()->buttonList) EXPECT_TRUE(b->interactable) << c.wrong;
        EXPECT_TRUE(car()->naviList[0]->activeSelf()) << c.wrong;
    }
}

// The scanner view hides the maze (the penalty's "회복 QR 찍기" while the car is on its way or has
// just crashed): what the car was doing is finished when the maze is back. On its way, it drives
// on to its checkpoint; crashed, it is put back at the start without the failure line. Either
// way its controls work again.
TEST_F(CarBounds, TheScannerOverTheMazeLeavesNothingHalfDone) {
    struct Case {
        const char* control;
        bool crash;  // wait for the crash before the scanner opens
    };
    for (const Case& c : {Case{"up", false}, Case{"right", true}}) {
        play(6);
        press(std::string("Canvas/Mission 6/Controls/") + c.control);
        seconds(0.2);
        for (int i = 0; c.crash && i < 120 && !car()->failText->activeSelf(); ++i) w.frames(1);
        ASSERT_EQ(car()->failText->activeSelf(), c.crash) << c.control;
        Vec3 before = car()->object().local().position;
        mm()->Recovery();
        seconds(1);
        mm()->QRCodeScanOff();
        seconds(1.5);
        Vec3 p = car()->object().local().position;
        if (c.crash) {
            EXPECT_EQ(p, (Vec3{0, -470, 0}));
            EXPECT_EQ(car()->pos, 0);
            EXPECT_TRUE(car()->naviList[0]->activeSelf());
        } else {
            EXPECT_GT(p.y, before.y);
            EXPECT_EQ(car()->pos, 1);
        }
        EXPECT_FALSE(car()->failText->activeSelf()) << c.control;
        EXPECT_FALSE(car()->move) << c.control;
        for (auto& b : car()->buttonList) EXPECT_TRUE(b->interactable) << c.control;
    }
}

// Each arrow stands at its own place, near the stop it leaves from, and points at the next stop.
TEST_F(CarBounds, EachArrowPointsFromItsStopTowardsTheNext) {
    play(6);
    std::vector<Vec3> stops{at("Canvas/Mission 6/Maze/Start")->local().position};
    for (auto* o : at("Canvas/Mission 6/Maze")->children())
        if (o->name() == "Pos") stops.push_back(o->local().position);
    stops.push_back(at("Canvas/Mission 6/Maze/Goal")->local().position);
    ASSERT_EQ(stops.size(), 11u);
    for (size_t k = 0; k < 10; ++k) {
        SceneObject* arrow = car()->naviList[k].get();
        Vec3 a = arrow->local().position;
        for (size_t j = 0; j < k; ++j) EXPECT_FALSE(car()->naviList[j]->local().position == a) << k << " " << j;
        Vec3 from = stops[k], to = stops[k + 1];
        EXPECT_LT(std::hypot(a.x - from.x, a.y - from.y), 120) << k;
        Vec3 points = arrow->local().rotation.rotate({0, 1, 0});
        Vec3 way = to - from;
        float len = std::hypot(way.x, way.y);
        EXPECT_GT((points.x * way.x + points.y * way.y) / len, 0.5f) << k;  // within 60° of the way
    }
}

TEST_F(MissionDeadEnds, MissionFiveIsNotStartedAgainOnceCleared) {
    play(5);
    for (const char* code : {"Mission5", "M5Play", "M5Clear"}) mm()->Scanned(code);
    EXPECT_EQ(count(Event::Sound, "Result"), 1);
    for (const char* code : {"M5Play", "M5Clear"}) {
        mm()->Scanned(code);
        EXPECT_FALSE(stopGo()->mission5Start) << code;
        EXPECT_TRUE(shown("Toast")) << code;
    }
    seconds(2);
    EXPECT_EQ(count(Event::Sound, "Result"), 1);
    EXPECT_EQ(count(Event::Sound, "Mission5"), 1);
    EXPECT_TRUE(shown("Canvas/Quiz5"));
}

TEST_F(MissionDeadEnds, StopAndGoMusicEndsWithTheScene) {
    play(5);
    stopGo()->Mission5Start();
    w.frames(1);
    AudioSource* music = at("Mission5")->get<AudioSource>();
    ASSERT_TRUE(music->isPlaying());
    mm()->LoadModeScene();
    w.frames(2);
    EXPECT_EQ(w.engine->activeScene(), "02.Mode_Select");
    EXPECT_FALSE(music->isPlaying());
}

}  // namespace
}  // namespace zt::test

// The missions that move: falling buttons and stones (4), stop and go (5) and the car maze (6).
#include "missions/btn_respawn.h"
#include "tests/missions/mission_fixture.h"

namespace zt::test {
namespace {

using MissionMotion = MissionFixture;

const std::string kField = "Canvas/Mission 4/Field/";

// The touch lands at the object's place, so something drawn on top there takes it instead. The
// frame afterwards lets the game handle it.
void touch(World& w, SceneObject* o) {
    w.engine->pointerDownOn(o);
    w.frames(1);
}

TEST_F(MissionMotion, StonesFallAndCaughtButtonsStay) {
    play(4);
    seconds(2);  // the introduction ends by starting the falling
    ASSERT_TRUE(falling()->falling());
    SceneObject* stone = at(kField + "Stone2");
    SceneObject* button = at(kField + "2btn");
    float s0 = stone->local().position.y, b0 = button->local().position.y;
    w.frames(3);
    // The speed is per second, so three frames of 1/30 s move the stone by a tenth of fallSpeed.
    EXPECT_NEAR(stone->local().position.y, s0 - 3 * falling()->fallSpeed / 30, 1e-4);
    touch(w, button);
    EXPECT_EQ(count(Event::BlockStarted, "2Btn"), 1);
    float caughtAt = button->local().position.y;
    // The button fell until it was caught, and from then on its height must not change at all,
    // hence the exact comparison below.
    EXPECT_LT(caughtAt, b0);
    w.frames(10);
    EXPECT_EQ(button->local().position.y, caughtAt);
}

// A caught button stays put only until a stone is touched. The stone costs a heart and sets the
// button falling again.
TEST_F(MissionMotion, TouchesArePausedTwoSecondsAfterAHitAndAStoneReleasesAll) {
    play(4);
    seconds(2);
    touch(w, at(kField + "1btn"));
    touch(w, at(kField + "Stone1/X"));  // within the pause: not even tested
    EXPECT_EQ(mm()->curHp, 3);
    // Once the pause is over, the next touch is tested again. The caught button must then be
    // refused for being caught, not because of the pause.
    seconds(2);
    touch(w, at(kField + "1btn"));  // already caught: no block again
    EXPECT_EQ(count(Event::BlockStarted, "1Btn"), 1);
    // Another full wait keeps the stone's touch clear of any pause, so a missing heart loss cannot
    // be blamed on it.
    seconds(2);
    touch(w, at(kField + "Stone1/X"));
    EXPECT_EQ(mm()->curHp, 2);
    EXPECT_EQ(count(Event::BlockStarted, "M4 Failed"), 1);
    EXPECT_EQ(w.vibrator.count, 1);
    // The height is read after the stone's touch, so one frame is enough to show that the button
    // moves again.
    float y = at(kField + "1btn")->local().position.y;
    w.frames(1);
    EXPECT_LT(at(kField + "1btn")->local().position.y, y);  // falls again
}

TEST_F(MissionMotion, TheLastButtonDecidesTheDelayOfTheClear) {
    struct Case {
        std::vector<int> order;
        double delay;
    };
    // Ending on button 5 delays the clear by two seconds, ending on button 1 by one second.
    for (const Case& c : {Case{{1, 2, 3, 4, 5}, 2.0}, Case{{5, 4, 3, 2, 1}, 1.0}}) {
        play(4);
        seconds(2);
        for (size_t i = 0; i < c.order.size(); ++i) {
            SceneObject* b = at(kField + std::to_string(c.order[i]) + "btn");
            // Falling objects may cover one another; wait out the pause and try again.
            for (int attempt = 0; attempt < 6 && !count(Event::BlockStarted, std::to_string(c.order[i]) + "Btn");
                 ++attempt) {
                // The journal tells whether the button was really caught. It belongs to the
                // engine, which play() builds anew, so catches from the previous case are not
                // counted.
                touch(w, b);
                if (!count(Event::BlockStarted, std::to_string(c.order[i]) + "Btn")) seconds(2);
            }
            // There is no wait after the last button, because the delay of the clear is measured
            // from its catch.
            if (i + 1 < c.order.size()) seconds(2);
        }
        // This stops one frame short of the delay: for 2.0 s it runs 59 frames, and the 60th must
        // bring the banner.
        seconds(c.delay - 1.0 / 30);
        EXPECT_FALSE(shown("Canvas/Clear")) << c.delay;
        w.frames(1);
        EXPECT_TRUE(shown("Canvas/Clear")) << c.delay;
        EXPECT_FALSE(falling()->falling());
    }
}

TEST_F(MissionMotion, TheRespawnZoneSendsOnlyTaggedObjectsBackAbove) {
    play(4);
    SceneObject* floor = at(kField + "Floor");
    SceneObject* spawn = at(kField + "Spawn");
    auto* zone = floor->get<BtnReSpawn>();
    SceneObject* stone = at(kField + "Stone3/X");
    // The place above may differ from one return to the next, so the bounds are checked over many:
    // at most 2.5 to either side of the spawn point and 0 to 5 above it.
    for (int i = 0; i < 50; ++i) {
        // The trigger is called directly, which saves waiting for the stone to fall to the floor.
        zone->onTriggerEnter2D(*stone->get<Collider2D>());
        // The world offset from the spawn's parent is divided by 100 to make it comparable with
        // the spawn's local position.
        Vec3 local = (stone->worldPosition() - spawn->parent()->worldPosition()) * (1.0f / 100);
        Vec3 d = local - spawn->local().position;
        EXPECT_LE(std::fabs(d.x), 2.5f + 1e-4);
        EXPECT_GE(d.y, -1e-4);
        EXPECT_LE(d.y, 5.0f + 1e-4);
    }
    // Without its tag the same stone must stay exactly where it is.
    stone->setTag("Untagged");
    Vec3 before = stone->worldPosition();
    zone->onTriggerEnter2D(*stone->get<Collider2D>());
    EXPECT_EQ(stone->worldPosition(), before);
}

// ---------------------------------------------------------------- stop and go

class StopAndGo : public MissionFixture {
protected:
    // Sets the guide flag by hand and starts the game directly instead of going through the guide.
    // The extra frame lets the start take effect.
    void startGame() {
        play(5);
        stopGo()->m5guide = true;
        stopGo()->Mission5Start();
        w.frames(1);
    }
    // Runs until the next freeze starts; the seconds it took.
    double untilFreeze() {
        // Call this only while no freeze is on, or it returns after a single frame. The limit of
        // just under 20 s keeps a game that never freezes from hanging the test.
        for (int f = 1; f < 30 * 20; ++f) {
            w.frames(1);
            if (stopGo()->freeze) return f / 30.0;
        }
        // No phase can last -1 seconds, so a missing freeze fails the caller's comparison.
        return -1;
    }
};

TEST_F(StopAndGo, WalkPhasesLastWholeSecondsWithATwoSecondWarningAndThreeSecondFreezes) {
    startGame();
    EXPECT_NEAR(untilFreeze(), 5.0, 1e-6);  // the scene's first phase
    for (int phase = 0; phase < 4; ++phase) {
        // At the start of a freeze m5Time already holds the length of the next walk, so it is read
        // here and used to time the checks below.
        float walk = stopGo()->m5Time;
        EXPECT_EQ(walk, std::floor(walk));
        EXPECT_GE(walk, 3);
        EXPECT_LE(walk, 9);
        // The freeze lasts 90 frames: it is still on after 89 and off after one more.
        w.frames(89);
        EXPECT_TRUE(stopGo()->freeze);
        w.frames(1);  // three seconds
        EXPECT_FALSE(stopGo()->freeze);
        w.frames(1);
        EXPECT_TRUE(shown("Canvas/Mission 5/Move"));
        EXPECT_FALSE(shown("Canvas/Mission 5/Warning"));
        // For a walk of 5 s this runs 3 * 30 - 3 = 87 frames, which with the frame above makes 88,
        // just before the warning is due at 90. Three more frames step past it.
        w.frames(static_cast<int>(walk - 2) * 30 - 3);
        EXPECT_FALSE(shown("Canvas/Mission 5/Warning"));
        w.frames(3);
        EXPECT_TRUE(shown("Canvas/Mission 5/Warning"));
        EXPECT_FALSE(shown("Canvas/Mission 5/ScanBtn"));
        // The tolerance of 0.05 s leaves room for the one frame by which the steps above
        // overshoot.
        EXPECT_NEAR(untilFreeze(), 2.0, 0.05);
    }
    // A device at rest loses no heart in any of the freezes.
    EXPECT_EQ(mm()->curHp, 3);
}

TEST_F(StopAndGo, AChangeOfExactlyTheDeadRangePassesAndJustAboveFails) {
    struct Case {
        float dx, dy, dz;
        bool fails;
    };
    // The limit itself still passes, so the comparison must be strict. nextafter gives the
    // smallest float above 0.3, which must already fail on either axis tried and in either sign.
    const float r = 0.3f;
    for (Case c : {Case{r, 0, 0, false},
                   {0, -r, 0, false},
                   {0, 0, r, false},
                   {std::nextafter(r, 1.0f), 0, 0, true},
                   {0, 0, -std::nextafter(r, 1.0f), true}}) {
        startGame();
        // The cases only mean something if the scene uses the same limit, so this stops the test
        // when it does not.
        ASSERT_EQ(stopGo()->deadRange, r);
        untilFreeze();
        // The device moves only once the freeze is on. dz is added to -1, so cases that leave it
        // at 0 keep the z reading at -1.
        w.accel.ax = c.dx, w.accel.ay = c.dy, w.accel.az = -1.0f + c.dz;
        w.frames(2);
        EXPECT_EQ(mm()->curHp, c.fails ? 2 : 3) << c.dx << " " << c.dy << " " << c.dz;
        EXPECT_EQ(shown("Canvas/Mission 5/ReturnText"), c.fails);
        // A failed freeze also stops the game and shows the text that sends the player back.
        EXPECT_EQ(stopGo()->mission5Start, !c.fails);
        // The simulated device outlives the restart in play(), so it must be put back at rest
        // before the next case.
        w.accel = SimAccelerometer{};
    }
}

TEST_F(StopAndGo, TheClockStandsStillWhileTheScannerIsOpenAndNothingHappensAfterTheClear) {
    startGame();
    seconds(1);
    float left = stopGo()->m5Time;
    stopGo()->M5QRCodeScane();
    // Only about four of the first five seconds are left, so ten would bring a freeze if the clock
    // were running.
    seconds(10);
    EXPECT_EQ(stopGo()->m5Time, left);
    EXPECT_FALSE(stopGo()->freeze);
    mm()->QRCodeScanOff();
    EXPECT_FALSE(stopGo()->m5qr);
    stopGo()->M5Clear();
    // A reading of 2 is far beyond the dead range, and 20 s is longer than any walk phase. A game
    // still running would freeze and take a heart.
    w.accel.ax = 2;
    seconds(20);
    EXPECT_EQ(mm()->curHp, 3);
    EXPECT_FALSE(stopGo()->freeze);
    EXPECT_TRUE(shown("Canvas/Quiz5"));
}

// ---------------------------------------------------------------- the car

class CarMaze : public MissionFixture {
protected:
    CarController* car() { return w.engine->findFirst<CarController>(); }
    SceneObject* carObject() { return &car()->object(); }
    // The default of 1.5 s is long enough for each leg to reach its checkpoint.
    void drive(const char* control, double s = 1.5) {
        press(std::string("Canvas/Mission 6/Controls/") + control);
        seconds(s);
    }
};

TEST_F(CarMaze, EachDirectionTurnsTheCarToItsHeading) {
    struct Case {
        const char* control;
        float heading;
        Vec2 way;
    };
    // Angles grow anticlockwise from up: turning (0, 1) by 90 gives (-1, 0), which is left.
    for (Case c : {Case{"left", 90, {-1, 0}}, {"right", -90, {1, 0}}, {"up", 0, {0, 1}}, {"down", -180, {0, -1}}}) {
        play(6);
        carObject()->local().position = {-250, 0, 0};  // open ground on every side
        press(std::string("Canvas/Mission 6/Controls/") + c.control);
        EXPECT_TRUE(car()->move);
        w.frames(1);
        // The controls stay off while the car is moving, so a second direction cannot be given on
        // the way.
        for (auto& b : car()->buttonList) EXPECT_FALSE(b->interactable);
        // The turn takes a moment, so the heading is read only after it has had time to finish.
        seconds(0.3);
        Vec3 facing = carObject()->local().rotation.rotate({0, 1, 0});
        EXPECT_NEAR(facing.x, c.way.x, 1e-3) << c.control;
        EXPECT_NEAR(facing.y, c.way.y, 1e-3) << c.control;
        Vec3 p1 = carObject()->local().position;
        w.frames(3);
        Vec3 p2 = carObject()->local().position;
        // Three frames cover a tenth of moveSpeed along the heading and nothing across it.
        EXPECT_NEAR(p2.x - p1.x, c.way.x * 3 * car()->moveSpeed / 30, 0.5f) << c.control;
        EXPECT_NEAR(p2.y - p1.y, c.way.y * 3 * car()->moveSpeed / 30, 0.5f) << c.control;
    }
}

TEST_F(CarMaze, CheckpointsStopTheCarAndShowTheNextArrow) {
    play(6);
    EXPECT_TRUE(car()->naviList[0]->activeSelf());
    const char* legs[] = {"up", "right", "up", "left", "up", "right", "up", "left", "up"};
    for (int i = 0; i < 9; ++i) {
        drive(legs[i]);
        EXPECT_FALSE(car()->move) << i;
        EXPECT_EQ(car()->pos, i + 1);
        // The arrow shown is the one whose index equals pos: after the first leg pos is 1 and only
        // arrow 1 is active.
        for (int k = 0; k < 10; ++k) EXPECT_EQ(car()->naviList[k]->activeSelf(), k == i + 1) << i << " " << k;
        for (auto& b : car()->buttonList) EXPECT_TRUE(b->interactable);
    }
    // A tenth checkpoint has no arrow of its own.
    SceneObject* checkpoint = nullptr;
    for (auto* o : w.find("Canvas/Mission 6/Maze")->children())
        if (o->name() == "Pos") checkpoint = o;
    // The trigger is raised by hand because the nine legs have already used the route's stops. pos
    // becomes 10, one past the last of the ten arrows, and must not be used as an index.
    car()->onTriggerEnter2D(*checkpoint->get<Collider2D>());
    EXPECT_EQ(car()->pos, 10);
    for (auto& a : car()->naviList) EXPECT_FALSE(a->activeSelf());
    seconds(0.2);
    // From the last stop, right leads to the goal, and the clear is up within the drive's 1.5 s.
    drive("right");
    EXPECT_TRUE(shown("Canvas/Clear"));
    seconds(1);
    EXPECT_TRUE(shown("Canvas/Quiz6"));
}

TEST_F(CarMaze, ABombSendsTheCarBackToTheStartFacingUp) {
    play(6);
    drive("up");
    // The drive is cut short so that the car is still on its way, turned to the right, when the
    // bomb is raised by hand.
    drive("right", 0.2);
    SceneObject* bomb = w.find("Canvas/Mission 6/Maze/Bomb");
    car()->onTriggerEnter2D(*bomb->get<Collider2D>());
    // The stop, the lost progress and the heart come with the hit itself. The return to the start
    // is checked two seconds later, when the failure text has gone.
    EXPECT_FALSE(car()->move);
    EXPECT_EQ(car()->pos, 0);
    EXPECT_EQ(mm()->curHp, 2);
    EXPECT_TRUE(shown("Canvas/Mission 6/FailText"));
    seconds(2);
    EXPECT_FALSE(shown("Canvas/Mission 6/FailText"));
    Vec3 facing = carObject()->local().rotation.rotate({0, 1, 0});
    // The car was heading right when it was hit, so facing up proves that the rotation is reset
    // along with the position.
    EXPECT_NEAR(facing.x, 0, 1e-6);
    EXPECT_NEAR(facing.y, 1, 1e-6);
    EXPECT_EQ(carObject()->local().position, (Vec3{0, -470, 0}));
    EXPECT_TRUE(car()->naviList[0]->activeSelf());
    EXPECT_EQ(count(Event::Sound, "Bomb"), 1);
}

}  // namespace
}  // namespace zt::test

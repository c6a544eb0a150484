// The AR view: the content anchored to the world by the phone's orientation, the camera asked
// for while it is shown, the notice when the camera cannot be used, and the poses that move the
// animal's picture.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/ar/ar_view.h"
#include "platform/engine/parts.h"
#include "platform/engine/pose.h"
#include "platform/ui/controls.h"
#include "tests/support/world.h"

namespace zt {
namespace {

constexpr float kPi = 3.14159265f;
const float kFocal = 640 / std::tan(30 * kPi / 180);  // the default 60-degree view

constexpr const char* kScene = R"({"objects": [
    {"name": "AR", "components": [{"type": "ARView", "backdrop": "Backdrop", "notice": "Notice", "distance": 2,
                                   "startAt": [0, 20]}],
     "children": [{"name": "Animal", "size": [80, 80], "components": [{"type": "Renderer", "sprite": "AR/Rabbit"},
                     {"type": "Animator", "poses": [{"param": "isDig", "motion": "dig", "seconds": 1.5},
                                                    {"param": "isSleep", "motion": "lie", "seconds": 2}]}]},
                  {"name": "Carrot", "position": [50, 0, 20], "size": [20, 20]}]},
    {"name": "Backdrop"},
    {"name": "Notice", "active": false, "children": [{"name": "Label", "components": [{"type": "Text"}]}]}]})";

class ArViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        w.arCamera.angles = {true, 0, 90, 0};  // upright, facing north
        w.open({{"ar", kScene}});
        w.frames(1);
        view = w.engine->findFirst<ARView>();
        ASSERT_NE(view, nullptr);
    }
    void turn(float alpha, float beta, float gamma) {
        w.arCamera.angles = {true, alpha, beta, gamma};
        w.frames(1);
    }
    ArPlacement at(const char* name) {
        ArPlacement p;
        EXPECT_TRUE(view->place(*w.find(name), p)) << name << " is not in view";
        return p;
    }
    // Where the world origin (the animal's feet) is on the stage.
    std::pair<float, float> origin() {
        float x = 0, y = 0, d = 0;
        EXPECT_TRUE(view->project({0, 0, 0}, x, y, d));
        return {x, y};
    }
    test::World w;
    ARView* view = nullptr;
};

TEST_F(ArViewTest, TheOriginFirstShowsWhereTheContentSaysWhicheverWayThePhonePoints) {
    struct Case {
        const char* how;
        DeviceAngles angles;
    };
    const Case cases[] = {{"upright, north", {true, 0, 90, 0}},
                          {"upright, east", {true, 270, 90, 0}},
                          {"tilted down, west", {true, 90, 60, 0}},
                          {"leaning, south", {true, 180, 80, 15}},
                          {"no sensors", {false, 0, 0, 0}}};
    for (const Case& c : cases) {
        w.arCamera.angles = c.angles;
        w.find("AR")->setActive(false);
        w.find("AR")->setActive(true);  // the view opens again
        w.frames(1);
        auto [x, y] = origin();
        EXPECT_NEAR(x, 360, 0.5) << c.how;
        EXPECT_NEAR(y, 620, 0.5) << c.how;
        // 80 cm at 2 m, give or take the perspective of a tilted phone.
        ArPlacement a = at("AR/Animal");
        EXPECT_NEAR(a.h, kFocal * 0.8f / 2, kFocal * 0.8f / 2 * 0.15f) << c.how;
        EXPECT_NEAR(a.rot, 0, 5) << c.how << ": upright in the world";
        EXPECT_LT(a.cy, y) << c.how << ": the picture stands on the origin";
    }
}

TEST_F(ArViewTest, TurningThePhoneMovesTheContentTheOtherWayAndBackExactly) {
    const ArPlacement before = at("AR/Animal");
    turn(20, 90, 0);  // turned 20 degrees to the left
    const ArPlacement left = at("AR/Animal");
    EXPECT_NEAR(left.cx - before.cx, kFocal * std::tan(20 * kPi / 180), 3) << "the animal slides right";
    EXPECT_NEAR(left.h, before.h, before.h * 0.1f);
    turn(0, 110, 0);  // tilted up 20 degrees
    auto [x, y] = origin();
    EXPECT_NEAR(x, 360, 0.5);
    // It stood 20 pixels above the centre: now 20 degrees less that angle below it.
    EXPECT_NEAR(y, 640 + kFocal * std::tan(20 * kPi / 180 - std::atan(20 / kFocal)), 3) << "the animal sinks";
    turn(0, 90, 0);
    const ArPlacement back = at("AR/Animal");
    EXPECT_NEAR(back.cx, before.cx, 0.01);
    EXPECT_NEAR(back.cy, before.cy, 0.01);
    EXPECT_NEAR(back.w, before.w, 0.01);
    turn(180, 90, 0);  // facing away
    ArPlacement p;
    EXPECT_FALSE(view->place(*w.find("AR/Animal"), p)) << "behind the player, nothing is drawn";
}

TEST_F(ArViewTest, RollingThePhoneKeepsTheAnimalUprightInTheWorld) {
    // Held sideways (landscape), still facing north.
    turn(90, 0, -90);
    // Whatever the roll, the picture's up stays the world's up: the rotation on the screen is the
    // angle of the world's up there.
    float x0, y0, d0, x1, y1, d1;
    ASSERT_TRUE(view->project({0, 40, 0}, x0, y0, d0));
    ASSERT_TRUE(view->project({0, 60, 0}, x1, y1, d1));
    const float worldUp = std::atan2(x1 - x0, y0 - y1) * 180 / kPi;
    EXPECT_NEAR(std::fabs(at("AR/Animal").rot - worldUp), 0, 2);
    EXPECT_GT(std::fabs(worldUp), 45) << "the phone's roll shows";
}

TEST_F(ArViewTest, APhonePointingAtTheGroundPutsTheOriginAheadNotInTheFloor) {
    w.arCamera.angles = {true, 0, 10, 0};  // nearly flat, top to the north
    w.find("AR")->setActive(false);
    w.find("AR")->setActive(true);
    w.frames(1);
    turn(0, 90, 0);  // raised upright
    auto [x, y] = origin();
    EXPECT_NEAR(x, 360, 0.5);
    EXPECT_NEAR(y, 640 + kFocal * std::tan(30 * kPi / 180), 3) << "30 degrees below the horizon, ahead";
}

TEST_F(ArViewTest, SensorsThatAnswerLateMoveTheOriginInFrontOfThePhoneOnce) {
    w.arCamera.angles = {false, 0, 0, 0};
    w.find("AR")->setActive(false);
    w.find("AR")->setActive(true);
    w.frames(1);
    turn(200, 70, 5);  // the first real reading
    auto [x, y] = origin();
    EXPECT_NEAR(x, 360, 0.5);
    EXPECT_NEAR(y, 620, 0.5);
    turn(220, 70, 5);  // from now on it stays put in the world
    EXPECT_GT(origin().first, 500);
}

TEST_F(ArViewTest, WhereTheBrowserFindsTheGroundTheContentStandsOnIt) {
    // Eye height 1.4 m, 3 m from the point found on the ground, looking level at it.
    w.arCamera.tracked = true;
    w.arCamera.pose = {{0, 1.4f, 3}, Quat{}, 1000, 1000, 360, 640};
    w.frames(1);
    auto [x, y] = origin();
    EXPECT_NEAR(x, 360, 0.01);
    EXPECT_NEAR(y, 640 + 1000 * 1.4f / 3, 0.5) << "the feet on the ground, below the horizon";
    ArPlacement a = at("AR/Animal");
    EXPECT_NEAR(a.h, 1000 * 0.8f / 3, 1) << "80 cm at 3 m";
    // Stepping a metre to the right: the animal stays on its spot, a metre to the left of the view.
    w.arCamera.pose.position = {1, 1.4f, 3};
    w.frames(1);
    EXPECT_NEAR(origin().first, 360 - 1000 / 3.0f, 0.5);
    // Turned half round: behind the player.
    w.arCamera.pose.rotation = Quat::fromEuler({0, 180, 0});
    ArPlacement p;
    EXPECT_FALSE(view->place(*w.find("AR/Animal"), p));
    // The orientation is not used meanwhile; tracking lost, the view goes back to it.
    w.arCamera.tracked = false;
    w.frames(1);
    EXPECT_TRUE(view->place(*w.find("AR/Animal"), p));
}

TEST_F(ArViewTest, AskingForTheCameraAndTellingWhenItCannotBeUsed) {
    EXPECT_TRUE(w.arCamera.wanted());
    struct Case {
        CameraFeed gives;
        bool notice;
        std::string text;
    };
    const Case cases[] = {{CameraFeed::Live, false, ""},
                          {CameraFeed::Refused, true, view->refusedText},
                          {CameraFeed::Opening, false, ""},
                          {CameraFeed::Absent, true, view->absentText}};
    for (const Case& c : cases) {
        w.arCamera.gives = c.gives;
        w.frames(1);
        EXPECT_EQ(w.find("Notice")->activeInHierarchy(), c.notice) << static_cast<int>(c.gives);
        if (c.notice) {
            EXPECT_EQ(w.find("Notice/Label")->get<Text>()->text, c.text);
        }
    }
    w.find("AR")->setActive(false);
    w.frames(1);
    EXPECT_FALSE(w.arCamera.wanted()) << "hidden, the view lets the camera go";
    EXPECT_FALSE(w.find("Notice")->activeInHierarchy());
    EXPECT_EQ(ARView::live(*w.engine), nullptr);
}

TEST_F(ArViewTest, ContentPositionsAreCentimetresAroundTheOrigin) {
    // The carrot, 50 cm to the right and 20 cm nearer, shows right of the animal and nearer.
    const ArPlacement a = at("AR/Animal"), c = at("AR/Carrot");
    EXPECT_GT(c.cx, a.cx + 150);
    EXPECT_NEAR(c.w, kFocal * 0.2f / 1.8f, 2);
    EXPECT_FALSE(view->isContent(*w.find("Backdrop")));
}

TEST_F(ArViewTest, ATriggerPlaysItsMotionOnceAndABooleanHoldsIts) {
    const ArPlacement rest = at("AR/Animal");
    Animator* an = w.find("AR/Animal")->get<Animator>();
    an->SetTrigger("isDig");
    w.frames(12);  // 0.4 s into the 1.5 s dig
    const ArPlacement digging = at("AR/Animal");
    EXPECT_GT(std::fabs(digging.rot - rest.rot) + std::fabs(digging.cy - rest.cy), 5) << "the dig shows";
    w.frames(40);
    EXPECT_NEAR(at("AR/Animal").cy, rest.cy, 0.01) << "and ends at rest";
    an->SetBool("isSleep", true);
    w.frames(90);
    EXPECT_NEAR(at("AR/Animal").rot, 80, 0.5) << "asleep, it lies down and stays down";
    an->SetBool("isSleep", false);
    w.frames(1);
    EXPECT_NEAR(at("AR/Animal").rot, 0, 0.5);
}

TEST(Poses, TriggeredMotionsStartAndEndAtRest) {
    for (const char* m : {"hop", "sway", "shake", "dig", "grow"}) {
        for (float t : {0.0f, 1.0f}) {
            PoseOffset p = motionAt(m, t);
            EXPECT_NEAR(p.dx, 0, 1e-3) << m << " " << t;
            EXPECT_NEAR(p.dy, 0, 1e-3) << m << " " << t;
            EXPECT_NEAR(p.turn, 0, 1e-3) << m << " " << t;
            EXPECT_NEAR(p.scale, 1, 1e-3) << m << " " << t;
        }
        EXPECT_NE(motionAt(m, 0.3f), PoseOffset{}) << m << " moves in between";
    }
}

TEST(Poses, TheContentCheckNamesABadPose) {
    test::World w;
    w.open({{"ok", R"({"objects": [{"name": "A", "components": [{"type": "Animator",
        "poses": [{"param": "isRun", "motion": "gallop"}]}]}]})"}});
    bool named = false;
    for (const std::string& e : w.journal(Event::Error))
        named = named || (e.find("poses[0].motion") != std::string::npos && e.find("gallop") != std::string::npos);
    EXPECT_TRUE(named);
}

}  // namespace
}  // namespace zt

// The standalone location display — the start-up sequence's status line, the fix, the
// coordinates text and the distance display with its needle and alarm.
#include <gtest/gtest.h>

#include "location/location_display.h"
#include "platform/engine/parts.h"
#include "tests/support/course_world.h"

namespace zt {
namespace {

// Runs the location display in a small hand-written scene and checks what a visitor would see and
// hear. A test sets the simulated receiver and compass, steps the world at 30 frames a second,
// then reads back texts, shown objects, the animator flag, the vibrator count and the event
// journal. Nothing moves between calls to frames, so a change to the receiver shows only after the
// next one. The timing tests rest on that: one second is exactly 30 frames.
constexpr const char* kDisplay = R"({"objects": [
    {"name": "Fix", "components": [{"type": "GPS", "test": "Status", "latitude": 1.5, "longitude": 2.5},
        {"type": "UpdateGPSText", "coordinates": "Coords"}, {"type": "GoalGPS", "targetLat": 35.19, "targetLon": 129.04}]},
    {"name": "Finder", "components": [{"type": "DistanceUpdate", "coordinate": "Distance", "_compass": "Needle",
        "Search_Btn": "Btn", "Search_text": "Searching", "siren": "Siren", "animalDis": 20, "returnTime": 2}],
     "children": [{"name": "Body", "components": [{"type": "Animator"}]}]},
    {"name": "Status", "components": [{"type": "Text"}]}, {"name": "Coords", "components": [{"type": "Text"}]},
    {"name": "Distance", "components": [{"type": "Text"}]}, {"name": "Needle"},
    {"name": "Btn", "active": false}, {"name": "Searching"},
    {"name": "Siren", "components": [{"type": "AudioSource"}]}]})";

class Display : public ::testing::Test {
protected:
    // Receiver settings that the start-up sequence must meet, such as a disabled service or a
    // failing start, are made before the first frame runs, because that frame already writes the
    // status line.
    void open() { w.openCourse({{"d", kDisplay}}); }
    std::string text(const char* n) { return w.find(n)->get<Text>()->text; }
    bool vibrating() { return w.find("Finder/Body")->get<Animator>()->GetBool("isVibrate"); }
    test::CourseWorld w;
};

TEST_F(Display, StatusLineWhenLocationServicesAreOff) {
    w.location.enabledByUser = false;
    open();
    w.frames(1);
    EXPECT_EQ(text("Status"), "User has not enabled GPS");
    EXPECT_EQ(w.count(Event::Log, "User has not enabled GPS"), 1u);
    w.location.enabledByUser = true;  // switched on during the one-second wait
    // The first frame began the wait, so 29 more are still inside the second and the 30th ends it.
    // The old message has to stay until then, although the service is on by now.
    w.frames(29);
    EXPECT_EQ(text("Status"), "User has not enabled GPS");
    w.frames(1);
    EXPECT_EQ(text("Status"), "NO ERR");
}

TEST_F(Display, TimesOutAfterTwentyOneSecondWaits) {
    open();
    w.frames(1);
    EXPECT_EQ(w.location.status(), LocationStatus::Initializing);
    EXPECT_EQ(text("Status"), "NO ERR");
    // Twenty waits of 30 frames are 600 frames after the first one. No position is ever reported
    // here, so the service stays at Initializing until the count is used up.
    w.frames(20 * 30 - 1);
    EXPECT_EQ(text("Status"), "NO ERR");
    w.frames(1);
    EXPECT_EQ(text("Status"), "Timed out");
    EXPECT_EQ(w.count(Event::Log, "Timed out"), 1u);
}

TEST_F(Display, ReportsAFailedService) {
    w.location.failNextStart = true;
    open();
    w.frames(1);
    EXPECT_EQ(text("Status"), "Unable to determin device location");
    EXPECT_EQ(w.count(Event::Log, "Unable to determin device location"), 1u);
}

TEST_F(Display, StaysSilentWhenTheServiceRuns) {
    w.location.report(35.1, 129.1);
    open();
    w.frames(1);
    EXPECT_EQ(w.location.status(), LocationStatus::Running);
    EXPECT_EQ(text("Status"), "");
}

TEST_F(Display, CopiesTheFixAndPrintsIt) {
    open();
    w.location.report(35.18507665, 129.04419516);
    w.frames(1);
    auto* gps = GPS::Instance.get();
    ASSERT_NE(gps, nullptr);
    EXPECT_EQ(gps->latitude, 35.18507665);  // in double precision, as the receiver gave it
    EXPECT_EQ(text("Coords"), "LAT: 35.18507665 LONG: 129.04419516");
}

TEST_F(Display, WithIsGpsTheSceneCoordinatesNeverChange) {
    open();
    GPS::Instance.reset();
    w.find("Fix")->get<GPS>()->isGPS = true;
    w.location.report(35.1, 129.1);
    w.frames(3);
    EXPECT_EQ(w.find("Fix")->get<GPS>()->latitude, 1.5);
    EXPECT_EQ(w.find("Fix")->get<GPS>()->longitude, 2.5);
}

TEST_F(Display, GoalAtTheDevicePositionIsInsideAndTheAlarmWaitsForItsPeriod) {
    open();
    w.location.report(35.19, 129.04);
    // Narrowing to float moves the goal by less than a metre at these coordinates, far inside the
    // 20 m radius.
    GoalGPS::Instance->targetLat = static_cast<float>(35.19);
    GoalGPS::Instance->targetLon = static_cast<float>(129.04);
    w.frames(1);
    EXPECT_EQ(text("Distance"), "0미터");  // no space
    EXPECT_TRUE(w.shown("Btn"));
    EXPECT_FALSE(w.shown("Searching"));
    EXPECT_TRUE(vibrating());
    EXPECT_EQ(w.vibrator.count, 0);  // the count-down started at the first frame
    w.frames(57);                    // 1.93 s after the first frame
    EXPECT_EQ(w.vibrator.count, 0);
    // The period is 2 s, or 60 frames. With 1 + 57 + 3 = 61 frames run, the alarm has sounded
    // once, with a frame to spare for rounding.
    w.frames(3);  // 2 s have passed
    EXPECT_EQ(w.vibrator.count, 1);
    EXPECT_EQ(w.count(Event::Sound, "Siren"), 1u);
    // Outside: the siren stops, the parameter clears, the count-down keeps running.
    w.location.report(35.2, 129.04);
    // 35.2 is about 1.1 km north of the goal. These 90 frames are 3 s, longer than the 2 s period,
    // so the count-down is used up while the device is outside.
    w.frames(90);
    EXPECT_FALSE(w.shown("Btn"));
    EXPECT_TRUE(w.shown("Searching"));
    EXPECT_FALSE(vibrating());
    EXPECT_FALSE(w.find("Siren")->get<AudioSource>()->isPlaying());
    // Back inside after the count-down ran out: the alarm comes at once.
    w.location.report(35.19, 129.04);
    w.frames(1);
    EXPECT_EQ(w.vibrator.count, 2);
}

TEST_F(Display, TheNeedleTurnsAtOnce) {
    open();
    w.location.report(35.19, 129.03);  // the goal due east
    w.compass.heading = 0;
    w.frames(1);
    // Due east is a quarter turn clockwise, which as a z rotation is -90, read back as 270. One
    // frame is enough because this needle is set directly and not eased as the stations' needles
    // are.
    EXPECT_NEAR(w.find("Needle")->local().rotation.toEuler().z, 270, 0.5);
}

}  // namespace
}  // namespace zt

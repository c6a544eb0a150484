// The station guidance family — target lists, target choice, distance line, target
// texts, needle easing, the inclusive radius, the alarm period and its pause outside.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "location/course.h"
#include "location/station_gps.h"
#include "platform/content/library.h"
#include "platform/engine/field_codecs.h"
#include "tests/support/course_world.h"

namespace zt {
namespace {

// Drives the seven station guidance classes through one generated scene that differs only in class
// name and alarm times. The shipped course file is the reference: tests compare its points with
// the lists the classes return and with the target drawn on the first frame. The course flags sit
// in the play state and must be set before the guidance scene's first frame, since the target is
// drawn there. After that, tests place the device by hand, step frames at 30 a second and read the
// texts, needle, button and alarm.
std::string guidanceScene(const std::string& cls, float playTime = 0, float resetTime = 3) {
    return R"({"objects": [
        {"name": "Guide", "components": [{"type": "GpsCalc"}, {"type": ")" +
           cls + R"(", "meterText": "Meter", "compass": "Needle",
            "serachBtn": "Btn", "serachText": "Searching", "alarm": "Alarm", "playTime": )" +
           codec::numberText(playTime) + R"(, "resetTime": )" + codec::numberText(resetTime) + R"(,
            "lat": "Lat", "lon": "Lon"}]},
        {"name": "Meter", "components": [{"type": "Text"}]}, {"name": "Lat", "components": [{"type": "Text"}]},
        {"name": "Lon", "components": [{"type": "Text"}]}, {"name": "Needle"},
        {"name": "Btn", "active": false}, {"name": "Searching"},
        {"name": "Alarm", "components": [{"type": "AudioSource", "clip": "Sound/Alarm"}]}]})";
}

// Opens a guidance scene with a chosen course and keeps a copy of the random generator, so that a
// test can repeat the draws and know which point was picked.
class Guidance : public ::testing::Test {
protected:
    // Opens a guidance scene with the given course flags; tracking is then switched off so the
    // tests place the device themselves.
    StationGps& open(const std::string& cls, bool num1, bool num2, bool num3, float playTime = 0, float resetTime = 3) {
        // The empty scene comes first: it gives a running play state whose flags can be set before
        // the guidance scene is loaded and draws its target.
        w.openCourse({{"empty", R"({"objects": []})"}, {"g", guidanceScene(cls, playTime, resetTime)}});
        auto& lm = w.play();
        lm.num1 = num1, lm.num2 = num2, lm.num3 = num3;
        // The arrival radius in metres; tests of the radius itself replace it.
        lm.myDis = 20;
        w.load("g");
        // The copy has to be taken after the load and before the first frame. A frame later the
        // generator would have moved past the target draws, and the copy would give different
        // indices.
        random = w.engine->random();  // the draws the guidance is about to make
        w.frames(1);
        EXPECT_TRUE(lm.gpsOn);
        // With tracking on, the per-frame copy from the location service would overwrite whatever
        // place() sets.
        lm.gpsOn = false;
        auto* g = w.engine->findFirst<StationGps>();
        EXPECT_NE(g, nullptr);
        return *g;
    }
    // The play state's position, as its per-frame copy leaves it when the service gives one.
    void place(double lat, double lon) {
        w.play().myLat = lat;
        w.play().myLon = lon;
        w.play().myFix = true;
    }
    std::string text(const char* name) { return w.find(name)->get<Text>()->text; }
    bool alarmPlaying() { return w.find("Alarm")->get<AudioSource>()->isPlaying(); }
    test::CourseWorld w;
    Random random;
};

// The shipped course, as the game reads it.
Course shippedCourse() {
    // A course that cannot be read is reported here with its reason and comes back empty, so a
    // caller has to check the station count before it indexes, as the table test does.
    auto content = ContentLibrary::open(ZT_CONTENT_DIR);
    auto c = content ? Course::of(**content) : Outcome<Course>(content.fault());
    EXPECT_TRUE(c) << c.error();
    return c ? *c : Course{};
}

TEST(GuidanceTable, MembersHaveTheTabledListsOperationsAndFieldOrder) {
    ClassRegistry r;
    registerGameClasses(r);
    const Course course = shippedCourse();
    ASSERT_EQ(course.stations.size(), 7u);
    // Rows are stations 1 to 7, columns are target lists 1 to 3. The first row says that station 1
    // has 4 points in list 1, 7 in list 2 and 4 in list 3.
    const int counts[7][3] = {{4, 7, 4}, {4, 6, 3}, {4, 6, 3}, {4, 6, 7}, {6, 6, 7}, {6, 6, 7}, {6, 6, 5}};
    for (int i = 0; i < 7; ++i) {
        const StationGpsMember& s = kStationGps[i];
        EXPECT_EQ(s.station, i + 1);
        const StationCourse* sc = course.station(s.className);
        ASSERT_NE(sc, nullptr) << s.className;
        EXPECT_EQ(sc->station, i + 1);
        for (int list = 1; list <= 3; ++list) {
            // Target lists and file courses are numbered differently: list 1 is course 2, list 2
            // is course 3 and list 3 is course 1. Looking a list up by its own number would
            // compare the wrong points.
            const CourseList* l = sc->listFor(Course::courseOfList(list));
            ASSERT_NE(l, nullptr) << s.className;
            EXPECT_EQ(l->points.size(), static_cast<size_t>(counts[i][list - 1])) << s.className;
        }
        const ClassInfoBase* info = r.find(s.className);
        ASSERT_NE(info, nullptr) << s.className;
        EXPECT_EQ(info->op("OffGps") != nullptr, i != 0) << s.className;  // RabbitGps has none
        EXPECT_EQ(info->fields[0]->name, i == 1 ? "lat" : "meterText") << s.className;
    }
    // Stations 5 to 7 share one list between target lists 1 and 2 (courses 2 and 3).
    for (int i = 4; i < 7; ++i) {
        const StationCourse* sc = course.station(kStationGps[i].className);
        // These are pointers, so the check is that both courses use the very same list and not two
        // lists with equal points.
        EXPECT_EQ(sc->listFor(2), sc->listFor(3)) << sc->guidance;
    }
}

// Each member reads its lists from the course, in order, one fresh list per read.
TEST(GuidanceTable, ListsAreTheCoursesPointsInOrder) {
    const Course course = shippedCourse();
    for (const StationGpsMember& s : kStationGps) {
        test::CourseWorld w;
        w.openCourse({{"g", guidanceScene(s.className)}});
        auto* g = w.engine->findFirst<StationGps>();
        ASSERT_NE(g, nullptr) << s.className;
        w.frames(1);
        for (int c = 1; c <= 3; ++c) {
            const std::vector<TargetGPS>& want = course.station(s.className)->listFor(Course::courseOfList(c))->points;
            std::vector<TargetGPS> got = g->targetList(c);
            ASSERT_EQ(got.size(), want.size()) << s.className << " course " << c;
            for (size_t i = 0; i < want.size(); ++i) {
                EXPECT_EQ(got[i].targetLat, want[i].targetLat) << s.className << " course " << c << " #" << i;
                EXPECT_EQ(got[i].targetLon, want[i].targetLon) << s.className << " course " << c << " #" << i;
            }
            // Spoils the returned copy; the second read must still give the course's value, which
            // shows that a caller cannot change the course through the list it got.
            got[0].targetLat = 0;
            EXPECT_EQ(g->targetList(c)[0].targetLat, want[0].targetLat);
        }
    }
    // The list properties are the same lists.
    test::CourseWorld w;
    w.openCourse({{"g", guidanceScene("RabbitGps")}});
    w.frames(1);
    // The cast is unchecked and holds only because the scene above was built with the class
    // RabbitGps.
    auto* rabbit = static_cast<RabbitGps*>(w.engine->findFirst<StationGps>());
    EXPECT_EQ(rabbit->TargetList2().size(), 7u);
    EXPECT_EQ(rabbit->TargetList3()[3].targetLon, course.stations[0].listFor(1)->points[3].targetLon);
}

// The course a visitor picks is the course of that number in the file: the button "Num.N" (the
// label "N코스", route picture N) sets the flag whose target list is the file's course N.
TEST_F(Guidance, TheButtonsCourseIsTheFilesCourseOfThatNumber) {
    const Course course = shippedCourse();
    struct Row {
        const char* button;
        bool num1, num2, num3;
        int fileCourse;
    };
    const Row rows[] = {
        {"Num.1", false, false, true, 1}, {"Num.2", true, false, false, 2}, {"Num.3", false, true, false, 3}};
    for (const Row& r : rows) {
        for (const StationGpsMember& m : kStationGps) {
            StationGps& g = open(m.className, r.num1, r.num2, r.num3);
            const auto& points = course.station(m.className)->listFor(r.fileCourse)->points;
            // The target is a random pick from its list, so the test asks only whether it is one
            // of the course's points. Exact comparison works because coordinates pass from the
            // course to the target unrounded.
            const bool inList = std::any_of(points.begin(), points.end(), [&](const TargetGPS& p) {
                return p.targetLat == g.target().targetLat && p.targetLon == g.target().targetLon;
            });
            EXPECT_TRUE(inList) << r.button << ": " << m.className << " aims at a point outside the file's course "
                                << r.fileCourse;
        }
    }
}

// A station moved in the course moves the game's target; a broken course leaves the station
// unreached and says why.
TEST(GuidanceCourse, TheTargetComesFromTheContentsCourse) {
    test::CourseWorld w;
    nlohmann::json& doc = w.documents.front().data;
    // Every point of the list gets the same coordinates, so the result doesn't depend on which one
    // is drawn. Index 3 is station 4, and the change must come before openCourse for the game to
    // read it.
    for (auto& p : doc["stations"][3]["lists"][0]["points"]) p = {35.1868, 129.0426};
    w.openCourse({{"empty", R"({"objects": []})"}, {"g", guidanceScene("TigerGps")}});
    w.play().num3 = true;  // course 1, the file's first list
    w.load("g");
    w.frames(1);
    auto* g = w.engine->findFirst<StationGps>();
    EXPECT_EQ(g->target().targetLat, 35.1868);
    EXPECT_EQ(g->target().targetLon, 129.0426);
    EXPECT_TRUE(w.journal(Event::Error).empty());

    test::CourseWorld broken;
    // The bad point is in the file's first list, course 1, while num1 below picks course 2. The
    // target stays at zero all the same: one bad point makes the station's whole entry unusable,
    // not just its own list.
    broken.documents.front().data["stations"][3]["lists"][0]["points"][1] = {35.2, 200};
    broken.openCourse({{"empty", R"({"objects": []})"}, {"g", guidanceScene("TigerGps")}});
    broken.play().num1 = true;
    broken.load("g");
    broken.frames(1);
    EXPECT_EQ(broken.engine->findFirst<StationGps>()->target().targetLat, 0);
    auto errors = broken.journal(Event::Error);
    ASSERT_FALSE(errors.empty());
    EXPECT_EQ(errors.back(),
              "TigerGps: course.json: station 4 (TigerGps): field 'lists[0].points[1][1]': longitude 200 is off the "
              "globe (-180 ... 180)");
}

TEST_F(Guidance, TheLaterSetFlagWinsButEverySetFlagDraws) {
    StationGps& g = open("ElephantGps", false, true, true);
    // The upper bound is exclusive: list 2 has 6 points and list 3 has 3. Leaving out this first
    // draw would put the copied generator one step behind the game's, and the index below could
    // differ.
    random.range(0, 6);  // list 2 draws first, then list 3 overrides it
    int index = random.range(0, 3);
    EXPECT_EQ(g.target().targetLat, g.targetList(3)[index].targetLat);
    EXPECT_EQ(g.target().targetLon, g.targetList(3)[index].targetLon);
}

TEST_F(Guidance, NoCourseFlagLeavesTheTargetAtZeroAndTheStationUnreached) {
    StationGps& g = open("TigerGps", false, false, false);
    EXPECT_EQ(g.target().targetLat, 0);
    EXPECT_EQ(g.target().targetLon, 0);
    // A real place in the park is thousands of kilometres from the unset target at (0, 0), so the
    // button stays hidden.
    place(35.1866, 129.0421);
    w.frames(1);
    EXPECT_EQ(text("Lat"), "0");
    EXPECT_EQ(text("Lon"), "0");
    EXPECT_FALSE(w.shown("Btn"));
    EXPECT_TRUE(w.shown("Searching"));
}

TEST_F(Guidance, DistanceLineAndTargetTexts) {
    StationGps& g = open("PandaGps", true, false, false);
    TargetGPS t = g.target();
    place(t.targetLat, t.targetLon);
    w.frames(1);
    EXPECT_EQ(text("Meter"), "0 미터");
    char buf[32];
    // The target texts carry at most 15 significant digits, fewer than a double can hold, so the
    // expected text is made with the same precision.
    std::snprintf(buf, sizeof buf, "%.15g", t.targetLat);
    EXPECT_EQ(text("Lat"), buf);
    std::snprintf(buf, sizeof buf, "%.15g", t.targetLon);
    EXPECT_EQ(text("Lon"), buf);
    // About 100 m north: whole metres, rounded down.
    place(t.targetLat + 0.0009, t.targetLon);
    w.frames(1);
    double d = geo::distance(t.targetLat, t.targetLon, t.targetLat + 0.0009, t.targetLon);
    EXPECT_EQ(text("Meter"), std::to_string(static_cast<long>(std::floor(static_cast<float>(d)))) + " 미터");
}

// The distance is narrowed to float first and rounded down second. Floats just below 100 are
// several millionths apart, so 99.99999999 becomes 100 before the floor; rounding down first would
// give 99.
TEST(GuidanceText, WholeMetresRoundDownAfterNarrowing) {
    auto metres = [](double d) {
        std::string s;
        appendWholeMetres(s, d);
        return s;
    };
    EXPECT_EQ(metres(12.9), "12");
    EXPECT_EQ(metres(0), "0");
    EXPECT_EQ(metres(99.99999999), "100");  // 100 in single precision
    std::string general;
    fmt::appendGeneral(general, 129.04035928440996);
    // Fifteen digits of 129.04035928440996 end in ...284409 with 96 left over, which rounds up to
    // ...284410, and the trailing zero is dropped.
    EXPECT_EQ(general, "129.04035928441");
}

TEST_F(Guidance, TheRadiusIsInclusiveAtBothEnds) {
    StationGps& g = open("GorillaGps", true, false, false);
    TargetGPS t = g.target();
    // Exactly at the point with a radius of 0: 0 <= 0 and 0 >= -0.
    w.play().myDis = 0;
    place(t.targetLat, t.targetLon);
    w.frames(1);
    EXPECT_TRUE(w.shown("Btn"));
    // A distance equal to the radius counts as inside; a hair more does not.
    const double lat = t.targetLat + 0.0001;
    const double d = geo::distance(t.targetLat, t.targetLon, lat, t.targetLon);
    float r = static_cast<float>(d);
    // The radius is a float and the distance a double. If narrowing rounded down, r would lie just
    // under d and the point would count as outside, so r is raised to the smallest float not below
    // d. The next float down, used further on, is then certain to be less than d.
    if (static_cast<double>(r) < d) r = std::nextafter(r, 1e9f);
    place(lat, t.targetLon);
    w.play().myDis = r;
    w.frames(1);
    EXPECT_TRUE(w.shown("Btn"));
    w.play().myDis = std::nextafter(r, 0.0f);
    w.frames(1);
    EXPECT_FALSE(w.shown("Btn"));
    EXPECT_TRUE(w.shown("Searching"));
}

TEST_F(Guidance, AlarmEveryPeriodInsideAndTheCountDownPausesOutside) {
    StationGps& g = open("TigerGps", true, false, false, /*playTime=*/1, /*resetTime=*/2);
    TargetGPS t = g.target();
    place(t.targetLat, t.targetLon);
    // The frame run by open() came before the device was placed, so it used none of the scene's 1
    // s. The count starts with these frames.
    w.frames(29);  // 29/30 s inside
    EXPECT_EQ(w.vibrator.count, 0);
    w.frames(1);  // the scene's playTime used up
    EXPECT_EQ(w.vibrator.count, 1);
    EXPECT_TRUE(alarmPlaying());
    // The first wait comes from playTime in the scene; after an alarm the count-down is refilled
    // from resetTime, here 2.
    EXPECT_FLOAT_EQ(g.playTime, 2);
    w.frames(30);  // one second of the period
    place(t.targetLat + 0.01, t.targetLon);
    w.frames(1);
    EXPECT_FALSE(alarmPlaying());  // stopped at once
    float left = g.playTime;
    // Five seconds outside, more than twice the period. If the count-down ran on here, the alarm
    // would sound on the first frame back inside.
    w.frames(150);
    EXPECT_FLOAT_EQ(g.playTime, left);
    EXPECT_EQ(w.vibrator.count, 1);
    place(t.targetLat, t.targetLon);
    // About one second, 30 frames, was left on leaving. 28 frames fall short of it and 31 go past
    // it, which leaves room for rounding in the summed frame times.
    w.frames(28);
    EXPECT_EQ(w.vibrator.count, 1);
    w.frames(3);
    EXPECT_EQ(w.vibrator.count, 2);
    EXPECT_EQ(w.count(Event::Sound, "Alarm"), 2u);
}

TEST_F(Guidance, TheNeedleClosesTwoDeltaTOfTheTurnEachFrame) {
    StationGps& g = open("AligatorGps", true, false, false);
    TargetGPS t = g.target();
    // The target due east of the device, the device facing north.
    place(t.targetLat, t.targetLon - 0.01);
    SceneObject* needle = w.find("Needle");
    // The frame in open() may already have turned the needle, so it is put back to a known start
    // before one step is measured.
    needle->setLocalRotation(Quat{});
    w.frames(1);
    const float a = geo::AngleFromCoordinate(static_cast<float>(t.targetLat), static_cast<float>(t.targetLon - 0.01),
                                             static_cast<float>(t.targetLat), static_cast<float>(t.targetLon));
    // At 30 frames a second the step is 2/30 of the remaining turn. Of a 90 degree turn about 84
    // are left after one frame and about 11 after a second, so 600 frames leave nothing
    // measurable.
    Quat want = slerp(Quat{}, Quat::fromEuler({0, 0, a}), 2.0f / 30.0f);
    Quat got = needle->local().rotation;
    EXPECT_NEAR(got.z, want.z, 1e-6);
    EXPECT_NEAR(got.w, want.w, 1e-6);
    w.frames(600);
    EXPECT_NEAR(needle->local().rotation.toEuler().z, 270, 0.5);  // points to the right
    w.compass.heading = 90;                                       // facing east: straight up
    w.frames(600);
    float z = needle->local().rotation.toEuler().z;
    // Bearing and heading add up to about 360, and the needle may settle on either side of the
    // wrap, so both 0.2 and 359.8 have to pass.
    EXPECT_TRUE(z < 0.5 || z > 359.5) << z;
}

TEST_F(Guidance, APositionOfZeroZeroIsFarAwayNotSpecial) {
    StationGps& g = open("RabbitGps", true, false, false);
    place(0, 0);
    w.frames(1);
    double d = geo::distance(g.target().targetLat, g.target().targetLon, 0, 0);
    EXPECT_GT(d, 1e7);
    EXPECT_EQ(text("Meter"), std::to_string(static_cast<long>(std::floor(static_cast<float>(d)))) + " 미터");
    EXPECT_FALSE(w.shown("Btn"));
}

TEST_F(Guidance, FixesThatAreNoPositionLeaveTheLastGoodOne) {
    StationGps& g = open("PandaGps", true, false, false);
    TargetGPS t = g.target();
    // open() switched tracking off; this test needs the real path from the location service
    // through the play state to the guidance.
    w.play().gpsOn = true;
    ASSERT_TRUE(w.location.report(t.targetLat, t.targetLon));
    w.frames(1);
    EXPECT_TRUE(w.shown("Btn"));
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    // Each pair spoils one coordinate and leaves the other valid, so latitude and longitude are
    // both shown to be checked. The zeros are written 0.0 so that all pairs have the same type,
    // which the list needs.
    for (auto [lat, lon] : {std::pair{nan, 129.0}, std::pair{35.0, nan}, std::pair{inf, 0.0}, std::pair{90.5, 0.0},
                            std::pair{0.0, -180.5}})
        EXPECT_FALSE(w.location.report(lat, lon));
    w.frames(1);
    EXPECT_EQ(w.play().myLat, t.targetLat);
    EXPECT_TRUE(w.shown("Btn"));
    EXPECT_EQ(text("Meter").find("nan"), std::string::npos);
}

TEST_F(Guidance, OffGpsStopsTracking) {
    StationGps& g = open("GiraffeGps", true, false, false);
    // open() left tracking off, so it is switched on first; otherwise the check would pass even if
    // OffGps did nothing.
    w.play().gpsOn = true;
    g.OffGps();
    EXPECT_FALSE(w.play().gpsOn);
}

TEST(GuidanceWithoutPlayState, LogsAndDoesNothing) {
    test::World w;
    // Opened through the plain world and not openCourse, so there is no play state for the
    // guidance to find.
    w.open({{"g", guidanceScene("TigerGps")}});
    w.frames(2);
    EXPECT_GE(w.journal(Event::Error).size(), 2u);
    EXPECT_EQ(w.journal(Event::Error)[0], "LoadManager Not Found");
    EXPECT_EQ(w.find("Meter")->get<Text>()->text, "");
}

}  // namespace
}  // namespace zt

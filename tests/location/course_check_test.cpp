// The course check: reading a recorded walk (GPX), the closest approach and arrival of every
// point with the game's radius, and the shipped sample walk's figures.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>

#include "location/course_check.h"
#include "location/geodesy.h"
#include "platform/content/library.h"
#include "shell/load_manager.h"

namespace zt {
namespace {

Course shipped() {
    auto content = ContentLibrary::open(ZT_CONTENT_DIR);
    auto c = content ? Course::of(**content) : Outcome<Course>(content.fault());
    EXPECT_TRUE(c) << c.error();
    return c ? *c : Course{};
}

std::string fix(double lat, double lon, const std::string& inner = "") {
    return "<trkpt lat=\"" + std::to_string(lat) + "\" lon=\"" + std::to_string(lon) + "\">" + inner + "</trkpt>";
}

TEST(WalkTrack, ReadsFixesTimesAndAccuracy) {
    const std::string gpx = R"(<?xml version="1.0"?><gpx xmlns:zt="urn:zootrail:walk"><trk><trkseg>
        <trkpt lat="35.1" lon="129.0"><time>2026-05-02T23:59:58Z</time><extensions><zt:accuracy>4.5</zt:accuracy></extensions></trkpt>
        <trkpt lon='129.1' lat='35.2'><time>2026-05-03T00:00:03.5Z</time></trkpt>
        <wpt lat="35.3" lon="129.2"/>
        <trkpt lat="35.4" lon="129.3"><time>2026-05-03T09:00:10+09:00</time></trkpt>
        </trkseg></trk></gpx>)";
    auto read = readGpx(gpx);
    ASSERT_TRUE(read) << read.error();
    std::vector<WalkFix> f = *read;
    ASSERT_EQ(f.size(), 4u);
    EXPECT_EQ(f[1].lat, 35.2);
    EXPECT_EQ(f[1].lon, 129.1);
    EXPECT_EQ(f[0].accuracy, 4.5);
    EXPECT_LT(f[1].accuracy, 0);
    // One fix without a time: the walk has no clock.
    EXPECT_LT(f[0].seconds, 0);

    const std::string timed = R"(<gpx><trkpt lat="35.1" lon="129.0"><time>2026-05-02T23:59:58Z</time></trkpt>
        <trkpt lon='129.1' lat='35.2'><time>2026-05-03T00:00:03.5Z</time></trkpt>
        <trkpt lat="35.4" lon="129.3"><time>2026-05-03T09:00:10+09:00</time></trkpt></gpx>)";
    read = readGpx(timed);
    ASSERT_TRUE(read) << read.error();
    f = *read;
    EXPECT_DOUBLE_EQ(f[1].seconds, 5.5);  // across midnight and the month
    EXPECT_DOUBLE_EQ(f[2].seconds, 12);   // a zone offset
}

TEST(WalkTrack, ABrokenTrackSaysWhichFix) {
    const struct {
        const char* gpx;
        const char* err;
    } cases[] = {
        {"<gpx></gpx>", "no <trkpt> or <wpt> fixes"},
        {R"(<gpx><trkpt lat="35.1" lon="129"></trkpt><trkpt lat="x" lon="129"></trkpt></gpx>)",
         "fix 2: needs numeric lat and lon"},
        {R"(<gpx><trkpt lat="35.1"></trkpt></gpx>)", "fix 1: needs numeric lat and lon"},
        {R"(<gpx><trkpt lat="95" lon="129"></trkpt></gpx>)", "fix 1: off the globe"},
        {R"(<gpx><trkpt lat="35" lon="129"><accuracy>-3</accuracy></trkpt></gpx>)", "fix 1: accuracy must be metres"},
        {R"(<gpx><trkpt lat="35" lon="129"><time>x</time></gpx>)", "fix 1: no </trkpt>"},
        {R"(<gpx><trkpt lat="35" lon="129")", "fix 1: unfinished tag"},
    };
    for (const auto& c : cases) {
        auto read = readGpx(c.gpx);
        EXPECT_FALSE(read) << c.gpx;
        EXPECT_EQ(read.error(), c.err) << c.gpx;
    }
}

// Four fixes walking north to mission 4's spot: 50 m, 25 m, 19 m (poor accuracy), 5 m.
TEST(CourseCheckWalk, ClosestApproachAndTheFirstFixInsideTheRadius) {
    const Course course = shipped();
    const TargetGPS m4 = course.missions[3];
    const double perMetre = 1 / 111320.0;
    std::string gpx = "<gpx>";
    const double south[4] = {50, 25, 19, 5};
    const char* acc[4] = {"5", "5", "30", "4"};
    for (int i = 0; i < 4; ++i)
        gpx += fix(
            m4.targetLat - south[i] * perMetre, m4.targetLon,
            "<time>2026-05-02T10:00:" + std::to_string(10 + i * 10) + "Z</time><accuracy>" + acc[i] + "</accuracy>");
    gpx += "</gpx>";
    auto read = readGpx(gpx);
    ASSERT_TRUE(read) << read.error();
    const std::vector<WalkFix>& fixes = *read;
    const double radius = LoadManager::radiusFromReply("1;");
    ASSERT_EQ(radius, 20);
    const CourseCheck c = checkWalk(course, fixes, radius);
    const PointCheck* p = nullptr;
    for (const PointCheck& q : c.points) p = q.mission == 4 ? &q : p;
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->closestFix, 3u);
    // Measured as the game sees the fix: in single precision.
    EXPECT_DOUBLE_EQ(p->closest, geo::distance(m4.targetLat, m4.targetLon, static_cast<float>(fixes[3].lat),
                                               static_cast<float>(fixes[3].lon)));
    ASSERT_TRUE(p->arrivalFix);
    EXPECT_EQ(*p->arrivalFix, 2u);  // 19 m: inside the 20 m radius
    EXPECT_TRUE(p->reachedFromFar(radius));
    // Mission 2's spot is hundreds of metres away: never reached.
    EXPECT_FALSE(c.points[c.points.size() - 7].reached());
    const std::string report = courseCheckReport(c, "four.gpx");
    EXPECT_NE(report.find("four.gpx: 4 fixes over 0:30, arrival radius 20.0 m"), std::string::npos) << report;
    EXPECT_NE(report.find("  mission 4, accuracy 30.0 m"), std::string::npos) << report;
}

// The shipped sample (tools/make_sample_walk.py): course 1 and the mission spots walked, mission
// 2's spot passed at a distance, a patch of poor sky around station 6's third point.
TEST(CourseCheckWalk, TheSampleWalkFindsTheMissedSpotAndThePoorSky) {
    std::ifstream in(std::string(ZT_CONTENT_DIR) + "/../tools/sample-walk.gpx");
    std::stringstream ss;
    ss << in.rdbuf();
    auto read = readGpx(ss.str());
    ASSERT_TRUE(read) << read.error();
    const std::vector<WalkFix>& fixes = *read;
    // 2 s between fixes, about 47 minutes at walking pace.
    EXPECT_NEAR(fixes.back().seconds, 2.0 * (fixes.size() - 1), 1e-9);
    EXPECT_GT(fixes.back().seconds, 40 * 60);
    const Course course = shipped();
    const CourseCheck c = checkWalk(course, fixes, 20, 1);
    ASSERT_EQ(c.points.size(), 4u + 4 + 4 + 4 + 6 + 6 + 6 + 8);  // course 1's lists and the missions
    std::vector<std::string> never, far;
    for (const PointCheck& p : c.points) {
        if (!p.reached()) never.push_back(p.label);
        if (p.reachedFromFar(20)) far.push_back(p.label);
        // The walk passes through every point but the missed one, with a few metres of noise.
        if (p.mission == 2) {
            EXPECT_GT(p.closest, 20);
            EXPECT_LT(p.closest, 60);
        } else if (p.station != 6) {
            EXPECT_LT(p.closest, 10) << p.label;
        }
    }
    EXPECT_EQ(never, std::vector<std::string>{"mission 2"});
    ASSERT_FALSE(far.empty());
    for (const std::string& f : far) EXPECT_EQ(f.rfind("station 6 (갈매기) course 1+2 #", 0), 0u) << f;
    EXPECT_NE(std::find(far.begin(), far.end(), "station 6 (갈매기) course 1+2 #3"), far.end());
    // Each station's first point is reached in the order the walk visits the stations.
    double last = -1;
    for (const PointCheck& p : c.points) {
        if (!p.station || p.label.find(" #1") == std::string::npos) continue;
        ASSERT_TRUE(p.reached()) << p.label;
        EXPECT_GT(c.fixes[*p.arrivalFix].seconds, last) << p.label;
        last = c.fixes[*p.arrivalFix].seconds;
    }
}

}  // namespace
}  // namespace zt

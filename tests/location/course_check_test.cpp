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
#include "tools/gpx_reader.h"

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
    std::vector<WalkFix> f = read->fixes;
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
    f = read->fixes;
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
        {R"(<gpx><trkpt lat="35" lon="129"><time>x</time></gpx>)",
         "line 1, column 48: not well-formed XML (mismatched tag)"},
        {R"(<gpx><trkpt lat="35" lon="129")", "line 1, column 6: not well-formed XML (unclosed token)"},
        {R"(<gpx><wpt lat="35" lon="129"><type>sign</type></wpt></gpx>)", "no <trkpt> or <wpt> fixes"},
        {R"(<gpx><trkpt lat="35" lon="129"/><wpt lat="35"><type>sign</type></wpt></gpx>)",
         "sign mark 1: needs numeric lat and lon"},
    };
    for (const auto& c : cases) {
        auto read = readGpx(c.gpx);
        EXPECT_FALSE(read) << c.gpx;
        EXPECT_EQ(read.error(), c.err) << c.gpx;
    }
}

// Four fixes walking north to mission 4's spot: 50 m, 25 m, 19 m (accuracy 30 m, the worst the
// filter takes), 5 m. The 19 m fix only pulls the filter's estimate part of the way: the game
// arrives with the 5 m fix, as the check does (it used to count the 19 m fix itself).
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
    const double radius = LoadManager::radiusFromReply("1;");
    ASSERT_EQ(radius, 20);
    const CourseCheck c = checkWalk(course, *read, radius);
    const PointCheck* p = nullptr;
    for (const PointCheck& q : c.points) p = q.mission == 4 ? &q : p;
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->closestFix, 3u);
    EXPECT_LT(p->closest, 10);
    ASSERT_TRUE(p->arrivalFix);
    EXPECT_EQ(*p->arrivalFix, 3u);
    EXPECT_EQ(p->arrivalAccuracy, 4);
    EXPECT_FALSE(p->reachedFromFar(radius));
    // Mission 2's spot is hundreds of metres away: never reached.
    EXPECT_FALSE(c.points[c.points.size() - 7].reached());
    const std::string report = courseCheckReport(c, "four.gpx");
    EXPECT_NE(report.find("four.gpx: 4 fixes over 0:30, arrival radius 20.0 m"), std::string::npos) << report;
    EXPECT_NE(report.find("\n  mission 2, closest "), std::string::npos) << report;
}

// The shipped sample (tools/make_sample_walk.py): course 1 and the mission spots walked, mission
// 2's spot passed at a distance, a patch of poor sky around station 6's third point.
TEST(CourseCheckWalk, TheSampleWalkFindsTheMissedSpotAndThePoorSky) {
    std::ifstream in(std::string(ZT_CONTENT_DIR) + "/../tools/sample-walk.gpx");
    std::stringstream ss;
    ss << in.rdbuf();
    auto read = readGpx(ss.str());
    ASSERT_TRUE(read) << read.error();
    const std::vector<WalkFix>& fixes = read->fixes;
    // 2 s between fixes, about 37 minutes at walking pace.
    EXPECT_NEAR(fixes.back().seconds, 2.0 * (fixes.size() - 1), 1e-9);
    EXPECT_GT(fixes.back().seconds, 30 * 60);
    const Course course = shipped();
    const CourseCheck c = checkWalk(course, *read, 20, 1);
    ASSERT_EQ(c.points.size(), 4u + 3 + 3 + 7 + 7 + 7 + 5 + 8);  // course 1's lists and the missions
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
    for (const std::string& f : far) EXPECT_EQ(f.rfind("station 6 (갈매기) course 1 #", 0), 0u) << f;
    EXPECT_NE(std::find(far.begin(), far.end(), "station 6 (갈매기) course 1 #3"), far.end());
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

namespace zt {
namespace {

// Text a GPX file may hold that is no fix: a namespace prefix on every element, a fix commented
// out, CDATA; and the staff's sign marks, which are no fix either.
TEST(WalkTrack, ReadsXmlAsXmlSaysAndKeepsSignMarksApart) {
    const std::string gpx = R"(<?xml version="1.0" encoding="UTF-8"?>
<g:gpx xmlns:g="http://www.topografix.com/GPX/1/1" xmlns:zt="urn:zootrail:walk">
  <!-- a fix the recorder took by mistake: <g:trkpt lat="1" lon="2"></g:trkpt> -->
  <g:trk><g:name><![CDATA[<g:trkpt lat="3" lon="4"/>]]></g:name><g:trkseg>
    <g:trkpt lat="35.1" lon="129.0"><g:time>2026-05-02T10:00:00Z</g:time>
      <g:extensions><zt:accuracy>4.5</zt:accuracy></g:extensions></g:trkpt>
    <g:trkpt lat="35.2" lon="129.1"><g:time>2026-05-02T10:00:30Z</g:time></g:trkpt>
  </g:trkseg></g:trk>
  <g:wpt lat="35.15" lon="129.05"><g:time>2026-05-02T10:00:10Z</g:time><g:name>sign 2</g:name><g:type>sign</g:type></g:wpt>
</g:gpx>)";
    auto read = readGpx(gpx);
    ASSERT_TRUE(read) << read.error();
    ASSERT_EQ(read->fixes.size(), 2u);
    EXPECT_EQ(read->fixes[0].lat, 35.1);
    EXPECT_EQ(read->fixes[0].accuracy, 4.5);
    EXPECT_EQ(read->fixes[1].seconds, 30);
    ASSERT_EQ(read->marks.size(), 1u);
    EXPECT_EQ(read->marks[0].name, "sign 2");
    EXPECT_EQ(read->marks[0].seconds, 10);
    EXPECT_EQ(read->marks[0].lon, 129.05);
}

// Fixes walking north onto `p`, `metres` south of it with accuracy `acc`, 10 s apart.
Walk approach(const TargetGPS& p, std::vector<std::pair<double, double>> steps) {
    Walk w;
    double t = 0;
    for (auto [south, acc] : steps) {
        w.fixes.push_back({p.targetLat - south / 111320.0, p.targetLon, acc, t});
        t += 10;
    }
    return w;
}

const PointCheck& pointOf(const CourseCheck& c, int station, int mission, size_t index = 0) {
    for (const PointCheck& p : c.points)
        if (p.station == station && p.mission == mission && (mission || p.index == index)) return p;
    static PointCheck none;
    ADD_FAILURE() << "no such point";
    return none;
}

// The walk as the game sees it: a fix less accurate than the filter takes (30 m unless set) is
// no arrival the game would make, and the settings' limit is the filter's.
TEST(CourseCheckWalk, TheGamesFixFilterDecidesWhatArrives) {
    const Course course = shipped();
    const TargetGPS m4 = course.missions[3];
    // Far away with a good fix, then inside the radius only with a 34 m fix.
    const Walk walk = approach(m4, {{80, 5}, {60, 5}, {5, 34}});
    const CourseCheck c = checkWalk(course, walk, 20);
    const PointCheck& p = pointOf(c, 0, 4);
    EXPECT_FALSE(p.reached()) << "a 34 m fix counted as an arrival";
    EXPECT_GT(p.closest, 50);
    EXPECT_EQ(c.dropped, 1u);
    EXPECT_FALSE(c.allReached());
    const std::string report = courseCheckReport(c, "w.gpx");
    EXPECT_NE(report.find("the game's fix filter dropped 1 (accuracy worse than 30.0 m"), std::string::npos) << report;

    FixFilterSettings loose;
    loose.maxAccuracy = 40;
    const CourseCheck lax = checkWalk(course, walk, 20, 0, loose);
    EXPECT_EQ(lax.dropped, 0u);
    // Smoothed: the estimate moves towards the poor fix only by how much the filter trusts it.
    EXPECT_LT(pointOf(lax, 0, 4).closest, pointOf(c, 0, 4).closest);
}

// What a miss means for visitors: the guidance aims each visitor of a course at one point of
// its list at random, so the share of a list's points never reached is the share of that
// course's visitors who could not arrive.
TEST(CourseCheckWalk, SaysWhatAMissMeansForTheVisitorsOfItsCourse) {
    const Course course = shipped();
    // Points at least 25 m from every other: the tiger's first on course 1 (of 7), and three of
    // the gorilla's six on courses 2 and 3 (one list).
    const CourseList* tiger1 = course.stations[3].listFor(1);
    const CourseList* gorilla23 = course.stations[4].listFor(2);
    ASSERT_TRUE(tiger1 && gorilla23);
    ASSERT_EQ(tiger1->points.size(), 7u);
    ASSERT_EQ(gorilla23->points.size(), 6u);
    ASSERT_EQ(gorilla23, course.stations[4].listFor(3));
    auto skipped = [&](const CourseList& l, size_t i) {
        return (&l == tiger1 && i == 0) || (&l == gorilla23 && i >= 2 && i <= 4);
    };
    Walk walk;
    double t = 0;
    auto visit = [&](const TargetGPS& p) {
        walk.fixes.push_back({p.targetLat, p.targetLon, 4, t});
        t += 600;  // far apart in time: no jump is too fast
    };
    for (const StationCourse& s : course.stations)
        for (const CourseList& l : s.lists)
            for (size_t i = 0; i < l.points.size(); ++i)
                if (!skipped(l, i)) visit(l.points[i]);
    for (const TargetGPS& m : course.missions) visit(m);
    const CourseCheck c = checkWalk(course, walk, 20);
    ASSERT_EQ(c.misses.size(), 2u);
    const std::string en = courseCheckReport(c, "w.gpx");
    for (const char* line :
         {"\n  1 of 7 호랑이 points (station 4, course 1) is never reached: about 14% of course 1's visitors could not "
          "arrive",
          "\n  3 of 6 고릴라 points (station 5, courses 2 and 3) are never reached: about half of the visitors of "
          "courses 2 and 3 could not arrive"})
        EXPECT_NE(en.find(line), std::string::npos) << line << "\n" << en;
    const std::string ko = courseCheckReport(c, "w.gpx", ReportLanguage::Korean);
    for (const char* line :
         {"\n  5번 고릴라, 2·3코스: 지점 6곳 중 3곳에 한 번도 도착하지 못했습니다: 2·3코스 관람객의 절반쯤은 도착할 수 "
          "없습니다",
          "\n한 번도 도착하지 못한 지점 (4):", "\n  4번 호랑이 1코스 #1, 가장 가까이 "})
        EXPECT_NE(ko.find(line), std::string::npos) << line << "\n" << ko;

    // All reached: nothing missed, and the report says so.
    walk.fixes.clear();
    for (const StationCourse& s : course.stations)
        for (const CourseList& l : s.lists)
            for (const TargetGPS& p : l.points) visit(p);
    for (const TargetGPS& m : course.missions) visit(m);
    const CourseCheck all = checkWalk(course, walk, 20);
    EXPECT_TRUE(all.allReached());
    EXPECT_NE(courseCheckReport(all, "w.gpx").find("every point was reached"), std::string::npos);
}

// A sign mark is reported beside the course point nearest to it, with the distance.
TEST(CourseCheckWalk, ASignMarkIsReportedBesideTheNearestPoint) {
    const Course course = shipped();
    const TargetGPS m6 = course.missions[5];
    Walk walk = approach(m6, {{30, 5}, {0, 5}});
    walk.marks.push_back({m6.targetLat - 3 / 111320.0, m6.targetLon, 10, "sign M6"});
    const CourseCheck c = checkWalk(course, walk, 20);
    const PointCheck& p = pointOf(c, 0, 6);
    ASSERT_EQ(p.marks.size(), 1u);
    EXPECT_NEAR(p.marks[0].metres, 3, 0.05);
    const std::string report = courseCheckReport(c, "w.gpx");
    EXPECT_NE(report.find("[sign M6 (+0:10): 3.0 m]"), std::string::npos) << report;
    EXPECT_NE(report.find("sign M6 (+0:10): 3.0 m from mission 6"), std::string::npos) << report;
}

}  // namespace
}  // namespace zt

// The location fix filter: its three rules case by case, the filtered location service, and the
// recorded noisy walks (tests/location/walks/*.gpx), where arrival at the station (the game's
// rule: inside when the distance is within 20 m) must stay steady.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "location/geodesy.h"
#include "platform/services/fix_filter.h"
#include "platform/services/settings.h"
#include "platform/sim/sim_devices.h"

namespace zt {
namespace {

// Every test measures from this point: `at` offsets fixes from it and `fromStation` and `replay`
// take distances to it, so moving it shifts them together, but the recorded walks were made for
// this one place.
constexpr double kLat = 35.185076653292164, kLon = 129.04419516737698;  // the first station's goal
constexpr double kRadius = 20;

// A fix `east` and `north` metres from the station.
RawFix at(double east, double north, double accuracy, double time) {
    // Turns metres into degrees. A degree of latitude is taken as 111195 m, and a degree of
    // longitude shrinks by the cosine of the latitude: here about 0.817, so roughly 90,880 m. 150
    // m east thus adds about 0.00165 degrees.
    return {kLat + north / 111195.0, kLon + east / (111195.0 * std::cos(kLat * 3.14159265358979 / 180)), accuracy,
            time};
}
// Works on its own copy, so `exact(at(...))` can wrap a fix inside the case table.
RawFix exact(RawFix f) {
    f.exact = true;
    return f;
}
double fromStation(const FixFilter& f) { return geo::distance(kLat, kLon, f.latitude(), f.longitude()); }

TEST(FixFilter, EachRuleCaseByCase) {
    using V = FixFilter::Verdict;
    // `fixes` and `verdicts` run in parallel and must have the same length, because the loop below
    // reads both with one index.
    struct Case {
        const char* what;
        std::vector<RawFix> fixes;
        std::vector<V> verdicts;
        double endsWithin;  // metres from the station, or negative for no estimate
    };
    // Distances and times are chosen against the speed limit: 150 m in 1 s is held back, while 150
    // m in 100 s is 1.5 m/s and passes. A bound sits just above the expected distance, as 5.01 for
    // the fix 3 m east and 4 m north. In the case where an exact fix ends a held jump, the last
    // fix repeats the held place; had the exact fix not cleared it, the verdict would be Confirmed
    // instead of TooFast.
    const Case cases[] = {
        {"a first fix is taken as it is", {at(3, 4, 8, 0)}, {V::Accepted}, 5.01},
        {"a fix worse than 30 m is dropped, even the first", {at(0, 0, 31, 0)}, {V::TooInaccurate}, -1},
        {"a fix of exactly 30 m passes", {at(0, 0, 30, 0)}, {V::Accepted}, 0.01},
        {"walking pace is smoothed", {at(0, 0, 5, 0), at(1.4, 0, 5, 1)}, {V::Accepted, V::Smoothed}, 1.4},
        {"a single jump of 150 m is held back",
         {at(150, 0, 5, 0), at(0, 0, 5, 1), at(150, 0, 5, 2)},
         {V::Accepted, V::TooFast, V::Smoothed},
         151},
        {"a jump the next fix confirms is taken",
         {at(150, 0, 5, 0), at(0, 0, 5, 1), at(1, 0, 5, 2)},
         {V::Accepted, V::TooFast, V::Confirmed},
         1.01},
        {"two jumps to different places: both wait",
         {at(150, 0, 5, 0), at(0, 0, 5, 1), at(0, 150, 5, 2)},
         {V::Accepted, V::TooFast, V::TooFast},
         -2},
        {"a far fix long after the last one is a walk, not a jump",
         {at(150, 0, 5, 0), at(0, 0, 5, 100)},
         {V::Accepted, V::Smoothed},
         -2},
        {"the fix's own accuracy is allowed for", {at(0, 0, 25, 0), at(30, 0, 25, 1)}, {V::Accepted, V::Smoothed}, -2},
        {"a fix off the globe changes nothing", {at(0, 0, 5, 0), {91, 0, 5, 1}}, {V::Accepted, V::Invalid}, 0.01},
        {"an exact fix is taken as it is, however far it jumps",
         {at(150, 0, 5, 0), exact(at(0, 0, 5, 0.1))},
         {V::Accepted, V::Accepted},
         0.001},
        {"an exact fix ends a held jump",
         {at(0, 0, 5, 0), at(150, 0, 5, 1), exact(at(0, 0, 5, 1.1)), at(150, 0, 5, 2)},
         {V::Accepted, V::TooFast, V::Accepted, V::TooFast},
         0.001},
        {"an exact fix is taken whatever accuracy it carries", {exact(at(0, 0, 80, 0))}, {V::Accepted}, 0.001},
    };
    for (const Case& c : cases) {
        // A new filter for each case, since a verdict depends on the fixes offered before it.
        FixFilter f;
        for (size_t i = 0; i < c.fixes.size(); ++i)
            EXPECT_EQ(f.offer(c.fixes[i]), c.verdicts[i]) << c.what << " #" << i;
        // -1 demands that there is no estimate, a positive value is a strict upper bound in
        // metres, and -2 leaves the final position unchecked.
        if (c.endsWithin == -1) {
            EXPECT_FALSE(f.hasEstimate()) << c.what;
        } else if (c.endsWithin > 0) {
            EXPECT_LT(fromStation(f), c.endsWithin) << c.what;
        }
    }
}

// The same 8 m step is offered twice, differing only in accuracy: at 25 m the estimate may move
// less than 1.5 m, at 3 m it must move more than 5 m.
TEST(FixFilter, SmoothingTrustsTheBetterFixMore) {
    FixFilter f;
    f.offer(at(0, 0, 5, 0));
    f.offer(at(8, 0, 25, 1));  // a vague fix moves the estimate a little
    const double vague = fromStation(f);
    FixFilter g;
    g.offer(at(0, 0, 5, 0));
    g.offer(at(8, 0, 3, 1));  // a sharp one a lot
    EXPECT_LT(vague, 1.5);
    EXPECT_GT(fromStation(g), 5);
}

TEST(FixFilter, SettingsAreReadWithTheirDefaults) {
    Settings s;
    EXPECT_EQ(FixFilterSettings::from(s).maxAccuracy, 30);
    EXPECT_EQ(FixFilterSettings::from(s).maxSpeed, 7);
    s.set("location.maxAccuracy", "50");
    s.set("location.maxSpeed", "fast");
    EXPECT_EQ(FixFilterSettings::from(s).maxAccuracy, 50);
    EXPECT_EQ(FixFilterSettings::from(s).maxSpeed, 7) << "not a number: the default";
    // This one does parse as a number, but a negative speed limit is refused as well and the
    // default of 7 stays.
    s.set("location.maxSpeed", "-3");
    EXPECT_EQ(FixFilterSettings::from(s).maxSpeed, 7);
}

TEST(FilteredLocation, PositionStatusAndReportThroughTheFilter) {
    SimLocation raw;
    FilteredLocation loc(raw, {});
    loc.start(1, 1);
    EXPECT_EQ(loc.status(), LocationStatus::Initializing);
    EXPECT_FALSE(loc.report().any);
    raw.report(kLat, kLon, 1);
    // Set after the report but before the poll, so the waiting fix is filtered with an accuracy of
    // 300 m, far beyond the 30 m limit.
    raw.setAccuracy(300);
    EXPECT_FALSE(loc.report().any) << "the filter runs in the frame's poll, not in a getter";
    loc.poll();
    EXPECT_EQ(loc.status(), LocationStatus::Initializing) << "no usable fix yet";
    EXPECT_EQ(loc.lastData().latitude, 0.0);
    FixReport r = loc.report();
    EXPECT_TRUE(r.any && r.dropped && r.inaccurate);
    EXPECT_EQ(r.accuracy, 300.0f);
    raw.setAccuracy(6);
    raw.report(kLat, kLon, 2);
    loc.poll();
    EXPECT_EQ(loc.status(), LocationStatus::Running);
    // 1e-5 degrees of latitude is about 1.1 m.
    EXPECT_NEAR(loc.lastData().latitude, kLat, 1e-5);
    r = loc.report();
    EXPECT_TRUE(r.any && !r.dropped);
    EXPECT_EQ(r.accuracy, 6.0f);
    raw.report(kLat + 0.002, kLon, 3);  // 220 m in a second
    loc.poll();
    EXPECT_NEAR(loc.lastData().latitude, kLat, 1e-5);
    // Dropped without `inaccurate` tells a jump from a vague fix; the position asserted above is
    // still the one from before the jump.
    EXPECT_TRUE(loc.report().dropped && !loc.report().inaccurate);
    raw.enabledByUser = false;
    EXPECT_FALSE(loc.isEnabledByUser());
}

// ---------------------------------------------------------------- recorded walks

struct Point {
    double lat, lon, accuracy, truth;
};

// A missing file gives an empty list rather than an error; the walk test catches that by its size
// check. In this regex `.` does not match a newline, so a track point has to stand on one line,
// with `truth` directly after `accuracy`.
std::vector<Point> readWalk(const std::string& name) {
    std::ifstream in(std::string(ZT_CONTENT_DIR) + "/../tests/location/walks/" + name + ".gpx");
    std::stringstream all;
    all << in.rdbuf();
    // The text needs a name: the regex iterator keeps pointers into it while the loop runs.
    const std::string text = all.str();
    static const std::regex pt(
        R"re(<trkpt lat="([-0-9.]+)" lon="([-0-9.]+)">.*?<accuracy>([0-9.]+)</accuracy><truth>([0-9.]+)</truth>)re");
    std::vector<Point> out;
    for (auto it = std::sregex_iterator(text.begin(), text.end(), pt); it != std::sregex_iterator(); ++it)
        out.push_back({std::stod((*it)[1]), std::stod((*it)[2]), std::stod((*it)[3]), std::stod((*it)[4])});
    return out;
}

struct Arrival {
    int flaps = 0;         // changes between outside and inside
    int falseSeconds = 0;  // inside while truly more than twice the radius away
    int firstInside = -1;  // second of the first arrival
};

// The game's rule, each second, on what it is given: the raw fix, or the filter's estimate.
Arrival replay(const std::vector<Point>& walk, bool filtered) {
    Arrival a;
    FixFilter filter;
    bool inside = false, any = false;
    for (size_t k = 0; k < walk.size(); ++k) {
        const Point& p = walk[k];
        double lat = p.lat, lon = p.lon;
        if (filtered) {
            // The index serves as the time, so the walk must hold one fix per second.
            filter.offer({p.lat, p.lon, p.accuracy, static_cast<double>(k)});
            // Seconds before the first estimate count for nothing, and `any` stays false.
            if (!filter.hasEstimate()) continue;
            lat = filter.latitude(), lon = filter.longitude();
        }
        const bool now = geo::distance(kLat, kLon, lat, lon) <= kRadius;
        // The first judged second is no change, even when it is inside. Outside, inside, outside
        // gives 2.
        if (any && now != inside) ++a.flaps;
        if (now && a.firstInside < 0) a.firstInside = static_cast<int>(k);
        // Only beyond 40 m does it count as false, so ordinary noise at the edge of the radius is
        // left to `flaps`.
        if (now && p.truth > 2 * kRadius) ++a.falseSeconds;
        inside = now, any = true;
    }
    return a;
}

// The second at which the recorded true distance first comes within the radius, whatever the fixes
// say; -1 if it never does.
int trueArrival(const std::vector<Point>& walk) {
    for (size_t k = 0; k < walk.size(); ++k)
        if (walk[k].truth <= kRadius) return static_cast<int>(k);
    return -1;
}

TEST(FixFilterWalks, ArrivalStaysSteadyOnNoisyRecordedWalks) {
    struct Case {
        const char* walk;
        int maxFlaps;  // with the filter
    };
    // Arriving and leaving are two changes; standing near the edge of the radius may add a pair.
    for (const Case& c : {Case{"walk_to_station", 2}, Case{"walk_near_edge", 4}}) {
        const auto walk = readWalk(c.walk);
        ASSERT_GT(walk.size(), 200u) << c.walk;
        const Arrival raw = replay(walk, false), kept = replay(walk, true);
        std::printf(
            "%s: %zu fixes; arrival flaps raw %d, filtered %d; seconds falsely inside raw %d, filtered %d; "
            "first inside raw %ds, filtered %ds (truly %ds)\n",
            c.walk, walk.size(), raw.flaps, kept.flaps, raw.falseSeconds, kept.falseSeconds, raw.firstInside,
            kept.firstInside, trueArrival(walk));
        // Without false arrivals in the raw replay, the zero demanded of the filtered one would
        // prove nothing.
        EXPECT_GT(raw.falseSeconds, 0) << c.walk << ": the walk has the stray fixes it claims";
        EXPECT_EQ(kept.falseSeconds, 0) << c.walk;
        EXPECT_LE(kept.flaps, c.maxFlaps) << c.walk;
        EXPECT_LT(kept.flaps, raw.flaps) << c.walk;
        // Smoothing and held jumps cost time: a true arrival at second 100 may be noticed at 112
        // at the latest.
        EXPECT_LE(kept.firstInside - trueArrival(walk), 12) << c.walk << ": arrival is not late by much";
    }
}

}  // namespace
}  // namespace zt

// Bad location and heading readings: each row a reading and what the game does with it. A
// heading or bearing that is not a number leaves the guidance needle where it was (the one
// helper every location screen turns its needle with), and the next good reading turns it again;
// a fix that is not a position is ignored and the last good one stays.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "location/compass_needle.h"
#include "tests/support/world.h"

namespace zt {
namespace {

constexpr float kInf = std::numeric_limits<float>::infinity();
constexpr float kNan = std::numeric_limits<float>::quiet_NaN();

struct HeadingRow {
    const char* what;
    float bearing, heading;
    bool turns;  // the needle moves toward bearing + heading
};

const HeadingRow kHeadings[] = {
    {"a plain heading", 30, 60, true},
    {"an infinite heading", 30, kInf, false},
    {"a negative infinite heading", 30, -kInf, false},
    {"a NaN heading", 30, kNan, false},
    {"a NaN bearing (no position yet)", kNan, 60, false},
    {"a huge but finite heading", 30, 1e30f, true},
};

bool finite(const Quat& q) {
    return std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) && std::isfinite(q.w);
}

TEST(HeadingBadInput, TheNeedleNeverTurnsNaN) {
    test::World w;
    w.open({{"s", R"({"objects": [{"name": "Needle"}]})"}});
    SceneObject* needle = w.find("Needle");
    for (const HeadingRow& row : kHeadings) {
        needle->setLocalRotation(Quat::fromEuler({0, 0, 10}));
        const Quat before = needle->local().rotation;
        w.compass.heading = row.heading;
        for (int i = 0; i < 5; ++i) turnNeedle(*needle, row.bearing, &w.compass, 0.5f);
        const Quat after = needle->local().rotation;
        EXPECT_TRUE(finite(after)) << row.what;
        EXPECT_EQ(after.z != before.z || after.w != before.w, row.turns) << row.what;
        // The next good reading turns it again.
        w.compass.heading = 45;
        turnNeedle(*needle, 45, &w.compass, 1.0f);
        const Quat good = Quat::fromEuler({0, 0, 90});
        EXPECT_NEAR(std::fabs(needle->local().rotation.z), std::fabs(good.z), 1e-5) << row.what;
    }
    // A rotation already broken by something else is replaced, not blended with.
    needle->setLocalRotation(Quat{kNan, kNan, kNan, kNan});
    turnNeedle(*needle, 30, &w.compass, 0.1f);
    EXPECT_TRUE(finite(needle->local().rotation));
    // No compass: heading 0.
    turnNeedle(*needle, 90, nullptr, 1.0f);
    EXPECT_NEAR(std::fabs(needle->local().rotation.z), std::fabs(Quat::fromEuler({0, 0, 90}).z), 1e-5);
}

struct FixRow {
    const char* what;
    double lat, lon;
    bool taken;
};

const FixRow kFixes[] = {
    {"a position", 35.1, 129.0, true},
    {"NaN latitude", std::nan(""), 129.0, false},
    {"infinite longitude", 35.1, std::numeric_limits<double>::infinity(), false},
    {"latitude beyond the pole", 90.5, 0, false},
    {"longitude beyond the date line", 0, -180.5, false},
    {"(0, 0) is a position, not a missing one", 0, 0, true},
};

TEST(LocationBadInput, AFixThatIsNotAPositionIsIgnored) {
    for (const FixRow& row : kFixes) {
        SimLocation loc;
        loc.start(1, 1);
        ASSERT_TRUE(loc.report(35.0, 128.0));
        EXPECT_EQ(loc.report(row.lat, row.lon), row.taken) << row.what;
        EXPECT_EQ(loc.lastData().latitude, row.taken ? row.lat : 35.0) << row.what;
        EXPECT_EQ(loc.lastData().longitude, row.taken ? row.lon : 128.0) << row.what;
    }
}

}  // namespace
}  // namespace zt

// The one arrival rule every guidance uses, and the kept target of a station's visit.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "location/arrival.h"
#include "location/station_target.h"
#include "platform/sim/memory_prefs.h"

namespace zt {
namespace {

// Pins when a distance counts as arrival, and how a station's chosen target survives in the
// preferences. The arrival test runs a table through arrived(); the other two write with
// keepTarget or directly as text, then read through keptTarget, which yields nothing unless the
// text is a well-formed target.
TEST(Arrival, WithinTheRadiusOnlyWithAPosition) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // The radius itself counts: 20 arrives and the next double above it does not. Negative
    // distances go by size, so -20 arrives and -20.5 does not.
    struct Row {
        const char* what;
        double metres;
        float radius;
        bool position;
        bool arrived;
    } rows[] = {
        {"at the point", 0, 20, true, true},
        {"on the radius", 20, 20, true, true},
        {"a hair beyond it", std::nextafter(20.0, 21.0), 20, true, false},
        {"at the point with a radius of 0", 0, 0, true, true},
        {"far away", 100, 20, true, false},
        {"a negative distance within the negated radius", -20, 20, true, true},
        {"a negative distance beyond it", -20.5, 20, true, false},
        {"a distance that is no number", nan, 20, true, false},
        {"the radius lifted by the release flag", 5e6, 1e18f, true, true},
        {"at the point but without a position", 0, 20, false, false},
        {"the lifted radius without a position", 5, 1e18f, false, false},
    };
    for (const Row& r : rows) EXPECT_EQ(arrived(r.metres, r.radius, r.position), r.arrived) << r.what;
}

TEST(StationTarget, KeptReadBackAndForgotten) {
    MemoryPrefs prefs;
    EXPECT_FALSE(keptTarget(prefs, 3)) << "nothing kept yet";
    keepTarget(prefs, 3, {2, 5});
    // The stored text is checked as well as the round trip, because a changed format would orphan
    // targets already kept.
    EXPECT_EQ(prefs.getString("Station 3 Target"), "2:5");
    auto kept = keptTarget(prefs, 3);
    ASSERT_TRUE(kept);
    EXPECT_EQ(kept->course, 2);
    EXPECT_EQ(kept->index, 5);
    EXPECT_FALSE(keptTarget(prefs, 4)) << "each station its own";
    forgetTarget(prefs, 3);
    EXPECT_FALSE(prefs.hasKey("Station 3 Target"));
    forgetTarget(prefs, 3);  // forgetting twice is nothing
}

TEST(StationTarget, AStoredValueThatIsNoTargetIsNone) {
    // Beyond malformed text, the range is checked: courses 0 and 4 and index -1 are refused, and
    // 99999999999 does not fit 32 bits.
    for (const char* bad :
         {"", "1", "1:", ":2", "4:0", "0:1", "1:-1", "1:2:3", "1:2 ", " 1:2", "x:y", "1:99999999999"}) {
        MemoryPrefs prefs;
        prefs.setString("Station 1 Target", bad);
        EXPECT_FALSE(keptTarget(prefs, 1)) << "'" << bad << "'";
    }
}

}  // namespace
}  // namespace zt

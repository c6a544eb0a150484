/*
 * Checks the distance, bearing and needle functions of geo against known answers. Distances are
 * measured against GeographicLib's geodesic solver, while bearings and needle angles are compared
 * with values worked out by hand. The distance tests go from equal points through named cases and
 * near-antipodes to random pairs around one spot, and the allowed error loosens as the geometry
 * gets harder. Inputs are in degrees and distances in metres.
 */
#include "location/geodesy.h"

#include <gtest/gtest.h>
#include <GeographicLib/Geodesic.hpp>

#include <cmath>
#include <limits>
#include <numbers>
#include <random>

namespace {

constexpr double kParkLat = 35.19;
constexpr double kParkLon = 129.04;
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kMetresPerDegreeLat = 110940.0;  // near the park; only for sizing hops

// Built on first use and then shared by the distance tests. It takes geo's own ellipsoid
// constants, so a difference in results comes from the method, not from a different earth.
const GeographicLib::Geodesic& reference() {
    static const GeographicLib::Geodesic g(geo::kSemiMajorAxis, geo::kFlattening);
    return g;
}

double referenceDistance(double lat1, double lon1, double lat2, double lon2) {
    double s12 = 0;
    reference().Inverse(lat1, lon1, lat2, lon2, s12);
    return s12;
}

TEST(GeodesyDistance, EqualPointsAreExactlyZero) {
    const double points[][2] = {{0, 0}, {kParkLat, kParkLon}, {90, 45}, {-45.5, -179.75}};
    for (const auto& p : points) EXPECT_EQ(geo::distance(p[0], p[1], p[0], p[1]), 0.0) << p[0] << ", " << p[1];
}

struct DistanceCase {
    const char* name;
    double lat1, lon1, lat2, lon2;
    // Short hops are held to a micrometre (1e-6), long lines to a tenth of a millimetre (1e-4).
    double tolerance;  // metres against the reference
};

TEST(GeodesyDistance, MatchesReferenceOnNamedCases) {
    const double hop = 1.0 / kMetresPerDegreeLat;
    // A degree of longitude shrinks with the cosine of the latitude, so a metre east needs more
    // degrees than a metre north: about 1.10e-5 against 9.01e-6 here.
    const double hopLon = hop / std::cos(kParkLat * std::numbers::pi / 180);
    // The date line case has longitudes 359.999 degrees apart as plain numbers but 0.001 degrees
    // apart on the globe, about 91 m, so the difference has to be wrapped.
    const DistanceCase cases[] = {
        {"equator, one degree", 0, 0, 0, 1, 1e-6},
        {"meridian, one degree", 0, 0, 1, 0, 1e-6},
        {"neighbouring station targets", 35.190213918967, 129.04035928440996, 35.19022324875873, 129.04023749563885,
         1e-6},
        {"1 m hop north", kParkLat, kParkLon, kParkLat + hop, kParkLon, 1e-6},
        {"1 m hop east", kParkLat, kParkLon, kParkLat, kParkLon + hopLon, 1e-6},
        {"across the date line", 35, 179.9995, 35, -179.9995, 1e-6},
        {"device still at (0,0)", 0, 0, 35.190213918967, 129.04035928440996, 1e-4},
        {"quarter of the equator", 0, 0, 0, 90, 1e-4},
        {"equator to pole", 0, 0, 90, 0, 1e-4},
        {"beyond a quarter circle", 10, 20, -30, 150, 1e-4},
        {"across hemispheres", -33.9, 18.4, 40.7, -74.0, 1e-4},
        {"opposite meridians, far off the antipode", 0, 0, -10, 179.999, 1e-4},
    };
    for (const auto& c : cases) {
        const double d = geo::distance(c.lat1, c.lon1, c.lat2, c.lon2);
        EXPECT_NEAR(d, referenceDistance(c.lat1, c.lon1, c.lat2, c.lon2), c.tolerance) << c.name;
    }
}

TEST(GeodesyDistance, NearlyAntipodalIsFiniteAndCloseToHalfTheGlobe) {
    const double pairs[][4] = {{0, 0, 0.5, 179.7},    {0, 0, 0, 179.8},     {0, 0, 0, 180},
                               {10, 0, -10.1, 179.9}, {45, 0, -45, 179.95}, {90, 0, -90, 0}};
    for (const auto& p : pairs) {
        const double d = geo::distance(p[0], p[1], p[2], p[3]);
        // This must come before the other checks: an infinite d would pass both, because the
        // tolerance below is computed from d and would be infinite too.
        ASSERT_TRUE(std::isfinite(d)) << p[0] << " " << p[1] << " " << p[2] << " " << p[3];
        EXPECT_GE(d, 0.0);
        // Half a percent of the result, roughly 100 km on a 20,000 km line.
        EXPECT_NEAR(d, referenceDistance(p[0], p[1], p[2], p[3]), 0.005 * d);
    }
}

// The proximity radius and the metres on screen come from pairs like these.
TEST(GeodesyDistance, AgreesWithReferenceNearThePark) {
    // The fixed seed repeats the same pairs on every run with a given standard library, so a
    // failure can be reproduced.
    std::mt19937_64 rng(20240517);
    std::uniform_real_distribution<double> radius(0, 2000), turn(0, 2 * std::numbers::pi);
    const double lonScale = std::cos(kParkLat * std::numbers::pi / 180);
    auto nearPark = [&](double& lat, double& lon) {
        // The angle counts clockwise from north, so cosine gives the northward part and sine the
        // eastward part. A radius of 2000 at a quarter turn moves the longitude by about 0.022
        // degrees.
        const double r = radius(rng), t = turn(rng);
        lat = kParkLat + r * std::cos(t) / kMetresPerDegreeLat;
        lon = kParkLon + r * std::sin(t) / (kMetresPerDegreeLat * lonScale);
    };
    double worst = 0;
    for (int i = 0; i < 5000; ++i) {
        double lat1, lon1, lat2, lon2;
        nearPark(lat1, lon1);
        nearPark(lat2, lon2);
        const double err = std::fabs(geo::distance(lat1, lon1, lat2, lon2) - referenceDistance(lat1, lon1, lat2, lon2));
        if (err > worst) worst = err;
    }
    EXPECT_LE(worst, 1e-6);
}

struct BearingCase {
    const char* name;
    double lat1, lon1, lat2, lon2;
    // Degrees clockwise from north.
    double expected;
};

TEST(GeodesyBearing, CardinalDirectionsAndDegenerateInput) {
    const double d = 1e-5;
    // For the north-east case the spherical formula reduces to atan(cos 1°), about 44.9956 degrees
    // rather than 45. Identical points and NaN coordinates are expected to give 0.
    const BearingCase cases[] = {
        {"north", 0, 0, d, 0, 0},
        {"east", 0, 0, 0, d, 90},
        {"south", 0, 0, -d, 0, 180},
        {"west", 0, d, 0, 0, 270},
        {"west, one degree", 0, 1, 0, 0, 270},
        {"north at the park", kParkLat, kParkLon, kParkLat + d, kParkLon, 0},
        {"south at the park", kParkLat, kParkLon, kParkLat - d, kParkLon, 180},
        {"north-east off the equator", 0, 0, 1, 1,
         std::atan(std::cos(std::numbers::pi / 180)) * 180 / std::numbers::pi},
        {"identical points", kParkLat, kParkLon, kParkLat, kParkLon, 0},
        {"NaN latitude", kNaN, kParkLon, kParkLat, kParkLon, 0},
        {"NaN longitude", kParkLat, kParkLon, kParkLat, kNaN, 0},
    };
    // The comparison does not wrap around, so a northward bearing returned as 360 would fail
    // against 0.
    for (const auto& c : cases)
        EXPECT_NEAR(geo::bearingP1toP2(c.lat1, c.lon1, c.lat2, c.lon2), c.expected, 1e-9) << c.name;
}

TEST(GeodesyNeedle, CountsCounterClockwiseFromNorthInSinglePrecision) {
    // Rounded once here, so the needle and the bearing in the last check start from the same
    // values.
    const float lat = float(kParkLat), lon = float(kParkLon);
    // The expected angle is 360 minus the bearing: east is 360 - 90 = 270, and north or equal
    // points give 360, not 0.
    const struct {
        const char* name;
        float lat1, long1, lat2, long2, expected;
    } cases[] = {
        {"same point", 0, 0, 0, 0, 360}, {"same point at the park", lat, lon, lat, lon, 360},
        {"north", 0, 0, 1, 0, 360},      {"east", 0, 0, 0, 1, 270},
        {"south", 0, 0, -1, 0, 180},     {"west", 0, 0, 0, -1, 90},
    };
    for (const auto& c : cases)
        EXPECT_NEAR(geo::AngleFromCoordinate(c.lat1, c.long1, c.lat2, c.long2), c.expected, 1e-4f) << c.name;

    // Away from the axes the needle is the mirror of the bearing.
    EXPECT_NEAR(geo::AngleFromCoordinate(lat, lon, 0, 0), 360 - geo::bearingP1toP2(lat, lon, 0, 0), 1e-3);
}

}  // namespace

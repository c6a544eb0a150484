#include "location/geodesy.h"

#include <cmath>
#include <numbers>

namespace geo {
namespace {

constexpr double kPi = std::numbers::pi;
constexpr double kDegToRad = kPi / 180.0;
constexpr double kRadToDeg = 180.0 / kPi;

constexpr double kA = kSemiMajorAxis;
constexpr double kB = kSemiMinorAxis;
constexpr double kF = kFlattening;
constexpr double kOneMinusF = kB / kA;
constexpr double kSecondEcc2 = (kA * kA - kB * kB) / (kB * kB);

// The longitude step shrinks by roughly a factor f per pass; once it is below
// 1e-12 rad what is left after the final sigma correction is ~1e-15 rad, i.e.
// nanometres on the ground, and park-sized hops get there in about two passes.
constexpr double kLambdaTolerance = 1e-12;
// Only nearly antipodal pairs get anywhere near this.
constexpr int kMaxIterations = 100;

constexpr double seriesA(double u2) { return 1 + u2 / 16384 * (4096 + u2 * (-768 + u2 * (320 - 175 * u2))); }
constexpr double seriesB(double u2) { return u2 / 1024 * (256 + u2 * (-128 + u2 * (74 - 47 * u2))); }

// The longest geodesic on an oblate ellipsoid runs pole to pole; it bounds
// every pair, so it is the answer we give when the longitude never settles.
constexpr double kHalfMeridian = kB * seriesA(kSecondEcc2) * kPi;

// Written as a pair so the compiler can fuse them into one sincos call.
struct SinCos {
    double s, c;
};
inline SinCos sinCos(double x) { return {std::sin(x), std::cos(x)}; }

// Reduced latitude without tan/atan: tan U = (1 - f) tan phi, normalised.
inline SinCos reducedLatitude(double latDeg) {
    const SinCos p = sinCos(latDeg * kDegToRad);
    const double s = kOneMinusF * p.s;
    const double r = 1 / std::sqrt(s * s + p.c * p.c);
    return {s * r, p.c * r};
}

}  // namespace

double distance(double P1_latitude, double P1_longitude, double P2_latitude, double P2_longitude) {
    if (P1_latitude == P2_latitude && P1_longitude == P2_longitude) return 0;

    const SinCos u1 = reducedLatitude(P1_latitude);
    const SinCos u2 = reducedLatitude(P2_latitude);
    const double sinU1sinU2 = u1.s * u2.s;
    const double cosU1cosU2 = u1.c * u2.c;

    // The iteration and its antipodal test assume |L| <= pi.
    double dLonDeg = P2_longitude - P1_longitude;
    if (std::fabs(dLonDeg) > 180) dLonDeg = std::remainder(dLonDeg, 360.0);
    const double L = dLonDeg * kDegToRad;

    // To first order lambda - L = f cosU1 cosU2 lambda; starting there saves
    // one full pass for the short hops the park is made of. Near the antipode
    // the guess could overshoot pi onto the wrong branch, so start at L there.
    double lambda = L / (1 - kF * cosU1cosU2);
    if (std::fabs(lambda) > kPi) lambda = L;

    double sinSigma = 0, cosSigma = 0, sigma = 0, sinAlpha = 0, cos2Alpha = 0, cos2SigmaM = 0;
    double previous = lambda;
    for (int i = 0;; ++i) {
        if (i == kMaxIterations) return kHalfMeridian;
        const SinCos l = sinCos(lambda);
        const double x = u2.c * l.s;
        const double y = u1.c * u2.s - u1.s * u2.c * l.c;
        sinSigma = std::sqrt(x * x + y * y);
        cosSigma = sinU1sinU2 + cosU1cosU2 * l.c;
        // Same point on the auxiliary sphere (a pole, or longitudes a turn
        // apart), or exactly opposite.
        if (sinSigma == 0) return cosSigma > 0 ? 0 : kHalfMeridian;
        sigma = std::atan2(sinSigma, cosSigma);
        sinAlpha = cosU1cosU2 * l.s / sinSigma;
        cos2Alpha = 1 - sinAlpha * sinAlpha;
        // An equatorial line has cos2Alpha = 0 and no defined midpoint term.
        cos2SigmaM = cos2Alpha != 0 ? cosSigma - 2 * sinU1sinU2 / cos2Alpha : 0;
        const double C = kF / 16 * cos2Alpha * (4 + kF * (4 - 3 * cos2Alpha));
        previous = lambda;
        lambda = L + (1 - C) * kF * sinAlpha *
                         (sigma + C * sinSigma * (cos2SigmaM + C * cosSigma * (-1 + 2 * cos2SigmaM * cos2SigmaM)));
        // Past pi the pair is too close to antipodal for this method.
        if (std::fabs(lambda) > kPi) return kHalfMeridian;
        if (std::fabs(lambda - previous) < kLambdaTolerance) break;
    }
    // sigma belongs to the previous lambda; d(sigma)/d(lambda) is exactly
    // sin(alpha), so one step forward costs nothing and buys back the last
    // iterate's micrometres.
    sigma += sinAlpha * (lambda - previous);

    const double uSq = cos2Alpha * kSecondEcc2;
    const double A = seriesA(uSq);
    const double B = seriesB(uSq);
    const double c2m2 = cos2SigmaM * cos2SigmaM;
    const double deltaSigma =
        B * sinSigma *
        (cos2SigmaM +
         B / 4 * (cosSigma * (-1 + 2 * c2m2) - B / 6 * cos2SigmaM * (-3 + 4 * sinSigma * sinSigma) * (-3 + 4 * c2m2)));
    return kB * A * (sigma - deltaSigma);
}

double bearingP1toP2(double P1_latitude, double P1_longitude, double P2_latitude, double P2_longitude) {
    // Spelled out because rounding (or a fused multiply-add) can leave x a
    // hair off zero and point the needle anywhere.
    if (P1_latitude == P2_latitude && P1_longitude == P2_longitude) return 0;
    const SinCos p1 = sinCos(P1_latitude * kDegToRad);
    const SinCos p2 = sinCos(P2_latitude * kDegToRad);
    const SinCos dl = sinCos((P2_longitude - P1_longitude) * kDegToRad);
    const double y = dl.s * p2.c;
    const double x = p1.c * p2.s - p1.s * p2.c * dl.c;
    double deg = std::atan2(y, x) * kRadToDeg;
    if (deg < 0) deg += 360;
    // NaN fails the comparison too; a tiny negative angle can round up to 360.
    return deg < 360 ? deg : 0;
}

float AngleFromCoordinate(float lat1, float long1, float lat2, float long2) {
    constexpr float kDeg2Rad = 0.0174532924f;
    constexpr float kRad2Deg = 57.29578f;
    const float phi1 = lat1 * kDeg2Rad;
    const float lambda1 = long1 * kDeg2Rad;
    const float lambda2 = long2 * kDeg2Rad;
    const float phi2 = lat2 * kDeg2Rad;
    const float dLon = lambda2 - lambda1;
    const float y = std::cos(phi2) * std::sin(dLon);
    const float x = std::cos(phi1) * std::sin(phi2) - (std::sin(phi1) * std::cos(phi2)) * std::cos(dLon);
    const float bearing = std::atan2(y, x) * kRad2Deg;
    return 360.0f - std::fmod(bearing + 360.0f, 360.0f);
}

}  // namespace geo

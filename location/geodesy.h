#pragma once
// Distances and bearings between satellite fixes, in degrees of latitude
// (north positive) and longitude (east positive). Stateless and allocation
// free: the guidance behaviours call these every frame.

namespace geo {

// GRS 80. b is the semi-minor axis as our distance has always used it; the
// flattening is derived from the two axes so that any reference model can be
// built from exactly the same ellipsoid.
inline constexpr double kSemiMajorAxis = 6378137.0;
inline constexpr double kSemiMinorAxis = 6356752.31414091;
inline constexpr double kFlattening = (kSemiMajorAxis - kSemiMinorAxis) / kSemiMajorAxis;

// Metres along the ellipsoid between P1 and P2; never negative. Exactly 0 for
// equal points. Nearly antipodal pairs, whose geodesic cannot be resolved,
// measure as half a meridian (the largest distance there is). NaN in, NaN out:
// a NaN never passes a "closer than" test, so a missing fix stays far away.
double distance(double P1_latitude, double P1_longitude, double P2_latitude, double P2_longitude);

// Initial great-circle bearing from P1 to P2, degrees clockwise from north in
// [0, 360). Identical points, and any NaN, give 0.
double bearingP1toP2(double P1_latitude, double P1_longitude, double P2_latitude, double P2_longitude);

// Compass-needle angle from point 1 (the device) towards point 2 (the
// target): 360 minus the initial bearing, in (0, 360]. Single precision on
// purpose; the needle only needs metre-level resolution.
float AngleFromCoordinate(float lat1, float long1, float lat2, float long2);

}  // namespace geo

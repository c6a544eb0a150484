#pragma once
// The stateless geodesy behaviour that guidance scenes carry, and the shared target point.
#include <cstdint>

#include "location/geodesy.h"
#include "platform/engine/engine.h"
#include "platform/util/format.h"

namespace zt {

// One target point of a station's course list, in degrees.
struct TargetGPS {
    double targetLat = 0;
    double targetLon = 0;
};

// The distance line's number: the metres narrowed to single precision, then rounded down.
inline void appendWholeMetres(std::string& out, double metres) { fmt::appendFloor(out, static_cast<float>(metres)); }

class GpsCalc : public Behaviour {
public:
    // Metres along the ellipsoid; never negative, exactly 0 for equal points.
    double distance(double P1_latitude, double P1_longitude, double P2_latitude, double P2_longitude) const {
        return geo::distance(P1_latitude, P1_longitude, P2_latitude, P2_longitude);
    }
    // Whole degrees clockwise from north, truncated, 0 to 359 (0 for identical points or NaN).
    int16_t bearingP1toP2(double P1_latitude, double P1_longitude, double P2_latitude, double P2_longitude) const {
        return static_cast<int16_t>(geo::bearingP1toP2(P1_latitude, P1_longitude, P2_latitude, P2_longitude));
    }
    static void describe(ClassInfo<GpsCalc>&) {}
};

}  // namespace zt

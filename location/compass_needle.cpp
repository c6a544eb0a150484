/*
 * Turns the needle about the z axis by a slerp from its current local rotation, after checking
 * both ends of the blend for finite numbers.
 */
#include "location/compass_needle.h"

#include <cmath>

#include "platform/engine/math.h"
#include "platform/services/location.h"

namespace zt {

void turnNeedle(SceneObject& needle, float bearing, const Compass* compass, float rate) {
    const float heading = compass ? compass->magneticHeading() : 0.0f;
    const float angle = bearing + heading;
    if (!std::isfinite(angle)) return;
    const Quat wanted = Quat::fromEuler({0, 0, angle});
    const Quat now = needle.local().rotation;
    const bool sound = std::isfinite(now.x) && std::isfinite(now.y) && std::isfinite(now.z) && std::isfinite(now.w);
    // A NaN in the stored rotation would survive the blend, so such a rotation is replaced
    // outright by the wanted one.
    needle.setLocalRotation(sound ? slerp(now, wanted, clamp01(rate)) : wanted);
}

}  // namespace zt

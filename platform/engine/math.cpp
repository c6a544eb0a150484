/*
 * Builds, applies and blends rotations held as quaternions. fromEuler and rotate are built on the
 * product operator, in which the right-hand rotation acts first, while toEuler solves for the
 * angles directly. The formulas hold for unit quaternions; slerp alone rescales its result to unit
 * length.
 */
#include "platform/engine/math.h"

#include <numbers>

namespace zt {
namespace {
constexpr float kDeg = std::numbers::pi_v<float> / 180.0f;
}

Quat operator*(Quat a, Quat b) {
    return {a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y, a.w * b.y - a.x * b.z + a.y * b.w + a.z * b.x,
            a.w * b.z + a.x * b.y - a.y * b.x + a.z * b.w, a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z};
}

Quat Quat::fromEuler(Vec3 deg) {
    auto axis = [](float angle, float ax, float ay, float az) {
        float h = angle * kDeg * 0.5f;
        float s = std::sin(h);
        return Quat{ax * s, ay * s, az * s, std::cos(h)};
    };
    return axis(deg.y, 0, 1, 0) * axis(deg.x, 1, 0, 0) * axis(deg.z, 0, 0, 1);
}

Vec3 Quat::toEuler() const {
    // Inverse of fromEuler's y * x * z composition.
    float sinX = 2.0f * (w * x - y * z);
    // Rounding can carry the sine slightly past 1, where asin would return NaN.
    sinX = sinX > 1 ? 1 : (sinX < -1 ? -1 : sinX);
    float ex = std::asin(sinX);
    float ey = std::atan2(2.0f * (w * y + x * z), 1.0f - 2.0f * (x * x + y * y));
    float ez = std::atan2(2.0f * (w * z + x * y), 1.0f - 2.0f * (x * x + z * z));
    auto wrap = [](float d) {
        // fmod keeps the sign, so -450 becomes -90 and then 270.
        d = std::fmod(d, 360.0f);
        return d < 0 ? d + 360.0f : d;
    };
    return {wrap(ex / kDeg), wrap(ey / kDeg), wrap(ez / kDeg)};
}

Vec3 Quat::rotate(Vec3 v) const {
    // Most of the scenes' objects are not turned: the same vector, without the two products.
    if (isIdentity()) return v;
    Quat p{v.x, v.y, v.z, 0};
    Quat r = (*this) * p * inverse();
    return {r.x, r.y, r.z};
}

Quat slerp(Quat a, Quat b, float t) {
    float dot = a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
    // A quaternion and its negative are the same rotation, so flipping b picks the shorter arc.
    if (dot < 0) {
        b = {-b.x, -b.y, -b.z, -b.w};
        dot = -dot;
    }
    float wa, wb;
    // Near zero angle the sine divisor vanishes, so linear weights stand in and the final
    // rescaling restores unit length.
    if (dot > 0.9995f) {
        wa = 1 - t;
        wb = t;
    } else {
        float th = std::acos(dot);
        float s = std::sin(th);
        wa = std::sin((1 - t) * th) / s;
        wb = std::sin(t * th) / s;
    }
    Quat r{wa * a.x + wb * b.x, wa * a.y + wb * b.y, wa * a.z + wb * b.z, wa * a.w + wb * b.w};
    float n = std::sqrt(r.x * r.x + r.y * r.y + r.z * r.z + r.w * r.w);
    return {r.x / n, r.y / n, r.z / n, r.w / n};
}

}  // namespace zt

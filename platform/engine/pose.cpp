/*
 * Turns an animator's parameters and their times into one picture offset. poseNow works out how
 * far along each active pose is, asks motionAt for the offset at that fraction and combines the
 * results. Nothing is stored between calls, so the same animator state and time give the same
 * offset.
 */
#include "platform/engine/pose.h"

#include <cmath>

#include "platform/engine/parts.h"

namespace zt {
namespace {

constexpr float kPi = 3.14159265f;

struct Motion {
    const char* name;
    bool held;  // shown while a boolean parameter is true
};
// Each name here needs its branch in motionAt, or it passes the content check and moves nothing.
constexpr Motion kMotions[] = {{"hop", false},  {"sway", false}, {"shake", false}, {"dig", false},
                               {"grow", false}, {"fly", true},   {"lie", true}};

const Motion* find(const std::string& name) {
    for (const Motion& m : kMotions)
        if (name == m.name) return &m;
    return nullptr;
}

}  // namespace

bool isPoseMotion(const std::string& motion) { return find(motion) != nullptr; }

std::string poseMotionNames() {
    std::string out;
    for (const Motion& m : kMotions) out += (out.empty() ? "" : ", ") + std::string(m.name);
    return out;
}

PoseOffset motionAt(const std::string& motion, float t) {
    PoseOffset p;
    const float fade = std::sin(kPi * std::fmin(std::fmax(t, 0.0f), 1.0f));  // 0 at both ends
    if (motion == "hop") {
        p.dy = 30 * std::fabs(std::sin(2 * kPi * t));  // two hops
    } else if (motion == "sway") {
        p.turn = 14 * std::sin(4 * kPi * t) * fade;
    } else if (motion == "shake") {
        p.dx = 8 * std::sin(12 * kPi * t) * fade;
        p.scale = 1 + 0.08f * fade;
    } else if (motion == "dig") {
        p.dy = -12 * std::fabs(std::sin(4 * kPi * t));
        p.turn = 18 * fade;
    } else if (motion == "grow") {
        p.scale = 1 + 0.3f * fade;
    } else if (motion == "fly") {
        p.dy = 70 + 6 * std::sin(2 * kPi * t);
    } else if (motion == "lie") {
        p.turn = 80;
        p.dy = -15;
        p.alpha = 0.85f;
    }
    return p;
}

PoseOffset poseNow(const Animator& a, double now) {
    PoseOffset sum;
    for (const Animator::Pose& pose : a.poses) {
        const Motion* m = find(pose.motion);
        if (!m) continue;
        const double since = now - a.setAt(pose.param);
        float t;
        if (m->held) {
            if (!a.GetBool(pose.param)) continue;
            // The remainder makes the bobbing repeat: 5 seconds into a pose of 2 seconds gives t
            // 0.5.
            t = static_cast<float>(std::fmod(since, static_cast<double>(pose.seconds)) / pose.seconds);
        } else {
            // Without the first test, the -1 of a parameter never set would count as a trigger one
            // second before time 0, and a longer pose would play at the start.
            if (a.setAt(pose.param) < 0 || since >= pose.seconds) continue;
            t = static_cast<float>(since / pose.seconds);
        }
        PoseOffset p = motionAt(pose.motion, t);
        // Shifts and turns add up from 0, while scale and alpha multiply up from 1.
        sum.dx += p.dx, sum.dy += p.dy, sum.turn += p.turn;
        sum.scale *= p.scale, sum.alpha *= p.alpha;
    }
    return sum;
}

}  // namespace zt

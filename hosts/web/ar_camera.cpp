#include "hosts/web/ar_camera.h"

#include <cmath>

#include "hosts/web/bridge.h"

namespace zt {

// The page hears only of changes; the AR view asks every frame.
void WebArCamera::want(bool on) {
    if (on == wanted_) return;
    wanted_ = on;
    // A refusal stands for the page's lifetime: the browser would only refuse again.
    if (on && feed_ != CameraFeed::Refused) feed_ = CameraFeed::Opening;
    zt_js_ar(on ? 1 : 0);
}

void WebArCamera::reported(int code) {
    switch (code) {
        case 1: feed_ = CameraFeed::Opening; break;
        case 2: feed_ = CameraFeed::Live; break;
        case 3: feed_ = CameraFeed::Refused; break;
        case 4: feed_ = CameraFeed::Absent; break;
        default: feed_ = CameraFeed::Off; break;
    }
}

void WebArCamera::angles(float alpha, float beta, float gamma) {
    if (!std::isfinite(alpha) || !std::isfinite(beta) || !std::isfinite(gamma)) return;
    angles_ = {true, alpha, beta, gamma};
}

bool WebArCamera::groundPose(ArPose& out) const {
    if (!wanted_ || !tracked_) return false;
    out = pose_;
    return true;
}

void WebArCamera::pose(const ArPose& p) {
    const float all[] = {p.position.x, p.position.y, p.position.z, p.rotation.x, p.rotation.y, p.rotation.z,
                         p.rotation.w, p.fx,         p.fy,         p.cx,         p.cy};
    tracked_ = true;
    for (float v : all) tracked_ = tracked_ && std::isfinite(v);
    tracked_ = tracked_ && p.fx > 0 && p.fy > 0;
    if (tracked_) pose_ = p;
}

}  // namespace zt

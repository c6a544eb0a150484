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

}  // namespace zt

#pragma once
// The AR view's camera and the phone's orientation on the web: the page (site/ar.js) opens the
// rear camera when the core asks for it and reports how that went, and forwards the
// deviceorientation angles.
#include "platform/services/ar_camera.h"

namespace zt {

class WebArCamera : public ArCamera {
public:
    void want(bool on) override;
    bool wanted() const override { return wanted_; }
    CameraFeed feed() const override { return wanted_ ? feed_ : CameraFeed::Off; }
    DeviceAngles orientation() const override { return angles_; }
    bool groundPose(ArPose& out) const override;

    // From the page: 0 off, 1 opening, 2 live, 3 refused, 4 absent.
    void reported(int code);
    void angles(float alpha, float beta, float gamma);
    // From an immersive session's frame; a position that is not finite ends the tracking.
    void pose(const ArPose& p);

private:
    bool tracked_ = false;
    ArPose pose_;
    bool wanted_ = false;
    CameraFeed feed_ = CameraFeed::Off;
    DeviceAngles angles_;
};

}  // namespace zt

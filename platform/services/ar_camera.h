#pragma once
// The rear camera behind an AR view, and the phone's orientation that anchors the AR content
// to the world. The host owns the camera stream and the sensors; the AR view asks for the
// camera while its content is shown and reads back what the phone can give.
#include "platform/engine/math.h"

namespace zt {

enum class CameraFeed {
    Off,      // not asked for
    Opening,  // asked for, no picture yet
    Live,     // the camera image is drawn behind the stage
    Refused,  // the player (or the browser) refused the camera
    Absent,   // no camera on this device, or it could not be opened
};

// The phone's orientation as the browser reports it: degrees, the W3C convention (alpha about
// the screen's normal, beta about its x axis, gamma about its y axis; a phone lying face up
// and pointing north reads 0, 0, 0).
struct DeviceAngles {
    bool known = false;
    float alpha = 0, beta = 0, gamma = 0;
};

// Where the camera is when the browser tracks the world itself (immersive AR with a surface hit
// test): metres in the ground frame whose origin is the hit point on the ground (x right, y up,
// z towards the player when it was placed), the camera's rotation in that frame (it looks down
// its -z, y up), and its projection in stage pixels (focal lengths and the principal point).
struct ArPose {
    Vec3 position;
    Quat rotation;
    float fx = 0, fy = 0, cx = 0, cy = 0;
};

class ArCamera {
public:
    virtual ~ArCamera() = default;
    // Asks for the camera image behind the stage (true) or lets it go (false); cheap to repeat.
    virtual void want(bool on) = 0;
    virtual bool wanted() const = 0;
    virtual CameraFeed feed() const = 0;
    virtual DeviceAngles orientation() const = 0;
    // True while the browser places the content on the ground itself; the orientation is then
    // not used.
    virtual bool groundPose(ArPose& /*out*/) const { return false; }
};

}  // namespace zt

#pragma once
// Small device services: accelerometer, vibration, network reachability.
#include <string>

namespace zt {

class Accelerometer {
public:
    virtual ~Accelerometer() = default;
    // Acceleration in g, gravity included (device at rest face up reads about (0, 0, -1)).
    virtual void read(float& x, float& y, float& z) const = 0;
};

class Vibrator {
public:
    virtual ~Vibrator() = default;
    virtual void vibrate() = 0;
};

enum class Reachability { NotReachable, ViaCarrier, ViaLocalArea };

class Network {
public:
    virtual ~Network() = default;
    virtual Reachability reachability() const = 0;
};

}  // namespace zt

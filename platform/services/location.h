#pragma once
// The device's location service and magnetic compass.
#include <cstdint>

namespace zt {

enum class LocationStatus { Stopped, Initializing, Running, Failed };

// Degrees and metres in double precision all the way from the receiver to the distance: at the
// park's latitude a float's step is about 40 cm, a fair part of what decides an arrival.
struct LocationFix {
    double latitude = 0;
    double longitude = 0;
    double altitude = 0;
    double horizontalAccuracy = 0;
    double timestamp = 0;
    // The fix is the position itself (a simulated receiver that places the player): the filter
    // takes it as it is, without holding or smoothing it. No phone's fix is.
    bool exact = false;
};

// What the receiver last sent, whether or not it became the position: for telling the player
// why there is no position yet.
struct FixReport {
    bool any = false;         // a fix has come since the service started
    double accuracy = 0;      // its reported accuracy, metres
    bool dropped = false;     // it was not taken as the position (too inaccurate, or a jump)
    bool inaccurate = false;  // ... because its accuracy was too poor
};

class LocationService {
public:
    virtual ~LocationService() = default;
    virtual bool isEnabledByUser() const = 0;
    // Idempotent: a start while initializing or running changes nothing.
    virtual void start(float desiredAccuracy, float updateDistance) = 0;
    virtual void stop() = 0;
    virtual LocationStatus status() const = 0;
    virtual LocationFix lastData() const = 0;
    // Once a frame, before the game reads the service (the engine calls it): where a fix filter
    // takes what the receiver sent since the last frame. The getters above only read.
    virtual void poll() {}
    // A service without a fix filter takes every fix.
    virtual FixReport report() const {
        LocationFix f = lastData();
        return {status() == LocationStatus::Running, f.horizontalAccuracy, false, false};
    }
};

class Compass {
public:
    virtual ~Compass() = default;
    virtual void setEnabled(bool on) = 0;
    virtual bool enabled() const = 0;
    virtual float magneticHeading() const = 0;
    virtual float trueHeading() const = 0;
    // False once the device has shown it has no compass (no heading came when it was switched on).
    virtual bool available() const { return true; }
};

// A fix is usable only when finite and on the globe.
bool isValidFix(double lat, double lon);

// Whether the service gives the game a position now: allowed, running, with a fix. A stale fix
// kept from before the service stopped, failed or was refused is no position.
inline bool hasPosition(const LocationService* loc) {
    return loc && loc->isEnabledByUser() && loc->status() == LocationStatus::Running;
}

}  // namespace zt

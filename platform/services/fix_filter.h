#pragma once
// The location fix filter: what the phone's receiver reports is noisy (a few metres walking in
// the open, tens of metres near buildings, now and then a stray fix far away). Before the game
// sees a position:
//   - a fix whose reported accuracy is worse than `maxAccuracy` metres is dropped;
//   - a fix that would mean moving faster than `maxSpeed` m/s (beyond its own accuracy) is held
//     back, and taken only when the next fix confirms it (that one is then as fast from the
//     estimate, but not from the held fix);
//   - the rest are smoothed by a small Kalman filter: the estimate moves towards each fix by how
//     much more it trusts it (its reported accuracy) than its own uncertainty, which grows with
//     time at a walking pace;
//   - an exact fix (a simulated receiver placing the player, never a phone) becomes the estimate
//     as it is.
// The game keeps its own rule on what it is given (inside when the distance is within the radius).
#include <string>

#include "platform/services/location.h"

namespace zt {

class Settings;

struct FixFilterSettings {
    double maxAccuracy = 30;  // metres; worse fixes are dropped
    double maxSpeed = 7;      // metres per second; faster single fixes wait for confirmation
    double walkSpeed = 2.0;   // metres per second: how fast the estimate's uncertainty grows
    // "location.maxAccuracy" and "location.maxSpeed", with the defaults above for what is unset
    // or not a positive number.
    static FixFilterSettings from(const Settings& s);
};

// One fix as the receiver gives it: degrees, metres, seconds.
struct RawFix {
    double lat = 0, lon = 0;
    double accuracy = 0;  // 0 or less (or NaN): not reported
    double time = 0;
    bool exact = false;  // the position itself: taken as it is
};

class FixFilter {
public:
    enum class Verdict { Accepted, Smoothed, Confirmed, TooInaccurate, TooFast, Invalid };
    explicit FixFilter(FixFilterSettings s = {}) : s_(s) {}

    Verdict offer(const RawFix& f);
    void reset();

    bool hasEstimate() const { return has_; }
    double latitude() const { return lat_; }
    double longitude() const { return lon_; }
    double uncertainty() const;  // metres (one standard deviation)
    const FixFilterSettings& settings() const { return s_; }

private:
    // Metres east and north of (lat, lon) to (lat2, lon2), flat over the few hundred metres used.
    static void metres(double lat, double lon, double lat2, double lon2, double& east, double& north);
    double distanceTo(const RawFix& f) const;
    double accuracyOf(const RawFix& f) const;
    void start(const RawFix& f);
    void smooth(const RawFix& f);

    FixFilterSettings s_;
    bool has_ = false;
    double lat_ = 0, lon_ = 0, variance_ = 0, time_ = 0;
    bool holding_ = false;
    RawFix held_;
};

// A location service seen through the fix filter. The position is the filter's estimate; the
// status is Initializing until a fix passes. `report()` says what the receiver last sent, so
// the guidance can tell the player why there is no position yet. The filter runs in `poll()`,
// once a frame: what the game reads in a frame is the same however often it asks.
class FilteredLocation : public LocationService {
public:
    FilteredLocation(LocationService& raw, FixFilterSettings s) : raw_(raw), filter_(s) {}
    bool isEnabledByUser() const override { return raw_.isEnabledByUser(); }
    void start(float desiredAccuracy, float updateDistance) override;
    void stop() override;
    LocationStatus status() const override;
    LocationFix lastData() const override;
    FixReport report() const override { return report_; }
    void poll() override;  // offers the raw service's fix when it is a new one
    // Forgets every fix (a new page, or a restarted game: the filter starts empty).
    void reset();
    const FixFilter& filter() const { return filter_; }

private:
    LocationService& raw_;
    FixFilter filter_;
    LocationFix seen_;
    bool seenAny_ = false;
    FixReport report_;
};

}  // namespace zt

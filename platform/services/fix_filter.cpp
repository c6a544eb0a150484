#include "platform/services/fix_filter.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "platform/services/settings.h"

namespace zt {
namespace {

constexpr double kEarthRadius = 6371008.8;  // metres, the mean radius
constexpr double kDeg = 3.14159265358979323846 / 180.0;
constexpr double kUnknownAccuracy = 10;  // metres, for a fix that reports none
constexpr double kMinStep = 1;           // seconds: fixes closer in time than this count as a second apart
constexpr double kMaxGap = 60;           // seconds of walking the uncertainty grows by at most

// The setting as a number above 0, or `fallback`. An unset one is not parsed: the number reader
// is large code that the phone would otherwise compile at its start for nothing.
double positiveSetting(const Settings& s, const char* key, double fallback) {
    std::string text = s.get(key, "");
    if (text.empty()) return fallback;
    char* end = nullptr;
    double v = std::strtod(text.c_str(), &end);
    // The whole text must be a number: "12" is taken, while "12m" stops at the m and gives the
    // fallback, as do 0, negatives and infinity.
    return end && *end == '\0' && std::isfinite(v) && v > 0 ? v : fallback;
}

}  // namespace

FixFilterSettings FixFilterSettings::from(const Settings& s) {
    FixFilterSettings out;
    out.maxAccuracy = positiveSetting(s, "location.maxAccuracy", out.maxAccuracy);
    out.maxSpeed = positiveSetting(s, "location.maxSpeed", out.maxSpeed);
    return out;
}

void FixFilter::metres(double lat, double lon, double lat2, double lon2, double& east, double& north) {
    north = (lat2 - lat) * kDeg * kEarthRadius;
    // Degrees of longitude shrink with the cosine of the latitude, here the midpoint's: at 60
    // degrees one spans half as much as at the equator.
    east = (lon2 - lon) * kDeg * kEarthRadius * std::cos((lat + lat2) / 2 * kDeg);
}

double FixFilter::distanceTo(const RawFix& f) const {
    double e, n;
    metres(lat_, lon_, f.lat, f.lon, e, n);
    return std::hypot(e, n);
}

double FixFilter::accuracyOf(const RawFix& f) const {
    return std::isfinite(f.accuracy) && f.accuracy > 0 ? f.accuracy : kUnknownAccuracy;
}

double FixFilter::uncertainty() const { return std::sqrt(variance_); }

void FixFilter::reset() {
    has_ = holding_ = false;
    variance_ = 0;
}

void FixFilter::start(const RawFix& f) {
    has_ = true;
    lat_ = f.lat, lon_ = f.lon, time_ = f.time;
    variance_ = accuracyOf(f) * accuracyOf(f);
}

void FixFilter::smooth(const RawFix& f) {
    // A fix older than the estimate counts as no time passed, so it adds no uncertainty.
    const double dt = std::clamp(f.time - time_, 0.0, kMaxGap);
    variance_ += (s_.walkSpeed * dt) * (s_.walkSpeed * dt);
    const double r = accuracyOf(f) * accuracyOf(f);
    // With a variance of 100, 5 seconds at 2 m/s add 100; a fix accurate to 10 m then gets k = 200
    // / 300, and the variance falls to about 67. r is above 0, so the divisor is never 0.
    const double k = variance_ / (variance_ + r);
    lat_ += k * (f.lat - lat_);
    lon_ += k * (f.lon - lon_);
    variance_ *= 1 - k;
    time_ = std::max(time_, f.time);
}

FixFilter::Verdict FixFilter::offer(const RawFix& f) {
    if (!isValidFix(f.lat, f.lon) || !std::isfinite(f.time)) return Verdict::Invalid;
    if (f.exact) {
        holding_ = false;
        start(f);
        return Verdict::Accepted;
    }
    if (f.accuracy > s_.maxAccuracy) return Verdict::TooInaccurate;
    if (!has_) {
        start(f);
        return Verdict::Accepted;
    }
    const double acc = accuracyOf(f);
    const double dt = std::max(f.time - time_, kMinStep);
    if ((distanceTo(f) - acc) / dt <= s_.maxSpeed) {
        holding_ = false;
        smooth(f);
        return Verdict::Smoothed;
    }
    // As fast from the held fix too: a new jump, which waits in turn.
    if (holding_) {
        double e, n;
        metres(held_.lat, held_.lon, f.lat, f.lon, e, n);
        if ((std::hypot(e, n) - acc) / std::max(f.time - held_.time, kMinStep) <= s_.maxSpeed) {
            holding_ = false;
            start(held_);
            smooth(f);
            return Verdict::Confirmed;
        }
    }
    holding_ = true;
    held_ = f;
    return Verdict::TooFast;
}

// ---------------------------------------------------------------- the filtered service

// A receiver that already holds a fix when it is started gives it at once, as the frame's poll
// would have had it run then: the position does not wait a frame for it.
void FilteredLocation::start(float desiredAccuracy, float updateDistance) {
    const bool wasRunning = raw_.status() == LocationStatus::Running;
    raw_.start(desiredAccuracy, updateDistance);
    if (!wasRunning) poll();
}

void FilteredLocation::stop() { raw_.stop(); }

void FilteredLocation::reset() {
    filter_.reset();
    seen_ = {};
    seenAny_ = false;
    report_ = {};
}

void FilteredLocation::poll() {
    raw_.poll();
    if (raw_.status() != LocationStatus::Running) return;
    const LocationFix f = raw_.lastData();
    const bool fresh = !seenAny_ || f.timestamp != seen_.timestamp || f.latitude != seen_.latitude ||
                       f.longitude != seen_.longitude || f.horizontalAccuracy != seen_.horizontalAccuracy ||
                       f.exact != seen_.exact;
    if (!fresh) return;
    seen_ = f;
    seenAny_ = true;
    const FixFilter::Verdict v = filter_.offer({f.latitude, f.longitude, f.horizontalAccuracy, f.timestamp, f.exact});
    report_.any = true;
    report_.accuracy = f.horizontalAccuracy;
    report_.inaccurate = v == FixFilter::Verdict::TooInaccurate;
    report_.dropped = report_.inaccurate || v == FixFilter::Verdict::TooFast;
}

LocationStatus FilteredLocation::status() const {
    const LocationStatus s = raw_.status();
    return s == LocationStatus::Running && !filter_.hasEstimate() ? LocationStatus::Initializing : s;
}

LocationFix FilteredLocation::lastData() const {
    LocationFix out;
    if (!filter_.hasEstimate()) return out;
    out.latitude = filter_.latitude();
    out.longitude = filter_.longitude();
    out.altitude = seen_.altitude;
    out.horizontalAccuracy = filter_.uncertainty();
    out.timestamp = seen_.timestamp;
    return out;
}

}  // namespace zt

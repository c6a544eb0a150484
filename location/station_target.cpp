/*
 * Keeps a station's drawn target in the preferences as one "course:index" string, and returns it
 * only when the whole string parses.
 */
#include "location/station_target.h"

#include <charconv>

#include "platform/services/prefs.h"

namespace zt {

std::string stationTargetKey(int station) { return "Station " + std::to_string(station) + " Target"; }

std::optional<KeptTarget> keptTarget(const PrefStore& prefs, int station) {
    const std::string text = prefs.getString(stationTargetKey(station));
    const char* end = text.data() + text.size();
    KeptTarget t;
    auto [afterCourse, e1] = std::from_chars(text.data(), end, t.course);
    if (e1 != std::errc() || afterCourse == end || *afterCourse != ':') return std::nullopt;
    auto [afterIndex, e2] = std::from_chars(afterCourse + 1, end, t.index);
    // "2:5" gives course 2, index 5; "2:5x" fails because parsing stops before the end, and "4:0"
    // fails on the course range. The index has no upper bound here, so the caller must check it
    // against its list.
    if (e2 != std::errc() || afterIndex != end || t.course < 1 || t.course > 3 || t.index < 0) return std::nullopt;
    return t;
}

void keepTarget(PrefStore& prefs, int station, KeptTarget t) {
    prefs.setString(stationTargetKey(station), std::to_string(t.course) + ":" + std::to_string(t.index));
}

void forgetTarget(PrefStore& prefs, int station) {
    const std::string key = stationTargetKey(station);
    if (prefs.hasKey(key)) prefs.deleteKey(key);
}

}  // namespace zt

#pragma once
// A visit keeps its target: the point a station's guidance drew stays that station's target
// until the station is cleared, across leaving the guidance, scene changes, reloads and kills.
// It lives in the preference store under "Station N Target" (N = 1 ... 7) as "COURSE:INDEX", the
// course list and the point's place in it; whoever records a station as cleared forgets it.
#include <optional>
#include <string>

namespace zt {

class PrefStore;

struct KeptTarget {
    int course = 0;  // 1 ... 3
    int index = 0;   // the point's place in that course's list, from 0
};

std::string stationTargetKey(int station);
// The kept target, when one is stored and reads as one (anything else is no target).
std::optional<KeptTarget> keptTarget(const PrefStore& prefs, int station);
void keepTarget(PrefStore& prefs, int station, KeptTarget t);
void forgetTarget(PrefStore& prefs, int station);

}  // namespace zt

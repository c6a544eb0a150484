/*
 * Turns the device position held by GuidanceState and the current target into a distance text, a
 * needle angle and an arrival state. awake() copies the mission spots from the course, start()
 * caches the calculator and the heading's scene text, and UpdateGps() does the per-frame work.
 * atSpot_ carries over from one update to the next, which is how a fresh arrival is told from a
 * continued stay.
 */
#include "location/mission_mode_gps.h"

#include "location/arrival.h"
#include "location/compass_needle.h"

#include <cmath>

#include "location/course.h"
#include "location/guidance_state.h"

#include "platform/engine/field_codecs.h"
#include "platform/engine/singleton.h"
#include "platform/services/location.h"
#include "platform/util/format.h"

namespace zt {

Ref<MissionModeGPS> MissionModeGPS::instance;

MissionModeGPS* MissionModeGPS::Ins() { return findSingleton(instance, "MissionModeGPS Not Found"); }

const TargetGPS& MissionModeGPS::missionGPS(int n) const {
    const TargetGPS* spots[8] = {&mission1GPS, &mission2GPS, &mission3GPS, &mission4GPS,
                                 &mission5GPS, &mission6GPS, &mission7GPS, &mission8GPS};
    // 8 reads spots[7]; 0 and 9 both read spots[0]. The reference is to a member, so it lives as
    // long as this behaviour.
    return *spots[(n >= 1 && n <= 8) ? n - 1 : 0];
}

void MissionModeGPS::awake() {
    auto read = Course::of(engine().content());
    if (!read) {
        engine().logError("MissionModeGPS: " + read.error());  // the spots stay at 0, 0
        return;
    }
    const Course& course = *read;
    TargetGPS* spots[8] = {&mission1GPS, &mission2GPS, &mission3GPS, &mission4GPS,
                           &mission5GPS, &mission6GPS, &mission7GPS, &mission8GPS};
    // A course of five missions fills spots 1 to 5 and leaves the others unchanged; entries past
    // the eighth are ignored.
    for (size_t i = 0; i < 8 && i < course.missions.size(); ++i) *spots[i] = course.missions[i];
}

void MissionModeGPS::start() {
    gpsCalc = object().get<GpsCalc>();
    line_.reserve(24);
    // Taken before the first UpdateGps(), which may overwrite the heading with arrivedLine.
    if (heading) walkingLine_ = heading->text;
}

void MissionModeGPS::update() { UpdateGps(); }

void MissionModeGPS::UpdateGps() {
    auto* lm = GuidanceState::Ins();
    if (!lm) return;
    double d = gpsCalc ? gpsCalc->distance(targetLat, targetLon, lm->myLat, lm->myLon)
                       : geo::distance(targetLat, targetLon, lm->myLat, lm->myLon);
    // Must be read before atSpot_ is reassigned: the vibration below needs the change from false
    // to true.
    const bool wasAtSpot = atSpot_;
    atSpot_ = arrived(d, lm->myDis, lm->myFix);
    if (meterText) {
        line_.clear();
        appendWholeMetres(line_, d);  // nothing after the number here
        fmt::assignIfChanged(meterText->text, line_);
    }
    if (compass) {
        // Device first, target second: swapping the pairs would give the bearing back from the
        // target.
        float a = AngleFromCoordinate(static_cast<float>(lm->myLat), static_cast<float>(lm->myLon),
                                      static_cast<float>(targetLat), static_cast<float>(targetLon));
        turnNeedle(*compass, a, engine().services().compass, 2 * engine().deltaTime());
    }
    // The rose turns as a needle pointing north would: its N is north whichever way the phone faces.
    if (dial) turnNeedle(*dial, 0, engine().services().compass, 2 * engine().deltaTime());
    if (PlayBtn) PlayBtn->setActive(true);

    // Arriving is told once, and only while the guidance is on screen (not in the middle of a game).
    const bool guiding = !heading || (heading.object() && heading.object()->activeInHierarchy());
    // An arrival while the heading is hidden still sets atSpot_, so showing the heading later does
    // not vibrate for it.
    if (atSpot_ && !wasAtSpot && guiding) engine().vibrate();
    // With an empty arrivedLine the walking line stays, even at the spot.
    if (heading) fmt::assignIfChanged(heading->text, atSpot_ && !arrivedLine.empty() ? arrivedLine : walkingLine_);
}

void MissionModeGPS::describe(ClassInfo<MissionModeGPS>& c) {
    c.field("targetLat", &MissionModeGPS::targetLat).field("targetLon", &MissionModeGPS::targetLon);
    c.field("compass", &MissionModeGPS::compass).field("PlayBtn", &MissionModeGPS::PlayBtn);
    c.field("meterText", &MissionModeGPS::meterText);
    c.field("dial", &MissionModeGPS::dial).field("heading", &MissionModeGPS::heading);
    c.field("arrivedLine", &MissionModeGPS::arrivedLine);
    c.op("UpdateGps", &MissionModeGPS::UpdateGps);
}

}  // namespace zt

#include "location/station_gps.h"

#include "location/arrival.h"
#include "location/compass_needle.h"
#include "location/course.h"
#include "location/guidance_state.h"
#include "location/station_target.h"

#include "platform/engine/content_check.h"
#include "platform/engine/field_codecs.h"
#include "platform/services/location.h"

namespace zt {

const std::array<StationGpsMember, 7> kStationGps{{
    {"RabbitGps", 1, false, false},
    {"PandaGps", 2, true, true},
    {"ElephantGps", 3, true, false},
    {"TigerGps", 4, true, false},
    {"GorillaGps", 5, true, false},
    {"GiraffeGps", 6, true, false},
    {"AligatorGps", 7, true, false},
}};

const StationGpsMember* findStationGps(std::string_view className) {
    for (const StationGpsMember& s : kStationGps)
        if (className == s.className) return &s;
    return nullptr;
}

std::vector<TargetGPS> StationGps::targetList(int list) const { return lists_[list - 1]; }

void StationGps::start() {
    gpsCalc.reset(object().get<GpsCalc>());
    // The station's lists from the park's course; a broken course leaves them empty (the target
    // stays at 0, 0: never reached) and says why in the log.
    auto course = Course::of(engine().content());
    const StationCourse* mine = nullptr;
    if (!course)
        engine().logError(member_.className + std::string(": ") + course.error());
    else if (!(mine = course->station(member_.className)))
        engine().logError(member_.className + std::string(": the course has no station for it"));
    for (int list = 1; list <= 3 && mine; ++list)
        if (const CourseList* l = mine->listFor(Course::courseOfList(list))) lists_[list - 1] = l->points;
    if (SceneObject* o = serachText.get()) searchLine_.reset(o->getInChildren<Text>(true));
    if (Text* t = searchLine_.get()) searching_ = t->text;
    GuidanceState* lm = GuidanceState::Ins();
    if (!lm) return;
    lm->gpsOn = true;
    // A later set flag overrides an earlier one, but every set flag draws its index.
    const bool courses[3] = {lm->num1, lm->num2, lm->num3};
    std::optional<KeptTarget> drawn;
    for (int course = 1; course <= 3; ++course) {
        if (!courses[course - 1]) continue;
        const std::vector<TargetGPS> list = targetList(course);
        if (list.empty()) continue;
        const int index = engine().random().range(0, static_cast<int>(list.size()));
        targetLat = list[index].targetLat;
        targetLon = list[index].targetLon;
        drawn = KeptTarget{course, index};
    }
    if (!drawn) return;
    // The visit's target, kept since an earlier entry (the draws above still ran, so the random
    // sequence is the same either way), while it names a point of the chosen course's list.
    PrefStore& prefs = engine().prefs();
    if (auto kept = keptTarget(prefs, member_.station); kept && kept->course == drawn->course) {
        const std::vector<TargetGPS> list = targetList(kept->course);
        if (kept->index < static_cast<int>(list.size())) {
            targetLat = list[kept->index].targetLat;
            targetLon = list[kept->index].targetLon;
            return;
        }
    }
    keepTarget(prefs, member_.station, *drawn);
}

void StationGps::UpdateGps() {
    GuidanceState* lm = GuidanceState::Ins();
    if (!lm || !gpsCalc) return;
    const float dt = engine().deltaTime();

    // Target first, device second. The texts are rewritten in place: no allocation once grown.
    const double d = gpsCalc->distance(targetLat, targetLon, lm->myLat, lm->myLon);
    if (Text* t = meterText.get()) {
        t->text.clear();
        appendWholeMetres(t->text, d);
        t->text += kMetres;
    }
    if (Text* t = lat.get()) t->text.clear(), fmt::appendGeneral(t->text, targetLat);
    if (Text* t = lon.get()) t->text.clear(), fmt::appendGeneral(t->text, targetLon);

    // The needle: the bearing seen from the device, turned by the heading the device faces.
    if (SceneObject* needle = compass.get()) {
        const float a = AngleFromCoordinate(static_cast<float>(lm->myLat), static_cast<float>(lm->myLon),
                                            static_cast<float>(targetLat), static_cast<float>(targetLon));
        turnNeedle(*needle, a, engine().services().compass, kNeedleRate * dt);
    }

    if (arrived(d, lm->myDis, lm->myFix)) {
        setShown(serachText, false);
        setShown(serachBtn, true);
        playTime -= dt;
        if (playTime <= 0) {
            engine().vibrate();
            if (AudioSource* a = alarm.get()) a->Play();
            playTime = resetTime;
        }
    } else {
        // The count-down pauses outside the radius.
        if (AudioSource* a = alarm.get()) a->Stop();
        setShown(serachText, true);
        setShown(serachBtn, false);
    }
    // "Walking to find the animal" is not what happens while location is off or has failed.
    if (Text* t = searchLine_.get()) {
        const LocationService* loc = engine().services().location;
        const bool off = !loc || !loc->isEnabledByUser() || loc->status() == LocationStatus::Failed;
        if (off ? t->text != kNoLocation : t->text != searching_) t->text = off ? kNoLocation : searching_;
    }
}

void StationGps::OffGps() {
    if (GuidanceState* lm = GuidanceState::Ins()) lm->gpsOn = false;
}

Outcome<> StationGps::checkContent() const {
    if (!object().get<GpsCalc>()) return fault("gpsCalc: needs a GpsCalc on the same object");
    return check::all(check::wired(meterText, "meterText"), check::wired(compass, "compass"),
                      check::wired(serachBtn, "serachBtn"), check::wired(serachText, "serachText"),
                      check::wired(alarm, "alarm"), check::wired(lat, "lat"), check::wired(lon, "lon"),
                      check::notNegative(playTime, "playTime"), check::positive(resetTime, "resetTime"));
}

// One table for the family; the member's entry decides its field order and whether it has
// OffGps (the registry names the table before describing it).
void StationGps::describe(ClassInfo<StationGps>& c) {
    const StationGpsMember* s = findStationGps(c.name);
    const bool latLonFirst = s && s->latLonAfterCalc;
    if (latLonFirst) c.field("lat", &StationGps::lat).field("lon", &StationGps::lon);
    c.field("meterText", &StationGps::meterText).field("compass", &StationGps::compass);
    c.field("serachBtn", &StationGps::serachBtn).field("serachText", &StationGps::serachText);
    c.field("alarm", &StationGps::alarm);
    c.field("playTime", &StationGps::playTime).field("resetTime", &StationGps::resetTime);
    if (!latLonFirst) c.field("lat", &StationGps::lat).field("lon", &StationGps::lon);
    // The point drawn at start, readable by the desk simulator and tests (content has no use for it).
    c.field("targetLat", &StationGps::targetLat).field("targetLon", &StationGps::targetLon);
    c.op("UpdateGps", &StationGps::UpdateGps);
    if (!s || s->hasOffGps) c.op("OffGps", &StationGps::OffGps);
}

}  // namespace zt

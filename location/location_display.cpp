/*
 * Shows the distance and direction from the device to one fixed goal, and raises an alarm inside a
 * radius. `GPS` starts the location service and copies its valid fixes, `GoalGPS` holds the goal,
 * and both publish themselves through a static `Instance`. `UpdateGPSText` prints the copied
 * coordinates, while `DistanceUpdate` reads both instances every frame to drive the distance text,
 * the search controls, the siren and the needle. A display whose instances are not there yet skips
 * its work for that frame.
 */
#include "location/location_display.h"

#include "location/arrival.h"
#include "location/compass_needle.h"

#include "location/geodesy.h"
#include "location/gps_calc.h"
#include "platform/engine/content_check.h"
#include "platform/engine/field_codecs.h"
#include "platform/services/location.h"

namespace zt {

// ---------------------------------------------------------------- GPS

Ref<GPS> GPS::Instance;

void GPS::start() {
    Instance.reset(this);
    startSequence(StartLocationServie());
}

void GPS::status(const char* text) {
    if (Text* t = test.get()) t->text = text;
}

// Runs as a sequence spread over many frames and only reports on the start-up; the coordinates are
// copied by `update()` whatever the outcome here. `loc` is held across the waits, so the service
// has to outlive the sequence.
Sequence GPS::StartLocationServie() {
    LocationService* loc = engine().services().location;
    if (!loc) co_return;
    // A disabled service only delays things: the message stays up for a second and the start is
    // requested all the same.
    if (!loc->isEnabledByUser()) {
        engine().log("User has not enabled GPS");
        status("User has not enabled GPS");
        co_await wait(1.0);
    }
    loc->start(kAccuracy, kUpdateDistance);
    int maxWait = kWaitBudget;
    // Polls about once a second and uses up one unit of `kWaitBudget` per wait. Leaving early with
    // budget to spare means the service has settled, and only then is its status checked for
    // failure below.
    while (loc->status() == LocationStatus::Initializing && maxWait >= 1) {
        status("NO ERR");
        co_await wait(1.0);
        --maxWait;
    }
    if (maxWait <= 0) {
        status("Timed out");
        engine().log("Timed out");
    } else if (loc->status() == LocationStatus::Failed) {
        status("Unable to determin device location");
        engine().log("Unable to determin device location");
    }
}

// The service keeps its last good fix (it ignores fixes off the globe); the display copies
// whatever that is, (0, 0) included, and never a value that is not a position.
void GPS::update() {
    // With `isGPS` set, the coordinates given in the scene stay as they are and the service is not
    // read.
    if (isGPS) return;
    LocationService* loc = engine().services().location;
    if (!loc) return;
    const LocationFix fix = loc->lastData();
    if (!isValidFix(fix.latitude, fix.longitude)) return;
    latitude = fix.latitude;
    longitude = fix.longitude;
}

Outcome<> GPS::checkContent() const {
    if (auto c = check::wired(test, "test"); !c) return c;
    if (!isValidFix(latitude, longitude)) return fault("latitude (latitude and longitude must be a position)");
    return {};
}

void GPS::describe(ClassInfo<GPS>& c) {
    c.field("isGPS", &GPS::isGPS).field("latitude", &GPS::latitude).field("longitude", &GPS::longitude);
    c.field("test", &GPS::test);
}

// ---------------------------------------------------------------- UpdateGPSText

void UpdateGPSText::update() {
    GPS* gps = GPS::Instance.get();
    Text* t = coordinates.get();
    if (!gps || !t) return;
    // The line is rebuilt in place on each frame, which lets the string reuse its buffer.
    t->text.assign("LAT: ");
    fmt::appendGeneral(t->text, gps->latitude);
    t->text += " LONG: ";
    fmt::appendGeneral(t->text, gps->longitude);
}

Outcome<> UpdateGPSText::checkContent() const { return check::wired(coordinates, "coordinates"); }

void UpdateGPSText::describe(ClassInfo<UpdateGPSText>& c) { c.field("coordinates", &UpdateGPSText::coordinates); }

// ---------------------------------------------------------------- GoalGPS

Ref<GoalGPS> GoalGPS::Instance;

// Users look `Instance` up again on every frame, so a goal that registers later is still picked
// up.
void GoalGPS::awake() { Instance.reset(this); }

Outcome<> GoalGPS::checkContent() const {
    if (!isValidFix(targetLat, targetLon)) return fault("targetLat: targetLat and targetLon must be a position");
    return {};
}

void GoalGPS::describe(ClassInfo<GoalGPS>& c) {
    c.field("targetLat", &GoalGPS::targetLat).field("targetLon", &GoalGPS::targetLon);
}

// ---------------------------------------------------------------- DistanceUpdate

float DistanceUpdate::angleFromCoordinate(float lat1, float long1, float lat2, float long2) const {
    // The result runs against the compass, 360 minus the bearing: a target due east gives 270 and
    // one due north 360.
    return geo::AngleFromCoordinate(lat1, long1, lat2, long2);
}

void DistanceUpdate::start() {
    anim.reset(object().getInChildren<Animator>());
    if (Compass* c = engine().services().compass) c->setEnabled(true);
    // Overwrites any `time` set in the scene, so the countdown begins at a full `returnTime`.
    time = returnTime;
    setShown(Search_text, false);
}

void DistanceUpdate::update() {
    // The countdown also runs outside the radius and may go far below zero. With a `returnTime` of
    // 5, someone arriving after 12 seconds finds it at about -7, hears the siren at once, and then
    // again every 5 seconds.
    time -= engine().deltaTime();  // inside the radius or not
    GPS* gps = GPS::Instance.get();
    GoalGPS* goal = GoalGPS::Instance.get();
    if (!gps || !goal) {
        // Logged once per object, since this branch would otherwise write an error on every frame.
        if (!missingLogged_) engine().logError("DistanceUpdate: the scene needs one GPS and one GoalGPS");
        missingLogged_ = true;
        return;
    }
    // A fresh GpsCalc is as good as a kept one: it holds no state.
    const double d = GpsCalc{}.distance(goal->targetLat, goal->targetLon, gps->latitude, gps->longitude);
    if (Text* t = coordinate.get()) {
        t->text.clear();
        appendWholeMetres(t->text, d);
        t->text += kMetres;
    }
    // The device comes first and the goal second, because the angle is taken from the first point;
    // swapping them would turn the needle roughly the opposite way. The distance above does not
    // depend on the order.
    const float a = angleFromCoordinate(static_cast<float>(gps->latitude), static_cast<float>(gps->longitude),
                                        static_cast<float>(goal->targetLat), static_cast<float>(goal->targetLon));
    // A scene's own fixed position (isGPS) is one; otherwise only what the service gives now.
    const bool position = gps->isGPS || hasPosition(engine().services().location);
    if (arrived(d, animalDis, position)) {
        setShown(Search_Btn, true);
        setShown(Search_text, false);
        if (Animator* an = anim.get()) an->SetBool("isVibrate", true);
        // The button and the animation follow arrival on every frame, while sound and vibration
        // wait for the countdown, which restarts only here.
        if (time <= 0) {
            if (AudioSource* s = siren.get()) s->Play();
            engine().vibrate();
            time = returnTime;
        }
    } else {
        setShown(Search_Btn, false);
        setShown(Search_text, true);
        // Leaving the radius silences the siren but does not reset the countdown, so stepping out
        // and back in does not start a new wait.
        if (AudioSource* s = siren.get()) s->Stop();
        if (Animator* an = anim.get()) an->SetBool("isVibrate", false);
    }
    // The needle turns whether or not the goal has been reached.
    if (SceneObject* needle = _compass.get()) {
        turnNeedle(*needle, a, engine().services().compass, kNeedleFactor);
    }
}

Outcome<> DistanceUpdate::checkContent() const {
    // `returnTime` must be above zero: at zero the countdown would be spent on every frame, and
    // the siren and vibration would restart each time inside the radius.
    return check::all(check::wired(coordinate, "coordinate"), check::wired(_compass, "_compass"),
                      check::wired(Search_Btn, "Search_Btn"), check::wired(Search_text, "Search_text"),
                      check::wired(siren, "siren"), check::notNegative(animalDis, "animalDis"),
                      check::positive(returnTime, "returnTime"));
}

void DistanceUpdate::describe(ClassInfo<DistanceUpdate>& c) {
    c.field("coordinate", &DistanceUpdate::coordinate).field("_compass", &DistanceUpdate::_compass);
    c.field("Search_Btn", &DistanceUpdate::Search_Btn).field("Search_text", &DistanceUpdate::Search_text);
    c.field("siren", &DistanceUpdate::siren).field("animalDis", &DistanceUpdate::animalDis);
    c.field("time", &DistanceUpdate::time).field("returnTime", &DistanceUpdate::returnTime);
}

}  // namespace zt

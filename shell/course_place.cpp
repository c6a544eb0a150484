/*
 * Keeps the visitor's course, scene, step and playing time in the preferences. follow() handles a
 * changed course first, then a changed scene, then the clock, whose seconds gather in memory and
 * are written in batches by saveTime(). resume() reads the saved place and course back and hands
 * them to the play state before loading the scene.
 */
#include "shell/course_place.h"

#include "platform/content/library.h"
#include "platform/services/prefs.h"
#include "shell/load_manager.h"
#include "shell/pref_keys.h"
#include "shell/scene_names.h"

namespace zt {
namespace {

bool startsWith(std::string_view s, std::string_view prefix) { return s.substr(0, prefix.size()) == prefix; }

}  // namespace

// The result may view the caller's own characters, so it must not outlive `scene`.
std::string_view CoursePlace::placeOf(std::string_view scene) {
    if (scene == scenes::kQr || scene == scenes::kLocation) return scenes::kStageMap;
    if (scene == scenes::kStageMap || scene == scenes::kOxQuiz) return scene;
    // The stations' scenes: "Gps_Rabbit", "Stage_Rabbit", "AR_Rabbit" and the like.
    for (std::string_view p : {"Gps_", "Stage_", "AR_"})
        if (startsWith(scene, p) && scene.size() > p.size()) return scene;
    return {};
}

void CoursePlace::follow(Engine& e, LoadManager& lm) {
    PrefStore& prefs = e.prefs();
    // The course as chosen; none chosen (the map's Back clears it) forgets it.
    if (int c = lm.course(); c != course_) {
        // course_ starts at -1, so a first frame with no course chosen leaves the saved one for
        // resume(); only a change from a chosen course to none deletes it.
        if (c) {
            prefs.setInt(keys::kCourse, c);
            // The clock's key is made now, so its saves later only update it.
            if (!prefs.hasKey(keys::kCourseTime)) prefs.setFloat(keys::kCourseTime, 0);
        } else if (course_ > 0)
            prefs.deleteKey(keys::kCourse);
        course_ = c;
    }
    std::string_view place = placeOf(e.activeScene());
    if (!followed_ || e.sceneChanges() != seenChanges_) {
        // The first scene (the title, before it takes the visitor back) changes nothing.
        bool first = !followed_;
        followed_ = true;
        seenChanges_ = e.sceneChanges();
        saveTime(e);
        if (!first) {
            if (place.empty()) {
                prefs.deleteKey(keys::kPlace);
                prefs.deleteKey(keys::kPlaceStep);
            } else if (prefs.getString(keys::kPlace) != place) {
                // A step belongs to one scene, so a new place drops it. When resume() loads the
                // saved place again the names match, and the step survives for stepToResume().
                prefs.setString(keys::kPlace, place);
                prefs.deleteKey(keys::kPlaceStep);
            }
        }
    }
    // The course's clock runs while the visitor is on it, until the finale.
    if (!place.empty() && course_ > 0 && !isTrue(prefs, keys::kCourseFinale)) {
        unsaved_ += e.deltaTime();
        if (unsaved_ >= kSaveEvery) saveTime(e);
    }
}

void CoursePlace::saveTime(Engine& e) {
    if (unsaved_ <= 0) return;
    PrefStore& prefs = e.prefs();
    // Adds to the stored total, so earlier sessions count: 50 stored and 10.2 pending make 60.2.
    prefs.setFloat(keys::kCourseTime, prefs.getFloat(keys::kCourseTime) + static_cast<float>(unsaved_));
    unsaved_ = 0;
}

// The flag set here is what stops the clock in follow().
void CoursePlace::finish(Engine& e) {
    saveTime(e);
    e.prefs().setString(keys::kCourseFinale, keys::kTrue);
}

void CoursePlace::leave(Engine& e) {
    saveTime(e);
    e.prefs().deleteKey(keys::kPlace);
    e.prefs().deleteKey(keys::kPlaceStep);
}

bool CoursePlace::resume(Engine& e, LoadManager& lm) {
    const PrefStore& prefs = e.prefs();
    std::string place = prefs.getString(keys::kPlace);
    int course = prefs.getInt(keys::kCourse);
    // These checks come before `lm` is touched, so a rejected place leaves the play state as it
    // was.
    if (placeOf(place) != place || place.empty() || course < 1 || course > 3) return false;
    if (e.content().indexOf(place) < 0) return false;
    lm.num1 = course == 1, lm.num2 = course == 2, lm.num3 = course == 3;
    lm.loadSelect = true;
    e.log("back to " + place + ", where the visitor was");
    return e.loadScene(place);
}

void CoursePlace::keepStep(Engine& e, std::string_view step) {
    // On a side screen placeOf() gives the map, and off the course it gives an empty name; neither
    // equals the active scene, so no step is kept there.
    if (placeOf(e.activeScene()) != e.activeScene()) return;
    e.prefs().setString(keys::kPlace, e.activeScene());
    e.prefs().setString(keys::kPlaceStep, step);
}

std::string CoursePlace::stepToResume(const Engine& e, std::string_view scene) {
    const PrefStore& prefs = e.prefs();
    return prefs.getString(keys::kPlace) == scene ? prefs.getString(keys::kPlaceStep) : std::string();
}

}  // namespace zt

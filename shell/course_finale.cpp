/*
 * Reads the saved station flags every frame and, once all are set, keeps the reopen button shown.
 * While the finale flag is still unset it also closes the course's clock, plays the result sound
 * and opens the panel. That flag lives in the preferences, so the automatic opening is not
 * repeated after a reload.
 */
#include "shell/course_finale.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/field_codecs.h"
#include "platform/services/prefs.h"
#include "shell/load_manager.h"
#include "shell/pref_keys.h"
#include "shell/scene_names.h"
#include "shell/sound_manager.h"

namespace zt {
namespace {

constexpr const char* kNextDefault =
    "다음에는 미션 모드에 도전해 보세요! 공원 곳곳에서 여덟 가지 미션이 기다리고 있어요.";

}  // namespace

std::string CourseFinale::timeSaid(double seconds) {
    // Rounding comes before the split into hours, so 3599 seconds becomes 60 minutes and reads
    // "1시간", not "60분". A negative time counts as zero and is then raised to one minute.
    long minutes = std::lround(std::max(0.0, seconds) / 60.0);
    if (minutes < 1) minutes = 1;
    long hours = minutes / 60;
    minutes %= 60;
    if (hours == 0) return std::to_string(minutes) + "분";
    return std::to_string(hours) + "시간" + (minutes ? " " + std::to_string(minutes) + "분" : "");
}

bool CourseFinale::courseCleared() const {
    for (const char* key : keys::kStationClear)
        if (!isTrue(engine().prefs(), key)) return false;
    return true;
}

void CourseFinale::update() {
    if (!courseCleared()) return;
    if (reopenBtn) reopenBtn->setActive(true);
    if (isTrue(engine().prefs(), keys::kCourseFinale)) return;
    // The course ends here: its clock stops, and the finale comes up this once by itself.
    if (auto* lm = LoadManager::Ins()) lm->place.finish(engine());
    playSound("Result");
    Show();
}

// update() calls finish() first, which moves the pending seconds into the stored time read here.
void CourseFinale::Show() {
    if (timeText) timeText->text = "걸린 시간 " + timeSaid(engine().prefs().getFloat(keys::kCourseTime));
    if (nextText) {
        std::string park = engine().setting(kMessageSetting, "");
        nextText->text = park.empty() ? kNextDefault : park;
    }
    if (panel) panel->setActive(true);
}

void CourseFinale::Close() {
    if (panel) panel->setActive(false);
}

void CourseFinale::ModeSelect() { engine().loadScene(scenes::kModeSelect); }

void CourseFinale::describe(ClassInfo<CourseFinale>& c) {
    c.field("panel", &CourseFinale::panel).field("timeText", &CourseFinale::timeText);
    c.field("nextText", &CourseFinale::nextText).field("reopenBtn", &CourseFinale::reopenBtn);
    c.op("Show", &CourseFinale::Show);
    c.op("Close", &CourseFinale::Close);
    c.op("ModeSelect", &CourseFinale::ModeSelect);
}

}  // namespace zt

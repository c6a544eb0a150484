#include "shell/title.h"

#include "platform/engine/field_codecs.h"
#include "platform/services/prefs.h"
#include "shell/load_manager.h"
#include "shell/scene_names.h"
#include "shell/sound_manager.h"

namespace zt {

void Title::start() {
    engine().reclaimMemory();
    engine().setTargetFrameRate(30);
    playSound("Title Bgm");
    startSequence(ShowStartButton());
    // A reload or a kill in the middle of the station course: back to where the visitor was.
    if (auto* lm = engine().findFirst<LoadManager>()) CoursePlace::resume(engine(), *lm);
}

Sequence Title::ShowStartButton() {
    co_await wait(2.0);
    // The button is tested after the wait, since it may have gone during those two seconds.
    if (startButton) startButton->setActive(true);
}

void Title::StageReset() {
    // Wiping comes before the load, so the title scene starts on an empty store.
    engine().prefs().deleteAll();
    engine().loadScene(scenes::kTitleIndex);
    engine().reclaimMemory();
}

void Title::describe(ClassInfo<Title>& c) {
    c.field("startButton", &Title::startButton);
    c.op("StageReset", &Title::StageReset);
}

}  // namespace zt

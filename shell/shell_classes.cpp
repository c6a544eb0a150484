/*
 * Fills the class registry with the shell's behaviours, each under a string name equal to its C++
 * type name, and lists two settings for deployment with a description of each. It only registers:
 * the behaviours' own fields and operations are given by their describe functions.
 */
#include "platform/engine/reflect.h"
#include "shell/ar_trial.h"
#include "shell/ar_view.h"
#include "shell/course_finale.h"
#include "shell/course_select.h"
#include "shell/display_setup.h"
#include "shell/load_manager.h"
#include "shell/mission_warning.h"
#include "shell/mode_select.h"
#include "shell/sound_manager.h"
#include "shell/stage_manager.h"
#include "shell/stage_map_parts.h"
#include "shell/title.h"

namespace zt {

// A new shell behaviour needs its own line here, and its header above, before content can name it.
void registerShellClasses(ClassRegistry& r) {
    r.add<LoadManager>("LoadManager");
    // The path is wrapped in std::string because two character pointers cannot be joined with +.
    // The description therefore follows kReleasePath if that constant changes.
    r.addDeploySetting({LoadManager::kServerSetting, "the game's server, which answers the release flag at " +
                                                         std::string(LoadManager::kReleasePath) +
                                                         " (or the setting releasePath)"});
    // Uses the same key constant that NetCheck::Probe reads, so the listed setting and the one in
    // use cannot drift apart.
    r.addDeploySetting({NetCheck::kProbeSetting, "a public web page the connectivity probe asks for"});
    r.add<SoundManager>("SoundManager");
    r.add<Title>("Title");
    // Stage map and progression.
    r.add<StageManager>("StageManager");
    r.add<MoveGuide>("MoveGuide");
    r.add<LoadIndex>("LoadIndex");
    r.add<IndexWindow>("IndexWindow");
    r.add<GameClearCheck>("GameClearCheck");
    r.add<ClearCheck>("ClearCheck");
    r.add<StageController>("StageController");
    r.add<Curtain>("Curtain");
    r.add<CourseFinale>("CourseFinale");
    // Mode select, course choice, warnings and connectivity.
    r.add<NetCheck>("NetCheck");
    r.add<ARTest>("ARTest");
    r.add<ARWaring>("ARWaring");
    r.add<BtnManager>("BtnManager");
    r.add<Waring>("Waring");
    r.add<Internet>("Internet");
    // AR view utilities and display setup.
    r.add<ARcamera>("ARcamera");
    r.add<ARbackButton>("ARbackButton");
    r.add<GameMaterialController>("GameMaterialController");
    r.add<ARtageted_Game>("ARtageted_Game");
    r.add<ResolutionFixer>("ResolutionFixer");
    r.add<FPSCheck>("FPSCheck");
}

}  // namespace zt

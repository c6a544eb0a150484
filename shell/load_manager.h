#pragma once
// The play state: kept across every scene change; carries the chosen mode and course, the
// device position (copied every frame while `gpsOn`) and the proximity radius that the
// server's release flag sets. What the guidance reads and writes of it is its base,
// `GuidanceState` (location/guidance_state.h).
#include <string_view>

#include "location/guidance_state.h"
#include "platform/engine/engine.h"
#include "shell/course_place.h"

namespace zt {

class LoadManager : public GuidanceState {
public:
    bool arMode = false;
    bool missionMode = false;
    bool loadSelect = false;
    bool mgNum1 = false;
    bool mgNum2 = false;
    bool mgNum3 = false;
    bool arTest = false;

    static Ref<LoadManager> instance;
    static LoadManager* Ins();

    // The release-flag path on the game's server, and the server used when none is set.
    static constexpr const char* kServerSetting = "server";
    static constexpr const char* kReleasePath = "release/release_check_quillbrook.php";
    // The release endpoint's path on the server, when the park's differs (a path without "..",
    // a scheme or a query; anything else keeps the 20 m radius and says why in the log).
    static constexpr const char* kReleasePathSetting = "releasePath";
    static bool releasePathOk(std::string_view path);
    static constexpr const char* kDefaultServer = "https://zootrail.example";
    // The proximity radius a release-flag reply body sets.
    static float radiusFromReply(std::string_view body);

    void awake() override;
    void start() override;
    // The guidance's share (the position), then the visitor's place.
    void update() override;
    void onApplicationQuit() override;
    static void describe(ClassInfo<LoadManager>& c);

    // The visitor's place on the course, followed every frame (a reload or a kill returns there).
    CoursePlace place;

private:
    Sequence ReleaseCheck();
};

}  // namespace zt

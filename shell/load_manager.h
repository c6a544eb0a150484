#pragma once
// The play state: kept across every scene change; carries the chosen mode and course, the
// device position (copied every frame while `gpsOn`) and the proximity radius that the
// server's release flag sets.
#include <string_view>

#include "location/walked_path.h"
#include "platform/engine/engine.h"
#include "shell/course_place.h"

namespace zt {

class LoadManager : public Behaviour {
public:
    bool arMode = false;
    bool missionMode = false;
    bool loadSelect = false;
    bool num1 = false;
    bool num2 = false;
    bool num3 = false;
    bool gpsOn = false;
    bool mgNum1 = false;
    bool mgNum2 = false;
    bool mgNum3 = false;
    bool arTest = false;
    float myDis = 0;
    double myLat = 0;
    double myLon = 0;
    // The path walked this visit, as the guidance's small map shows it (kept in memory only).
    WalkedPath walked;

    static Ref<LoadManager> instance;
    static LoadManager* Ins();

    // The release-flag path on the game's server, and the server used when none is set.
    static constexpr const char* kServerSetting = "server";
    static constexpr const char* kReleasePath = "release/release_check_quillbrook.php";
    static constexpr const char* kDefaultServer = "https://zootrail.example";
    // The proximity radius a release-flag reply body sets.
    static float radiusFromReply(std::string_view body);

    void awake() override;
    void start() override;
    void update() override;
    void onApplicationQuit() override;
    static void describe(ClassInfo<LoadManager>& c);

    // The visitor's place on the course, followed every frame (a reload or a kill returns there).
    CoursePlace place;

private:
    Sequence ReleaseCheck();
};

}  // namespace zt

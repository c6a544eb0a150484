#include "shell/load_manager.h"

#include "platform/engine/field_codecs.h"
#include "platform/engine/singleton.h"
#include "platform/services/http.h"
#include "platform/services/location.h"
#include "platform/services/opener.h"
#include "platform/util/cut.h"

namespace zt {

Ref<LoadManager> LoadManager::instance;

LoadManager* LoadManager::Ins() { return findSingleton(instance, "LoadManager Not Found"); }

// Without a ';' the whole body is the first field. So "0" and "0;x" give 1e18, while "0 ", "1" and
// an empty body give 20.
float LoadManager::radiusFromReply(std::string_view body) {
    // Only the first ';'-separated field counts, and only an exact "0" lifts the limit.
    std::string_view first = body.substr(0, body.find(';'));
    return first == "0" ? 1e18f : 20.0f;
}

void LoadManager::awake() { engine().keepAcrossLoads(&object()); }

void LoadManager::start() {
    if (auto* compass = engine().services().compass) compass->setEnabled(true);
    arMode = true;
    startSequence(ReleaseCheck());
}

bool LoadManager::releasePathOk(std::string_view path) {
    if (path.empty() || path.size() > 200 || path.front() == '/' || path.find("..") != std::string_view::npos)
        return false;
    for (char c : path)
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '/' || c == '.' ||
              c == '_' || c == '-' || c == '~'))
            return false;
    return true;
}

Sequence LoadManager::ReleaseCheck() {
    std::string server = engine().setting(kServerSetting, kDefaultServer);
    while (!server.empty() && server.back() == '/') server.pop_back();
    const std::string path = engine().setting(kReleasePathSetting, kReleasePath);
    if (!releasePathOk(path)) {
        engine().logError("setting 'releasePath' is not a path on the server (letters, digits, / . _ - ~): " +
                          cutText(path));
        myDis = radiusFromReply("");
        co_return;
    }
    std::string url = server + "/" + path;
    if (!isWebAddress(url)) {
        engine().logError("setting 'server' is not an http(s) address: " + cutText(server));
        myDis = radiusFromReply("");
        co_return;
    }
    auto request = engine().services().http->send(HttpMethod::PostEmptyForm, url);
    co_await untilDone(request);
    // Status and transport errors are not looked at: a failed request has an empty body.
    myDis = radiusFromReply(request->result.body);
}

void LoadManager::update() {
    GuidanceState::update();
    place.follow(engine(), *this);
}

// Quitting the game on purpose starts the next visit at the title; only a reload or a kill (the
// phone ending the game) brings the visitor back to where they were.
void LoadManager::onApplicationQuit() { place.leave(engine()); }

void LoadManager::describe(ClassInfo<LoadManager>& c) {
    c.field("arMode", &LoadManager::arMode).field("missionMode", &LoadManager::missionMode);
    c.field("loadSelect", &LoadManager::loadSelect);
    c.field("num1", &LoadManager::num1).field("num2", &LoadManager::num2).field("num3", &LoadManager::num3);
    c.field("gpsOn", &LoadManager::gpsOn);
    c.field("mgNum1", &LoadManager::mgNum1).field("mgNum2", &LoadManager::mgNum2).field("mgNum3", &LoadManager::mgNum3);
    c.field("arTest", &LoadManager::arTest).field("myDis", &LoadManager::myDis);
    c.field("myLat", &LoadManager::myLat).field("myLon", &LoadManager::myLon);
    // Whether the position is one now, and how good: read by scenarios and the desk (no scene wires them).
    c.field("myFix", &LoadManager::myFix).field("myAccuracy", &LoadManager::myAccuracy);
}

}  // namespace zt

/*
 * Drives the mode choice and the offline display. A repeating web request decides which of the two
 * connectivity panels shows, while button presses are told apart by the pressed object's name and
 * either set the mode flags on the shared LoadManager or load a scene. Btn and ARMode need a
 * SoundManager first, and a press without one does nothing.
 */
#include "shell/mode_select.h"

#include <chrono>
#include <ctime>
#include <string_view>

#include "platform/engine/content_check.h"
#include "platform/engine/field_codecs.h"
#include "platform/services/device.h"
#include "platform/services/http.h"
#include "platform/services/opener.h"
#include "platform/services/prefs.h"
#include "platform/util/cut.h"
#include "shell/load_manager.h"
#include "shell/pref_keys.h"
#include "shell/scene_names.h"
#include "shell/sound_manager.h"

namespace zt {

void NetCheck::start() {
    // Set here so that an enable arriving before start launches nothing; otherwise two probe loops
    // would run side by side.
    started_ = true;
    startSequence(Probe());
}

// Disabling the behaviour stops its sequences; probing resumes when it is enabled again.
void NetCheck::onEnable() {
    if (started_) startSequence(Probe());
}

Sequence NetCheck::Probe() {
    const std::string url = engine().setting(kProbeSetting, kDefaultProbeUrl);
    // A bad address ends the sequence with both panels left as they were; the setting is read
    // again at the next enable.
    if (!isWebAddress(url)) {
        engine().logError("setting 'probeUrl' is not an http(s) address: " + cutText(url));
        co_return;
    }
    HttpClient* http = engine().services().http;
    if (!http) co_return;
    for (;;) {
        std::shared_ptr<HttpRequest> request = http->send(HttpMethod::Get, url);
        co_await untilDone(request);
        setShown(internetOffUI, request->result.error);
        setShown(internetOnUI, !request->result.error);  // never "online" beside the offline banner
        // Drops this reference to the finished request before the pause, so the loop does not hold
        // the reply for those three seconds.
        request.reset();
        co_await wait(kProbeGap);
    }
}

void NetCheck::Btn(SceneObject* button) {
    SoundManager* sound = SoundManager::Ins();
    if (!sound) return;
    sound->Play("Click");
    // A null button gives an empty name, which matches no branch: the click sounds and nothing
    // else happens.
    const std::string_view name = button ? std::string_view(button->name()) : std::string_view();
    if (name == "arMode Btn") {
        LoadManager* lm = LoadManager::Ins();
        if (!lm) return;
        // The two flags change together, so choosing one mode always clears the other.
        lm->missionMode = false;
        lm->arMode = true;
        setShown(missionModeIndex, false);
        setShown(arModeIndex, true);
    } else if (name == "missionMode Btn") {
        LoadManager* lm = LoadManager::Ins();
        if (!lm) return;
        lm->arMode = false;
        lm->missionMode = true;
        setShown(arModeIndex, false);
        setShown(missionModeIndex, true);
    } else if (name == "Mission waring Btn") {
        setShown(waring, true);  // starts the warning sequence
        // A stored 1 means the warning was already seen, so the panel is hidden again and Mission
        // Mode loads at once; otherwise the panel stays up.
        if (engine().prefs().getInt(keys::kWarning) == 1) {
            setShown(waring, false);
            engine().loadScene(scenes::kMissionMode);
        }
    } else if (name == "Play") {
        engine().loadScene(scenes::kMissionMode);
    }
}

void NetCheck::ARMode() {
    SoundManager* sound = SoundManager::Ins();
    if (!sound) return;
    sound->Play("Click");
    // Until the ARTest flag holds exactly "True", this leads to the trial scene instead of the
    // course choice. The mode flags are not touched here.
    engine().loadScene(isTrue(engine().prefs(), keys::kArTest) ? scenes::kCourseSelect : scenes::kArTest);
}

void NetCheck::CurTime() {
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm local{};
    localtime_r(&now, &local);
    // The formatted time takes 19 characters plus the terminator, so 32 bytes leave room.
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &local);
    engine().log(text);
    engine().log(text);
}

Outcome<> NetCheck::checkContent() const {
    // internetOnUI is not required, since setShown skips an empty reference.
    return check::all(check::wired(internetOffUI, "internetOffUI"), check::wired(arModeIndex, "arModeIndex"),
                      check::wired(missionModeIndex, "missionModeIndex"), check::wired(waring, "waring"));
}

void NetCheck::describe(ClassInfo<NetCheck>& c) {
    c.field("internetOnUI", &NetCheck::internetOnUI).field("internetOffUI", &NetCheck::internetOffUI);
    c.field("arModeIndex", &NetCheck::arModeIndex).field("missionModeIndex", &NetCheck::missionModeIndex);
    c.field("waring", &NetCheck::waring);
    c.op("Btn", &NetCheck::Btn);
    c.op("ARMode", &NetCheck::ARMode);
    c.op("CurTime", &NetCheck::CurTime);
}

// ---------------------------------------------------------------- network indicator

void Internet::update() {
    // Without a network service the pointer is null and the offline branch runs.
    Network* net = engine().services().network;
    if (net && net->reachability() == Reachability::ViaLocalArea)
        setShown(internetOnUI, false);
    else
        setShown(internetOffUI, true);
}

Outcome<> Internet::checkContent() const {
    return check::all(check::wired(internetOnUI, "internetOnUI"), check::wired(internetOffUI, "internetOffUI"));
}

void Internet::describe(ClassInfo<Internet>& c) {
    c.field("internetOnUI", &Internet::internetOnUI).field("internetOffUI", &Internet::internetOffUI);
}

}  // namespace zt

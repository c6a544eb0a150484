#include "shell/qr_decode_test.h"

#include "missions/mission_codes.h"
#include "missions/mission_manager.h"
#include "platform/engine/field_codecs.h"
#include "platform/services/device.h"
#include "platform/services/qr.h"
#include "shell/code_address.h"
#include "shell/load_manager.h"
#include "shell/pref_keys.h"
#include "shell/scene_names.h"

namespace zt {

// Joins adjacent string literals, so p must be a literal. ZT_FORM("panda1", 2) gives payload
// "panda1", station 2, setting key "form.panda1" and a fallback address ending in "/panda1".
#define ZT_FORM(p, n) \
    { p, n, "form." p, "https://zootrail.example/forms/" p }
// Payloads must stay unique, since qrScanFinished opens a form for each row that matches.
const QRDecodeTest::FormEntry QRDecodeTest::kForms[15] = {
    ZT_FORM("rabbit1", 1),    ZT_FORM("rabbit2", 1),    ZT_FORM("panda1", 2),     ZT_FORM("panda2", 2),
    ZT_FORM("elephant1", 3),  ZT_FORM("elephant2", 3),  ZT_FORM("tiger1", 4),     ZT_FORM("tiger2", 4),
    ZT_FORM("gorilla1", 5),   ZT_FORM("gorilla2", 5),   ZT_FORM("seagull1", 6),   ZT_FORM("seagull2", 6),
    ZT_FORM("alligator1", 7), ZT_FORM("alligator2", 7), ZT_FORM("alligator3", 7),
};
#undef ZT_FORM

void QRDecodeTest::registerCodes(ClassRegistry& r) {
    for (const FormEntry& f : kForms) {
        r.addScanCode({f.payload, "station", f.station, f.settingKey});
        r.addDeploySetting({f.settingKey, std::string("the web form the station code \"") + f.payload + "\" opens"});
    }
    using namespace mission_codes;
    // Missions count from 1 and the array from 0, so mission 1 is kMission[0].
    for (int n = 1; n <= kMissions; ++n) r.addScanCode({kMission[n - 1], "mission", n, ""});
    // Mission 5's first step is its mission code, listed above.
    for (int step = 2; step <= 3; ++step) r.addScanCode({kMission5Steps[step - 1], "step", step, ""});
    r.addScanCode({kRecovery, "recovery", 0, ""});
}

namespace {

// Gives no scanner while the controller reference is unset, which turns starting, polling and
// resuming into no-ops.
QrScanner* scanner(const Ref<SceneObject>& controller, Engine& e) { return controller ? e.services().qr : nullptr; }

}  // namespace

void QRDecodeTest::onEnable() {
    if (auto* qr = scanner(e_qrController, engine())) {
        qr->start();
        // Remembers that this object started the scanner, so that onDisable and GotoNextScene stop
        // it only in that case.
        scanning_ = true;
    }
}

void QRDecodeTest::onDisable() {
    // Closed, left by Back, or torn down with its scene: whatever route, the camera goes off.
    auto* qr = engine().services().qr;
    // Uses the service directly and not scanner(), so the stop does not depend on e_qrController
    // still being set.
    if (scanning_ && qr) qr->stop();
    scanning_ = false;
}

void QRDecodeTest::update() {
    auto* qr = scanner(e_qrController, engine());
    if (!qr) return;
    if (auto payload = qr->take()) {
        // The scanner now waits for Reset: offer it.
        if (resetBtn) resetBtn->setActive(true);
        if (scanLineObj) scanLineObj->setActive(false);
        qrScanFinished(*payload);
    }
}

namespace {

// Mission 5's own code is in both lists; the first match returns, so the repeat has no effect.
bool isMissionModeCode(const std::string& payload) {
    using namespace mission_codes;
    for (const char* c : kMission)
        if (payload == c) return true;
    for (const char* c : kMission5Steps)
        if (payload == c) return true;
    return payload == kRecovery;
}

// Said where the scan's result shows when a Mission Mode code is read on the station course.
constexpr const char* kMissionCodeHere = "미션 모드의 QR 코드예요. 스테이션에 있는 QR 코드를 찍어 주세요.";

}  // namespace

bool QRDecodeTest::isStationCode(const std::string& payload) {
    for (const FormEntry& f : kForms)
        if (payload == f.payload) return true;
    return false;
}

void QRDecodeTest::qrScanFinished(const std::string& scanned) {
    // A sign's address with its code reads as the code (shell/code_address.h).
    const std::string dataText = codeOfScan(scanned);
    auto* lm = LoadManager::Ins();
    if (!lm) return;
    if (lm->arMode) {
        for (const FormEntry& f : kForms)
            if (dataText == f.payload) openForm(f);
        if (!lm->missionMode && UiText && isMissionModeCode(dataText)) UiText->text = kMissionCodeHere;
    }
    if (!lm->missionMode) return;
    lm->gpsOn = false;
    dispatchMission(dataText);
}

std::string QRDecodeTest::formNotice(FormOutcome outcome, int station, bool reached) {
    static constexpr const char* kAnimals[7] = {"토끼", "판다", "코끼리", "호랑이", "고릴라", "갈매기", "악어"};
    std::string where = std::string(kAnimals[(station >= 1 && station <= 7 ? station : 1) - 1]) + " 스테이션";
    std::string said;
    switch (outcome) {
        case FormOutcome::Opened: said = where + "의 설문을 열었어요."; break;
        case FormOutcome::NotSet: said = where + "의 QR 코드예요. 설문은 아직 준비 중이에요."; break;
        case FormOutcome::Offline:
            said = "인터넷에 연결되지 않아 " + where + "의 설문을 열지 못했어요. 연결되면 다시 찍어 주세요.";
            break;
    }
    // Read early, the code still does what it does; the visitor is told the course's order.
    if (!reached) said += " 아직 차례가 아닌 스테이션이에요. 지도의 순서대로 가 보세요.";
    return said;
}

void QRDecodeTest::openForm(const FormEntry& f) {
    std::string address = engine().setting(f.settingKey, f.fallback);
    // The shipped placeholder, or no network: a dead page would open, so the game says instead.
    FormOutcome outcome = FormOutcome::Opened;
    auto* net = engine().services().network;
    if (address == f.fallback)
        outcome = FormOutcome::NotSet;
    else if (net && net->reachability() == Reachability::NotReachable)
        outcome = FormOutcome::Offline;
    if (outcome == FormOutcome::Opened && !engine().openUrl(address)) outcome = FormOutcome::NotSet;
    // Station 1 is always open; each later one once the one before it is cleared (the map's rule).
    bool reached = f.station <= 1 || isTrue(engine().prefs(), keys::kStationClear[f.station - 2]);
    if (UiText) UiText->text = formNotice(outcome, f.station, reached);
}

void QRDecodeTest::dispatchMission(const std::string& payload) {
    // Unknown payloads are passed on as well; the second argument tells MissionManager whether the
    // code belongs to a station.
    if (auto* mm = MissionManager::Ins()) mm->Scanned(payload, isStationCode(payload));
}

// Does not stop the scanner itself; that is left to onDisable.
void QRDecodeTest::Back() { engine().loadScene(scenes::kStageMap); }

// Reverses what update() did after a scan and clears the message, so the next code starts from the
// same state.
void QRDecodeTest::Reset() {
    if (auto* qr = scanner(e_qrController, engine())) qr->resume();
    if (UiText) UiText->text.clear();
    if (resetBtn) resetBtn->setActive(false);
    if (scanLineObj) scanLineObj->setActive(true);
}

void QRDecodeTest::GotoNextScene(const std::string& scenename) {
    if (auto* qr = engine().services().qr; qr && scanning_) qr->stop();
    // Cleared so that onDisable does not stop the scanner a second time when the scene goes.
    scanning_ = false;
    engine().loadScene(scenename);
}

void QRDecodeTest::describe(ClassInfo<QRDecodeTest>& c) {
    c.field("e_qrController", &QRDecodeTest::e_qrController).field("UiText", &QRDecodeTest::UiText);
    c.field("resetBtn", &QRDecodeTest::resetBtn).field("scanLineObj", &QRDecodeTest::scanLineObj);
    c.op("Back", &QRDecodeTest::Back);
    c.op("Reset", &QRDecodeTest::Reset);
    c.op("GotoNextScene", &QRDecodeTest::GotoNextScene).scene();
}

}  // namespace zt

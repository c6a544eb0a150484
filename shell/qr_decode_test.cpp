#include "shell/qr_decode_test.h"

#include "missions/mission_manager.h"
#include "platform/engine/field_codecs.h"
#include "platform/services/qr.h"
#include "shell/load_manager.h"
#include "shell/scene_names.h"

namespace zt {

#define ZT_FORM(p, n) \
    { p, n, "form." p, "https://zootrail.example/forms/" p }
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
    for (int n = 1; n <= 8; ++n) r.addScanCode({kMissionCodes[n - 1], "mission", n, ""});
    // Mission 5's first step is its mission code, listed above.
    for (int step = 2; step <= 3; ++step) r.addScanCode({kMission5Steps[step - 1], "step", step, ""});
    r.addScanCode({kRecovery, "recovery", 0, ""});
}

namespace {

QrScanner* scanner(const Ref<SceneObject>& controller, Engine& e) { return controller ? e.services().qr : nullptr; }

}  // namespace

void QRDecodeTest::onEnable() {
    if (auto* qr = scanner(e_qrController, engine())) qr->start();
}

void QRDecodeTest::onDisable() {
    if (auto* qr = scanner(e_qrController, engine())) qr->stop();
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

void QRDecodeTest::qrScanFinished(const std::string& dataText) {
    auto* lm = LoadManager::Ins();
    if (!lm) return;
    if (lm->arMode) {
        for (const FormEntry& f : kForms)
            if (dataText == f.payload) engine().openUrl(engine().setting(f.settingKey, f.fallback));
    }
    if (!lm->missionMode) return;
    lm->gpsOn = false;
    dispatchMission(dataText);
}

void QRDecodeTest::dispatchMission(const std::string& payload) {
    auto* mm = MissionManager::Ins();
    if (!mm) return;
    auto closeView = [mm] {
        if (mm->qrCam) mm->qrCam->setActive(false);
        if (mm->qrScanner) mm->qrScanner->setActive(false);
        if (mm->canvas) mm->canvas->setActive(true);
    };
    if (mm->curHp == 0) {
        if (payload == kRecovery) {
            closeView();
            mm->Reborn();
        } else {
            mm->ShowToast();
        }
        return;
    }
    int n = MissionManager::MissionNumber(mm->curGame.get());
    if (n == 5) {
        // Mission 5 has three codes, taken in order: its spot, the start line, the finish.
        int step = !mm->m5guide ? 0 : !mm->mission5Start ? 1 : 2;
        if (payload != kMission5Steps[step]) {
            mm->ShowToast();
            return;
        }
        if (step == 0) mm->m5guide = true;
        closeView();
        if (step < 2) mm->m5qr = false;
        if (step == 0) mm->MissionPlay();
        if (step == 1) mm->Mission5Start();
        if (step == 2) mm->M5Clear();
        return;
    }
    if (n == 0 || payload != kMissionCodes[n - 1]) {
        mm->ShowToast();
        return;
    }
    closeView();
    mm->MissionPlay();
}

void QRDecodeTest::Back() { engine().loadScene(scenes::kStageMap); }

void QRDecodeTest::Reset() {
    if (auto* qr = scanner(e_qrController, engine())) qr->resume();
    if (UiText) UiText->text.clear();
    if (resetBtn) resetBtn->setActive(false);
    if (scanLineObj) scanLineObj->setActive(true);
}

void QRDecodeTest::GotoNextScene(const std::string& scenename) {
    if (auto* qr = scanner(e_qrController, engine())) qr->stop();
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

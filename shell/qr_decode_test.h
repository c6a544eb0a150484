#pragma once
// The QR dispatcher: turns each decoded payload into an action. In the station course the
// stations' payloads open their web forms; in Mission Mode a payload starts the current
// mission, steps mission 5 through its three codes, or revives the player. Payloads are only
// ever compared with the listed ones: whatever a code holds, it never becomes an address.
#include <string>

#include "platform/engine/engine.h"
#include "platform/ui/controls.h"

namespace zt {

class QRDecodeTest : public Behaviour {
public:
    // The scanner's view: while it is set, this dispatcher runs the camera scanner and receives
    // its payloads.
    Ref<SceneObject> e_qrController;
    Ref<Text> UiText;
    Ref<SceneObject> resetBtn;
    Ref<SceneObject> scanLineObj;

    void qrScanFinished(const std::string& dataText);
    void Back();
    void Reset();
    void GotoNextScene(const std::string& scenename);

    // The station payloads, the station each hangs at and the setting that holds each one's
    // web-form address.
    struct FormEntry {
        const char* payload;
        int station;
        const char* settingKey;
        const char* fallback;
    };
    static const FormEntry kForms[15];
    // Mission Mode's payloads: each mission's code, mission 5's three steps in order, and the
    // code that revives a player without hearts.
    static constexpr const char* kMissionCodes[8] = {"Mission1", "Mission2", "Mission3", "Mission4",
                                                     "Mission5", "Mission6", "Mission7", "Mission8"};
    static constexpr const char* kMission5Steps[3] = {"Mission5", "M5Play", "M5Clear"};
    static constexpr const char* kRecovery = "Recovery";
    // Lists every code above with the class registry (the QR sheet and the desk read them there).
    static void registerCodes(ClassRegistry& r);

    void onEnable() override;
    void onDisable() override;
    void update() override;
    static void describe(ClassInfo<QRDecodeTest>& c);

private:
    void dispatchMission(const std::string& payload);
};

}  // namespace zt

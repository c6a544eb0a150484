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
    // Lists every code the game reads (the stations' above, Mission Mode's in
    // missions/mission_codes.h) with the class registry (the QR sheet and the desk read them there).
    static void registerCodes(ClassRegistry& r);
    // Whether the payload is one of the station course's codes.
    static bool isStationCode(const std::string& payload);

    // What a station code did, said where the scan's result shows: its form opened, no form set
    // (the shipped placeholder: the form opens once the park sets it), or no network; and
    // whether the visitor had reached that station yet (the code acts all the same).
    enum class FormOutcome { Opened, NotSet, Offline };
    static std::string formNotice(FormOutcome outcome, int station, bool reached);

    void onEnable() override;
    void onDisable() override;
    void update() override;
    static void describe(ClassInfo<QRDecodeTest>& c);

private:
    void dispatchMission(const std::string& payload);
    void openForm(const FormEntry& f);
    // Set while this dispatcher holds the camera scanner open. Its stop does not depend on the
    // scanner's view still being there: leaving the scene may destroy the view first.
    bool scanning_ = false;
};

}  // namespace zt

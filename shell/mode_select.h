#pragma once
// Mode select ("02.Mode_Select"): the AR-mode and Mission-Mode buttons with their explanation
// panels, the ways into both modes, and the connectivity probe behind the offline panel. Also
// the network indicator, a per-frame look at the device's reachability.
#include "platform/engine/engine.h"

namespace zt {

class NetCheck : public Behaviour {
public:
    Ref<SceneObject> internetOnUI;  // not driven by this behaviour
    Ref<SceneObject> internetOffUI;
    Ref<SceneObject> arModeIndex;
    Ref<SceneObject> missionModeIndex;
    Ref<SceneObject> waring;

    // The probe: one request in flight at most; the next starts this long after the previous
    // one completed, and the offline panel follows the latest completed probe.
    static constexpr double kProbeGap = 3.0;
    // Setting "probeUrl": the public page the probe asks for (by default one on the game's server).
    static constexpr const char* kProbeSetting = "probeUrl";
    static constexpr const char* kDefaultProbeUrl = "https://zootrail.example/ping";

    void Btn(SceneObject* button);
    void ARMode();
    void CurTime();

    void start() override;
    void onEnable() override;
    Outcome<> checkContent() const override;
    static void describe(ClassInfo<NetCheck>& c);

private:
    Sequence Probe();
    bool started_ = false;
};

// The network indicator: hides the online panel on a local-area network and shows the offline
// panel otherwise; neither move is ever reversed by it.
class Internet : public Behaviour {
public:
    Ref<SceneObject> internetOnUI;
    Ref<SceneObject> internetOffUI;
    void update() override;
    Outcome<> checkContent() const override;
    static void describe(ClassInfo<Internet>& c);
};

}  // namespace zt

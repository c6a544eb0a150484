#pragma once
// The clear banner every mission ends with: a part on the run's scene object with its own
// panel, effect and text, raised by the games through MissionManager::ShowBanner.
#include "missions/mission_game.h"

namespace zt {

class MissionBanner : public MissionGame {
public:
    Ref<SceneObject> clear;        // the banner's panel
    Ref<SceneObject> clearEffect;  // shown with it
    Ref<SceneObject> clearText;    // grows in while it stands

    // See MissionManager::ShowBanner.
    float Show(MissionManager::Banner b);
    bool standing() const { return up_; }

    static void describe(ClassInfo<MissionBanner>& c);

private:
    template <MissionManager::Banner B>
    void Close();

    bool up_ = false;  // the banner stands
};

}  // namespace zt

#pragma once
// The stage map: the hub of the station course. Seven stations in a fixed order, each locked
// until its predecessor's clear key reads "True"; select, start, the jump prompt (play or skip),
// the QR scene and the full reset. The display re-derives itself from the store every frame and
// trails the locks by one frame.
#include <vector>

#include "platform/engine/engine.h"
#include "platform/engine/flowchart.h"

namespace zt {

class StageManager : public Behaviour {
public:
    static constexpr int kStations = 7;

    Ref<Flowchart> flowchart;
    std::vector<Ref<SceneObject>> selectList;
    bool stageX = true;
    bool stage1Select = false;
    bool stage2Select = false;
    bool stage3Select = false;
    bool stage4Select = false;
    bool stage5Select = false;
    bool stage6Select = false;
    bool stage7Select = false;
    Ref<SceneObject> lock2, lock3, lock4, lock5, lock6, lock7;
    Ref<SceneObject> dc1, dc2, dc3, dc4, dc5, dc6, dc7;
    Ref<SceneObject> on1, on2, on3, on4, on5, on6, on7;
    Ref<SceneObject> jumpButton;

    void StageSelect(SceneObject* button);
    void StageStart();
    void StageJumpX();
    void StageJump();
    void LockBtn();
    void QRScene();
    void StageReset();

    void onEnable() override;
    void start() override;
    void update() override;
    Outcome<> checkContent() const override;
    static void describe(ClassInfo<StageManager>& c);

    // Station k (1 ... 7) is locked; station 1 never is. For tests and hosts.
    bool locked(int station) const;
    bool gameClear() const { return GameClear; }

private:
    bool& selected(int station);  // 1 ... 7
    void refreshDisplay();
    void refreshLocks();

    bool& lockOf(int station);  // 2 ... 7
    static bool StageManager::*lockField(int station);
    void runBlock(const char* name);

    bool stage2Lock = true;
    bool stage3Lock = true;
    bool stage4Lock = true;
    bool stage5Lock = true;
    bool stage6Lock = true;
    bool stage7Lock = true;
    bool GameClear = false;
};

}  // namespace zt

#pragma once
// Mission 5: stop and go on foot. Walk while the music plays, freeze at the stop signal; the
// accelerometer tells whether the phone kept still.
#include "missions/mission_game.h"

namespace zt {

class MissionStopAndGo : public MissionGame {
public:
    Ref<Animator> m5Anim;  // the runner, with the parameter "isRun"
    Ref<SceneObject> freezeImage;
    Ref<SceneObject> m5qrCam;  // the control that opens the scanner
    Ref<SceneObject> waringText, stopText, moveText;
    Ref<SceneObject> indexText, missionText;
    Ref<SceneObject> failImage;
    Ref<SceneObject> retrunText;
    Ref<AudioSource> stopEffect;  // the stop signal
    float m5Time = 0;             // seconds left of the walk
    float m5MaxTime = 0;          // the next walk's length, drawn every frame
    float deadRange = 0;          // g a reading may change by during a freeze
    bool mission5Start = false;   // the game runs (from "M5Play" to the clear or a failed freeze)
    bool freeze = false;
    bool soundPlay = false;
    bool m5guide = false;  // the spot's code was read: the next code is the start line's
    bool m5qr = false;     // the scanner is open from the game

    void Mission5Start();
    void M5QRCodeScane();
    void M5Clear();
    bool cleared() const { return cleared_; }  // its codes start nothing any more

    void update() override;
    void onDisable() override;
    static void describe(ClassInfo<MissionStopAndGo>& c);

private:
    void Mission5();
    Sequence M5SoundPlay();
    Sequence Freeze();
    void ActiveFreeze();
    void ReturnStart();

    float x = 0, y = 0, z = 0;     // the reference reading
    float fx = 0, fy = 0, fz = 0;  // the change from it
    bool cleared_ = false;
};

}  // namespace zt

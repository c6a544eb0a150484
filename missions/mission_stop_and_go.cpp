// Mission 5: stop and go on foot. Walk while the music plays, freeze at the stop signal; the
// accelerometer tells whether the phone kept still.
#include <cmath>

#include "missions/mission_manager.h"
#include "platform/services/device.h"
#include "shell/sound_manager.h"

namespace zt {
namespace {

void readAccel(Engine& e, float& ax, float& ay, float& az) {
    ax = ay = az = 0;
    if (auto* a = e.services().accelerometer) a->read(ax, ay, az);
}

}  // namespace

void MissionManager::Mission5Start() {
    setShown(indexText, false);
    setShown(retrunText, false);
    setShown(missionText, true);
    mission5Start = true;
    playSound("Mission5");
}

void MissionManager::Mission5() {
    if (freeze) {
        if (m5Anim) m5Anim->SetBool("isRun", false);
        ActiveFreeze();
        return;
    }
    readAccel(engine(), x, y, z);
    if (m5Anim) m5Anim->SetBool("isRun", true);
    setShown(moveText, true);
    setShown(stopText, false);
    setShown(freezeImage, false);
    setShown(m5qrCam, true);
    if (m5qr) return;  // the walk clock stands still while the scanner is open
    m5Time -= engine().deltaTime();
    m5MaxTime = static_cast<float>(engine().random().range(3, 10));
    if (m5Time > 2) return;
    setShown(m5qrCam, false);
    // The signal sounds once per warning; a running signal needs no second start.
    if (!soundPlay) startSequence(M5SoundPlay());
    setShown(moveText, false);
    setShown(stopText, true);
    setShown(waringText, true);
    if (m5Time <= 0) {
        m5Time = m5MaxTime;
        startSequence(Freeze());
    }
}

Sequence MissionManager::M5SoundPlay() {
    if (!soundPlay) {
        soundPlay = true;
        if (stopEffect) stopEffect->Play();
    }
    co_await wait(3.0);
    soundPlay = false;
}

Sequence MissionManager::Freeze() {
    freeze = true;
    co_await wait(3.0);
    freeze = false;
}

void MissionManager::ActiveFreeze() {
    float ax, ay, az;
    readAccel(engine(), ax, ay, az);
    fx = std::fabs(x - ax);
    fy = std::fabs(y - ay);
    fz = std::fabs(z - az);
    setShown(waringText, false);
    setShown(freezeImage, true);
    if (fx > deadRange || fy > deadRange || fz > deadRange) {
        setShown(failImage, true);
        if (m5Anim) m5Anim->SetBool("isRun", true);
        engine().vibrate();
        ReturnStart();
    }
}

void MissionManager::ReturnStart() {
    OnDamage();
    setShown(moveText, false);
    setShown(stopText, false);
    setShown(missionText, false);
    setShown(retrunText, true);
    setShown(freezeImage, false);
    if (m5Anim) m5Anim->SetBool("isRun", false);
    setShown(m5qrCam, true);
    mission5Start = false;
}

void MissionManager::M5QRCodeScane() {
    m5qr = true;
    setShown(failImage, false);
    setShown(canvas, false);
    setShown(qrCam, true);
    setShown(qrScanner, true);
}

void MissionManager::M5Clear() {
    mission5Start = false;
    ShowBanner(Banner::StopAndGo);
}

}  // namespace zt

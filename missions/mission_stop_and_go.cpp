#include "missions/mission_stop_and_go.h"

#include <cmath>

#include "platform/engine/field_codecs.h"
#include "platform/services/device.h"
#include "shell/sound_manager.h"

namespace zt {
namespace {

void readAccel(Engine& e, float& ax, float& ay, float& az) {
    // Without an accelerometer the readings stay zero, so walk and freeze agree and no change is
    // found.
    ax = ay = az = 0;
    if (auto* a = e.services().accelerometer) a->read(ax, ay, az);
}

}  // namespace

// Leaves m5Time alone: the first walk uses the value it already holds, and one after a failed
// freeze uses the length set as that freeze began.
void MissionStopAndGo::Mission5Start() {
    setShown(indexText, false);
    setShown(retrunText, false);
    setShown(missionText, true);
    mission5Start = true;
    playSound("Mission5");
}

void MissionStopAndGo::onDisable() {
    // The walking music loops on the sound player, which outlives this scene: leaving the
    // scene mid-mission must not take it along.
    if (auto* s = engine().findFirst<SoundManager>()) s->Stop("Mission5");
}

void MissionStopAndGo::update() {
    if (mission5Start) Mission5();
}

void MissionStopAndGo::Mission5() {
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
    // The warning says the stop is coming; "멈추세요!" itself waits for the freeze, or a visitor
    // who stops at once would stand two seconds early and not know when the freeze begins.
    setShown(moveText, false);
    setShown(stopText, false);
    setShown(waringText, true);
    if (m5Time <= 0) {
        m5Time = m5MaxTime;
        startSequence(Freeze());
    }
}

Sequence MissionStopAndGo::M5SoundPlay() {
    if (!soundPlay) {
        soundPlay = true;
        if (stopEffect) stopEffect->Play();
    }
    co_await wait(3.0);
    soundPlay = false;
}

Sequence MissionStopAndGo::Freeze() {
    freeze = true;
    co_await wait(3.0);
    freeze = false;
}

void MissionStopAndGo::ActiveFreeze() {
    float ax, ay, az;
    readAccel(engine(), ax, ay, az);
    fx = std::fabs(x - ax);
    fy = std::fabs(y - ay);
    fz = std::fabs(z - az);
    setShown(waringText, false);
    setShown(stopText, true);
    setShown(freezeImage, true);
    if (fx > deadRange || fy > deadRange || fz > deadRange) {
        setShown(failImage, true);
        if (m5Anim) m5Anim->SetBool("isRun", true);
        engine().vibrate();
        ReturnStart();
    }
}

void MissionStopAndGo::ReturnStart() {
    damage();
    setShown(moveText, false);
    setShown(stopText, false);
    setShown(missionText, false);
    setShown(retrunText, true);
    setShown(freezeImage, false);
    if (m5Anim) m5Anim->SetBool("isRun", false);
    setShown(m5qrCam, true);
    // Stops update() from running the game; failImage stays up until M5QRCodeScane() hides it.
    mission5Start = false;
}

void MissionStopAndGo::M5QRCodeScane() {
    m5qr = true;
    setShown(failImage, false);
    if (auto* r = run()) r->OpenScanner();
}

void MissionStopAndGo::M5Clear() {
    // The flag is not lowered again in this class, so a second call shows no second banner.
    if (cleared_) return;
    cleared_ = true;
    mission5Start = false;
    banner(MissionManager::Banner::StopAndGo);
}

void MissionStopAndGo::describe(ClassInfo<MissionStopAndGo>& c) {
    using G = MissionStopAndGo;
    c.field("m5Anim", &G::m5Anim).field("freezeImage", &G::freezeImage).field("m5qrCam", &G::m5qrCam);
    c.field("waringText", &G::waringText).field("stopText", &G::stopText).field("moveText", &G::moveText);
    c.field("indexText", &G::indexText).field("missionText", &G::missionText).field("failImage", &G::failImage);
    c.field("retrunText", &G::retrunText).field("stopEffect", &G::stopEffect);
    c.field("m5Time", &G::m5Time).field("m5MaxTime", &G::m5MaxTime).field("deadRange", &G::deadRange);
    c.field("mission5Start", &G::mission5Start).field("freeze", &G::freeze).field("soundPlay", &G::soundPlay);
    c.field("m5guide", &G::m5guide).field("m5qr", &G::m5qr);
}

}  // namespace zt

#pragma once
// What the guidance shares with the play state (`LoadManager`, which is one): the course flags
// it draws its target by, the tracking switch `gpsOn`, the position the game has, the proximity
// radius `myDis` and the visit's walked path. The position is copied here once a frame while
// `gpsOn` holds, from the location service after the platform's fix filter has run, in double
// precision, together with whether it is a position at all (`myFix`): a fix kept from before the
// service stopped, failed or was refused is none, and no guidance arrives without one.
#include "location/walked_path.h"
#include "platform/engine/engine.h"

namespace zt {

class GuidanceState : public Behaviour {
public:
    bool num1 = false;
    bool num2 = false;
    bool num3 = false;
    bool gpsOn = false;
    float myDis = 0;
    double myLat = 0;
    double myLon = 0;
    bool myFix = false;     // myLat and myLon are a position the location service gives now
    double myAccuracy = 0;  // metres, the position's uncertainty (0 without one)
    // The path walked this visit, as the guidance's small map shows it (kept in memory only).
    WalkedPath walked;

    // The play state, found as `LoadManager::Ins` finds it (and with its not-found message).
    static GuidanceState* Ins();
    // The same, quietly: for parts that go on without it (the guidance's small map).
    static GuidanceState* find();
    // The course chosen: the last set of num1 ... num3 (1 ... 3), or 0 for none.
    int course() const { return num3 ? 3 : num2 ? 2 : num1 ? 1 : 0; }

    void update() override;

private:
    static Ref<GuidanceState> instance_;
};

}  // namespace zt

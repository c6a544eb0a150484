#pragma once
// Mission Mode's guidance: the distance to the current mission's spot and a needle towards
// it, over a dial turned with the phone so that its letters stay true. Within the proximity
// radius the heading says the visitor has arrived and the phone vibrates once. The mission run
// writes the target; the Play button is shown at any distance.
#include <string>

#include "location/gps_calc.h"
#include "platform/engine/engine.h"
#include "platform/ui/controls.h"

namespace zt {

class MissionModeGPS : public Behaviour {
public:
    // It walks the player to a spot and sounds the alarm there: the screen stays awake.
    bool keepsScreenAwake() const override { return true; }
    static MissionModeGPS* Ins();

    // The spots of missions 1 ... 8, from the park's course (content/course.json) when the
    // behaviour wakes; never taken from a scene.
    TargetGPS mission1GPS;
    TargetGPS mission2GPS;
    TargetGPS mission3GPS;
    TargetGPS mission4GPS;
    TargetGPS mission5GPS;
    TargetGPS mission6GPS;
    TargetGPS mission7GPS;
    TargetGPS mission8GPS;
    double targetLat = 0;
    double targetLon = 0;
    Ref<SceneObject> compass;
    Ref<SceneObject> PlayBtn;
    Ref<Text> meterText;
    Ref<SceneObject> dial;    // the compass rose under the needle
    Ref<Text> heading;        // the line over the spot's picture; its scene text is the walking one
    std::string arrivedLine;  // the line at the spot

    // The spot of mission n (1 ... 8); mission 1's for any other number.
    const TargetGPS& missionGPS(int n) const;
    // Whether the player stands at the target by the arrival rule every guidance uses
    // (location/arrival.h), as of this frame's update.
    bool atSpot() const { return atSpot_; }

    void awake() override;
    void start() override;
    void update() override;
    void UpdateGps();
    static void describe(ClassInfo<MissionModeGPS>& c);

private:
    static Ref<MissionModeGPS> instance;
    static float AngleFromCoordinate(float lat1, float long1, float lat2, float long2) {
        return geo::AngleFromCoordinate(lat1, long1, lat2, long2);
    }
    Ref<GpsCalc> gpsCalc;
    std::string line_;
    std::string walkingLine_;
    bool atSpot_ = false;
};

}  // namespace zt

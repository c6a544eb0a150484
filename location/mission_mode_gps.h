#pragma once
// Mission Mode's guidance: the distance to the current mission's spot and a needle towards
// it. The mission run writes the target; the Play button is shown at any distance.
#include <string>

#include "location/gps_calc.h"
#include "platform/engine/engine.h"
#include "platform/ui/controls.h"

namespace zt {

class MissionModeGPS : public Behaviour {
public:
    static MissionModeGPS* Ins();

    // The spots of missions 1 ... 8; fixed here, never taken from a scene.
    TargetGPS mission1GPS{35.18998253008961, 129.0401524550669};
    TargetGPS mission2GPS{35.19026798712815, 129.04175792755535};
    TargetGPS mission3GPS{35.18929422013273, 129.04061294786456};
    TargetGPS mission4GPS{35.18831883218646, 129.04001336810364};
    TargetGPS mission5GPS{35.18807799678024, 129.0400071224645};
    TargetGPS mission6GPS{35.189333792381994, 129.041431582708};
    TargetGPS mission7GPS{35.189498117746844, 129.04007899571968};
    TargetGPS mission8GPS{35.18929392863539, 129.03917320216232};
    double targetLat = 0;
    double targetLon = 0;
    Ref<SceneObject> compass;
    Ref<SceneObject> PlayBtn;
    Ref<Text> meterText;

    // The spot of mission n (1 ... 8); mission 1's for any other number.
    const TargetGPS& missionGPS(int n) const;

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
};

}  // namespace zt

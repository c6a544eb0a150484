#include "location/course.h"
#include "location/gps_calc.h"
#include "location/guidance_map.h"
#include "location/location_display.h"
#include "location/station_gps.h"
#include "platform/engine/reflect.h"

namespace zt {

void registerLocationClasses(ClassRegistry& r) {
    r.add<GpsCalc>("GpsCalc");
    // The standalone location display.
    r.add<GPS>("GPS");
    r.add<UpdateGPSText>("UpdateGPSText");
    r.add<GoalGPS>("GoalGPS");
    r.add<DistanceUpdate>("DistanceUpdate");
    // The station guidance family: one implementation, one table of members.
    r.add<RabbitGps, StationGps>("RabbitGps");
    r.add<PandaGps, StationGps>("PandaGps");
    r.add<ElephantGps, StationGps>("ElephantGps");
    r.add<TigerGps, StationGps>("TigerGps");
    r.add<GorillaGps, StationGps>("GorillaGps");
    r.add<GiraffeGps, StationGps>("GiraffeGps");
    r.add<AligatorGps, StationGps>("AligatorGps");
    // The small map on the guidance screens (the course turns it on).
    r.add<GuidanceMap>("GuidanceMap");
    // The park's course: the stations' target lists and the mission spots.
    registerCourseCheck(r);
}

}  // namespace zt

#include "location/gps_calc.h"
#include "location/location_display.h"
#include "location/station_gps.h"
#include "platform/engine/reflect.h"

namespace zt {

void registerLocationClasses(ClassRegistry& r) {
    r.add<GpsCalc>("GpsCalc");
    // Part 2.2: the standalone location display.
    r.add<GPS>("GPS");
    r.add<UpdateGPSText>("UpdateGPSText");
    r.add<GoalGPS>("GoalGPS");
    r.add<DistanceUpdate>("DistanceUpdate");
    // Part 2.3: the station guidance family, one table for all seven.
    r.add<RabbitGps, StationGps>("RabbitGps");
    r.add<PandaGps, StationGps>("PandaGps");
    r.add<ElephantGps, StationGps>("ElephantGps");
    r.add<TigerGps, StationGps>("TigerGps");
    r.add<GorillaGps, StationGps>("GorillaGps");
    r.add<GiraffeGps, StationGps>("GiraffeGps");
    r.add<AligatorGps, StationGps>("AligatorGps");
}

}  // namespace zt

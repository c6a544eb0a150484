#include "location/gps_calc.h"
#include "platform/engine/reflect.h"

namespace zt {

void registerLocationClasses(ClassRegistry& r) { r.add<GpsCalc>("GpsCalc"); }

}  // namespace zt

#include "location/mission_mode_gps.h"
#include "missions/btn_respawn.h"
#include "missions/car_controller.h"
#include "missions/mission_manager.h"
#include "platform/engine/reflect.h"
#include "shell/qr_decode_test.h"

namespace zt {

void registerMissionClasses(ClassRegistry& r) {
    r.add<MissionManager>("MissionManager");
    r.add<CarController>("CarController");
    r.add<BtnReSpawn>("BtnReSpawn");
    r.add<MissionModeGPS>("MissionModeGPS");
    r.add<QRDecodeTest>("QRDecodeTest");
    QRDecodeTest::registerCodes(r);
}

}  // namespace zt

/*
 * Enters the run, its mission games, the quiz, the banner and several other classes in a class
 * registry, each under a fixed text name. QRDecodeTest is then handed the same registry for a
 * registration step of its own.
 */
#include "location/mission_mode_gps.h"
#include "missions/btn_respawn.h"
#include "missions/car_controller.h"
#include "missions/mission_animals.h"
#include "missions/mission_answers.h"
#include "missions/mission_banner.h"
#include "missions/mission_cards.h"
#include "missions/mission_falling.h"
#include "missions/mission_manager.h"
#include "missions/mission_number.h"
#include "missions/mission_quiz.h"
#include "missions/mission_spots.h"
#include "missions/mission_stop_and_go.h"
#include "platform/engine/reflect.h"
#include "shell/qr_decode_test.h"

namespace zt {

// The names are text, separate from the template arguments: renaming a C++ class leaves its
// registered name as it was, and a new class needs its own line.
void registerMissionClasses(ClassRegistry& r) {
    r.add<MissionManager>("MissionManager");
    r.add<QuizPanel>("QuizPanel");
    r.add<MissionBanner>("MissionBanner");
    r.add<MissionCards>("MissionCards");
    r.add<MissionSpots>("MissionSpots");
    r.add<MissionAnswers>("MissionAnswers");
    r.add<MissionFalling>("MissionFalling");
    r.add<MissionStopAndGo>("MissionStopAndGo");
    r.add<CarController>("CarController");
    r.add<MissionAnimals>("MissionAnimals");
    r.add<MissionNumberEntry>("MissionNumberEntry");
    r.add<BtnReSpawn>("BtnReSpawn");
    r.add<MissionModeGPS>("MissionModeGPS");
    r.add<QRDecodeTest>("QRDecodeTest");
    QRDecodeTest::registerCodes(r);
}

}  // namespace zt

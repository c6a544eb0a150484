/*
 * Fills a class registry with the stage behaviours, each under a string spelled exactly like its
 * C++ class.
 */
#include "platform/engine/reflect.h"
#include "stages/animal_encounter.h"
#include "stages/animal_model.h"
#include "stages/answer_checker.h"
#include "stages/encounter_traits.h"
#include "stages/ox_quiz.h"
#include "stages/picture_puzzle.h"
#include "stages/quiz_timer.h"
#include "stages/station_stage.h"

namespace zt {

void registerStageClasses(ClassRegistry& r) {
// Each entry of the included list becomes one r.add, #Name giving the same string as the class's
// kTypeName. The entry's shape arguments fall into the variadic part and are dropped here, so a
// new station needs only its entry in the list to be registered.
#define ZT_STATION(Name, ...) r.add<Name>(#Name);
#include "stages/station_members.inc"
#undef ZT_STATION

    r.add<RabbitAR>("RabbitAR");
    r.add<PandaAR>("PandaAR");
    r.add<ElephantAR>("ElephantAR");
    r.add<TigerAR>("TigerAR");
    r.add<GorillaAR>("GorillaAR");
    r.add<SeagulAR>("SeagulAR");
    r.add<AlligatorAR>("AlligatorAR");
    r.add<GiraffeAR>("GiraffeAR");
    registerEncounterCheck(r);

    r.add<AnimSup>("AnimSup");
    r.add<BearPos>("BearPos");
    r.add<MoosePos>("MoosePos");
    r.add<RaccoonPos>("RaccoonPos");
    r.add<TigerPos>("TigerPos");
    r.add<Roar_AR_Bool>("Roar_AR_Bool");
    r.add<BearPanda>("BearPanda");

    r.add<PicturePuzzle>("PicturePuzzle");
    r.add<RabbitOXQuiz>("RabbitOXQuiz");
    r.add<Quiz_Timer>("Quiz_Timer");
    r.add<InputFieldAnserChecker>("InputFieldAnserChecker");
}

}  // namespace zt

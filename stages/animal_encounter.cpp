#include "stages/animal_encounter.h"

#include <string>

#include "platform/engine/field_codecs.h"
#include "platform/services/prefs.h"
#include "shell/pref_keys.h"
#include "shell/sound_manager.h"

namespace zt {
namespace {

using A = EncounterAction;
using T = EncounterTraits;

const EncounterTraits kRabbit{.answers = 2,
                              .clearKey = keys::kRabbitClear,
                              .oxMusic = "Rabbit",
                              .sleepPicture = nullptr,
                              .hold = T::HoldRabbitOn,
                              .showsArWarning = true,
                              .seagull = false,
                              .entersOxQuiz = true,
                              .actions = {{"Gromming Btn", false, A::Trigger, "isGromming", A::NoFood, nullptr},
                                          {"Dig Btn", false, A::Trigger, "isDig", A::NoFood, nullptr},
                                          {"Eat Btn", false, A::Trigger, "isEat", A::Carrot, "CarrotOff"}},
                              .fields = {"anim", "flowchart", "quizUi", "clearBtn", "text1", "text2", "rabbitBg",
                                         "rabbitOn", "carrot", "effect", "arWaring"}};

const EncounterTraits kPanda{
    .answers = 2,
    .clearKey = keys::kPandaClear,
    .oxMusic = "Panda",
    .sleepPicture = "BtnImg/PandaSleep",
    .hold = T::HoldSelf,
    .showsArWarning = true,
    .seagull = false,
    .entersOxQuiz = false,
    .actions = {{"Hello Btn", false, A::Trigger, "isHello", A::NoFood, nullptr},
                {"Sleep Btn", false, A::ToggleSleep, "isSleep", A::NoFood, nullptr},
                {"Roar Btn", false, A::Trigger, "isRoar", A::NoFood, "Roar Snd"}},
    .fields = {"anim", "flowchart", "scroll", "quizUi", "clearBtn", "text1", "text2", "eatBtn", "roarBtn",
               "sleepBtnImg", "pBtn", "nBtn", "sleep", "rabbitBg", "rabbitOn", "effect", "roar", "arWaring"}};

const EncounterTraits kElephant{
    .answers = 3,
    .clearKey = keys::kElephantClear,
    .oxMusic = "Elephant",
    .sleepPicture = "BtnImg/ESleep",
    .hold = T::HoldSelf,
    .showsArWarning = true,
    .seagull = false,
    .entersOxQuiz = false,
    .actions = {{"Dig Btn", true, A::Trigger, "isAttack", A::NoFood, "AttackAnim"},
                {"Water Btn", true, A::Trigger, "isRoar", A::NoFood, "AttackAnim"},
                {"Sleep Btn", false, A::ToggleSleep, "isDead", A::NoFood, nullptr}},
    .fields = {"anim", "flowchart", "scroll", "quizUi", "clearBtn", "text1", "text2", "text3", "eatBtn", "roarBtn",
               "sleepBtnImg", "pBtn", "nBtn", "sleep", "rabbitBg", "rabbitOn", "effect", "arWaring"}};

// The tiger lets go of its guard by itself, one second after an action.
const EncounterTraits kTiger{
    .answers = 3,
    .clearKey = keys::kTigerClear,
    .oxMusic = "Tiger",
    .sleepPicture = "BtnImg/TigerSleep",
    .hold = T::HoldTiger,
    .showsArWarning = true,
    .seagull = false,
    .entersOxQuiz = false,
    .actions = {{"Eat Btn", true, A::Trigger, "isEat", A::Meat, "MeatOff", 1.0f},
                {"Roar Btn", true, A::Trigger, "isRoar", A::NoFood, "Roar Snd", 1.0f},
                {"Sleep Btn", false, A::ToggleSleep, "isSleep", A::NoFood, nullptr}},
    .fields = {"anim",  "flowchart", "scroll",   "quizUi",      "clearBtn", "text1", "text2",
               "text3", "eatBtn",    "roarBtn",  "sleepBtnImg", "pBtn",     "nBtn",  "attack",
               "sleep", "rabbitBg",  "rabbitOn", "effect",      "meat",     "tiger", "arWaring"}};

const EncounterTraits kGorilla{
    .answers = 3,
    .clearKey = keys::kGorillaClear,
    .oxMusic = "Gorila",
    .sleepPicture = "BtnImg/GorillaSleep",
    .hold = T::HoldSelf,
    .showsArWarning = true,
    .seagull = false,
    .entersOxQuiz = false,
    .actions = {{"Hi-Five Btn", true, A::Trigger, "isAttacking", A::NoFood, "AttackBool"},
                {"Chest-Hit Btn", true, A::Trigger, "isChestHit", A::NoFood, "AttackBool"},
                {"Sleep Btn", false, A::ToggleSleep, "isDead", A::NoFood, nullptr}},
    .fields = {"anim", "flowchart", "scroll", "quizUi", "clearBtn", "text1", "text2", "text3", "eatBtn", "roarBtn",
               "sleepBtnImg", "pBtn", "nBtn", "sleep", "rabbitBg", "rabbitOn", "effect", "arWaring"}};

// The seagull's actions follow their own rules (flying, eating in flight); its O/X entry stops
// the music its station actually plays, the sixth stage's.
const EncounterTraits kSeagul{
    .answers = 3,
    .clearKey = keys::kSeagulClear,
    .oxMusic = "Giraffe",
    .sleepPicture = "BtnImg/SeagulSleep",
    .hold = T::HoldNothing,
    .showsArWarning = true,
    .seagull = true,
    .entersOxQuiz = false,
    .actions = {},
    .fields = {"anim",    "flowchart", "scroll",    "quizUi",      "clearBtn", "text1",   "text2", "text3",
               "eatBtn",  "flyBtn",    "flyBtnImg", "sleepBtnImg", "pBtn",     "nBtn",    "fly",   "sleep",
               "flyDead", "eat",       "rabbitBg",  "rabbitOn",    "effect",   "arWaring"}};

const EncounterTraits kAlligator{
    .answers = 2,
    .clearKey = keys::kAlligatorClear,
    .oxMusic = "Aligator",
    .sleepPicture = "BtnImg/AligatorSleep",
    .hold = T::HoldRabbitOn,
    .showsArWarning = true,
    .seagull = false,
    .entersOxQuiz = false,
    .actions = {{"Dig Btn", true, A::Trigger, "isAttacking_2", A::NoFood, "AttackAnim"},
                {"Sleep Btn", false, A::ToggleSleep, "isDead", A::NoFood, nullptr}},
    .fields = {"anim", "flowchart", "scroll", "quizUi", "clearBtn", "text1", "text2", "eatBtn", "sleepBtnImg", "pBtn",
               "nBtn", "sleep", "rabbitBg", "rabbitOn", "effect", "arWaring"}};

// Met after the seagull; its key is read only here.
const EncounterTraits kGiraffe{
    .answers = 2,
    .clearKey = keys::kGiraffeClear,
    .oxMusic = "Giraffe",
    .sleepPicture = "BtnImg/GiraffeSleep",
    .hold = T::HoldNothing,
    .showsArWarning = false,
    .seagull = false,
    .entersOxQuiz = false,
    .actions = {{"Sleep Btn", false, A::ToggleSleep, "isDead", A::NoFood, nullptr},
                {"Eat Btn", false, A::Trigger, "isEat", A::Tree, "DisTree"}},
    .fields = {"anim", "flowchart", "scroll", "quizUi", "clearBtn", "text1", "text2", "eatBtn", "sleepBtnImg", "pBtn",
               "nBtn", "sleep", "rabbitBg", "rabbitOn", "effect", "tree"}};

const char* const kAnswerButtons[3] = {"Answer Btn 1", "Answer Btn 2", "Answer Btn 3"};

}  // namespace

RabbitAR::RabbitAR() : AnimalEncounter(kRabbit) {}
PandaAR::PandaAR() : AnimalEncounter(kPanda) {}
ElephantAR::ElephantAR() : AnimalEncounter(kElephant) {}
TigerAR::TigerAR() : AnimalEncounter(kTiger) {}
GorillaAR::GorillaAR() : AnimalEncounter(kGorilla) {}
SeagulAR::SeagulAR() : AnimalEncounter(kSeagul) {}
AlligatorAR::AlligatorAR() : AnimalEncounter(kAlligator) {}
GiraffeAR::GiraffeAR() : AnimalEncounter(kGiraffe) {}
void RabbitAR::describe(ClassInfo<RabbitAR>& c) { describeEncounter(c, kRabbit); }
void PandaAR::describe(ClassInfo<PandaAR>& c) { describeEncounter(c, kPanda); }
void ElephantAR::describe(ClassInfo<ElephantAR>& c) { describeEncounter(c, kElephant); }
void TigerAR::describe(ClassInfo<TigerAR>& c) { describeEncounter(c, kTiger); }
void GorillaAR::describe(ClassInfo<GorillaAR>& c) { describeEncounter(c, kGorilla); }
void SeagulAR::describe(ClassInfo<SeagulAR>& c) { describeEncounter(c, kSeagul); }
void AlligatorAR::describe(ClassInfo<AlligatorAR>& c) { describeEncounter(c, kAlligator); }
void GiraffeAR::describe(ClassInfo<GiraffeAR>& c) { describeEncounter(c, kGiraffe); }

Outcome<> AnimalEncounter::checkContent() const {
    if (!flowchart) return fault("flowchart: must be wired to the scene's flowchart");
    if (!anim) return fault("anim: must be wired to the animal's animator");
    return {};
}

void AnimalEncounter::run(const char* block) {
    if (flowchart) flowchart->ExecuteBlock(block);
}

void AnimalEncounter::start() {
    if (traits_.showsArWarning) setShown(arWaring, engine().prefs().getInt(keys::kArWarning) != 1);
}

void AnimalEncounter::update() {
    const Ref<SceneObject>* held = nullptr;
    switch (traits_.hold) {
        case EncounterTraits::HoldNothing: break;
        case EncounterTraits::HoldRabbitOn: held = &rabbitOn; break;
        case EncounterTraits::HoldTiger: held = &tiger; break;
        case EncounterTraits::HoldSelf: object().setWorldPosition({0, 0, 0}); break;
    }
    if (held && *held) (*held)->setWorldPosition({0, 0, 0});

    const Ref<SceneObject>* texts[3] = {&text1, &text2, &text3};
    for (int i = 0; i < traits_.answers; ++i) setShown(*texts[i], answer[i]);

    if (traits_.seagull && flyBtnImg) flyBtnImg->sprite = fly ? "BtnImg/SeagulLanding" : "BtnImg/SeagulFly";

    if (traits_.sleepPicture) {
        for (auto* b : {&eatBtn, &roarBtn, &flyBtn, &pBtn, &nBtn}) setShown(*b, !sleep);
        if (scroll) scroll->scrolling = !sleep;
        if (sleepBtnImg) sleepBtnImg->sprite = sleep ? "BtnImg/Awake" : traits_.sleepPicture;
    }

    if (isTrue(engine().prefs(), traits_.clearKey)) {
        setShown(quizUi, false);
        setShown(clearBtn, true);
        setShown(rabbitBg, false);
        setShown(rabbitOn, true);
        setShown(effect, false);
    }
}

void AnimalEncounter::AnswerBtn(SceneObject* button) {
    if (!button) return;
    const std::string& n = button->name();
    if (n == "Wrong Btn") {
        engine().vibrate();
        for (bool& a : answer) a = false;
    }
    for (int i = 0; i < traits_.answers; ++i)
        if (n == kAnswerButtons[i]) answer[i] = true;
    for (int i = 0; i < traits_.answers; ++i)
        if (!answer[i]) return;
    if (clear) return;
    clear = true;
    run("Right");
}

void AnimalEncounter::PlayAnim(SceneObject* button) {
    if (!button || !anim) return;
    if (traits_.seagull) return seagullAction(button->name());
    const bool busy = attack;
    for (const EncounterAction& a : traits_.actions) {
        if (button->name() != a.button) continue;
        if (a.guarded) {
            if (busy) return;
            attack = true;
        }
        if (a.kind == EncounterAction::Trigger) {
            anim->SetTrigger(a.param);
        } else {
            sleep = !sleep;
            anim->SetBool(a.param, sleep);
        }
        if (a.food == EncounterAction::Carrot) setShown(carrot, true);
        if (a.food == EncounterAction::Meat) setShown(meat, true);
        if (a.food == EncounterAction::Tree) setShown(tree, true);
        if (a.block) run(a.block);
        if (a.releaseAfter > 0) callLater(&AnimalEncounter::AttackBool, a.releaseAfter);
        return;
    }
}

void AnimalEncounter::seagullAction(const std::string& n) {
    if (n == "Eat Btn") {
        if (!eat) {
            eat = true;
            anim->SetBool("isEat", true);
            callLater(&AnimalEncounter::EatBool, 3.2f);
        }
        if (fly) {
            fly = false;
            eat = true;
            anim->SetBool("isFly", false);
            anim->SetBool("isFlyEat", true);
            callLater(&AnimalEncounter::FlyEatBool, 3.2f);
        }
    } else if (n == "Fly Btn") {
        fly = !fly;
        anim->SetBool("isFly", fly);
    } else if (n == "Sleep Btn") {
        if (sleep) {
            sleep = false;
            anim->SetBool("isDead", false);
            if (flyDead) {
                flyDead = false;
                anim->SetBool("isFlyDead", false);
            }
        } else {
            sleep = true;
            anim->SetBool("isDead", true);
        }
        // A flying seagull told to sleep falls asleep from the air.
        if (fly) {
            fly = false;
            sleep = true;
            flyDead = true;
            anim->SetBool("isFly", false);
            anim->SetBool("isFlyDead", true);
        }
    }
}

void AnimalEncounter::AttackBool() {
    if (traits_.seagull)
        fly = false;
    else
        attack = false;
}

void AnimalEncounter::EatBool() {
    eat = false;
    if (anim) anim->SetBool("isEat", false);
}

void AnimalEncounter::FlyEatBool() {
    eat = false;
    if (anim) anim->SetBool("isFlyEat", false);
}

void AnimalEncounter::TreeDisable() { setShown(tree, false); }

void AnimalEncounter::Vibrate() { engine().vibrate(); }

void AnimalEncounter::Save() {
    if (clear) engine().prefs().setString(traits_.clearKey, keys::kTrue);
}

void AnimalEncounter::OXQuiz() {
    if (auto* s = SoundManager::Ins()) {
        s->Play("Click");
        s->Stop(traits_.oxMusic);
    }
    run("OX Quiz");
}

}  // namespace zt

/*
 * Runs an animal's quiz and its animation buttons for eight animal types that share one
 * implementation. What differs between them comes from EncounterTraits: number of answers,
 * actions, clear key, sleep picture and held object. Button handlers change flags and drive the
 * animator, and update redraws the interface from those flags and the store on each frame. Solving
 * the quiz only sets clear; the station counts as cleared once Save writes its key, which update
 * and the station map then read.
 */
#include "stages/animal_encounter.h"

#include <string>

#include "location/station_target.h"
#include "platform/engine/field_codecs.h"
#include "platform/services/prefs.h"
#include "shell/pref_keys.h"
#include "shell/sound_manager.h"

namespace zt {
namespace {

const char* const kAnswerButtons[3] = {"Answer Btn 1", "Answer Btn 2", "Answer Btn 3"};

}  // namespace

template <class T>
void AnimalEncounter::describeEncounter(ClassInfo<T>& c) {
    using A = AnimalEncounter;
    c.field("anim", &A::anim).field("flowchart", &A::flowchart).field("scroll", &A::scroll);
    c.field("quizUi", &A::quizUi).field("clearBtn", &A::clearBtn);
    c.field("text1", &A::text1).field("text2", &A::text2).field("text3", &A::text3);
    c.field("eatBtn", &A::eatBtn).field("roarBtn", &A::roarBtn).field("flyBtn", &A::flyBtn);
    c.field("flyBtnImg", &A::flyBtnImg).field("sleepBtnImg", &A::sleepBtnImg);
    c.field("pBtn", &A::pBtn).field("nBtn", &A::nBtn);
    c.field("attack", &A::attack).field("fly", &A::fly).field("sleep", &A::sleep);
    c.field("flyDead", &A::flyDead).field("eat", &A::eat);
    c.field("rabbitBg", &A::rabbitBg).field("rabbitOn", &A::rabbitOn).field("effect", &A::effect);
    c.field("carrot", &A::carrot).field("meat", &A::meat).field("tiger", &A::tiger).field("tree", &A::tree);
    c.field("roar", &A::roar).field("arWaring", &A::arWaring);
    c.op("AnswerBtn", &A::AnswerBtn);
    c.op("PlayAnim", &A::PlayAnim);
    c.op("Vibrate", &A::Vibrate);
    c.op("Save", &A::Save);
    c.op("OXQuiz", &A::OXQuiz);
    c.op("AttackBool", &A::AttackBool);
    c.op("TreeDisable", &A::TreeDisable);
    // The member's own blocks are its data's (blocksStarted).
    c.usesBlock("Right");
}

// Each type passes its own ClassInfo to the same template, so a field or operation added there
// reaches all eight animals.
void RabbitAR::describe(ClassInfo<RabbitAR>& c) { describeEncounter(c); }
void PandaAR::describe(ClassInfo<PandaAR>& c) { describeEncounter(c); }
void ElephantAR::describe(ClassInfo<ElephantAR>& c) { describeEncounter(c); }
void TigerAR::describe(ClassInfo<TigerAR>& c) { describeEncounter(c); }
void GorillaAR::describe(ClassInfo<GorillaAR>& c) { describeEncounter(c); }
void SeagulAR::describe(ClassInfo<SeagulAR>& c) { describeEncounter(c); }
void AlligatorAR::describe(ClassInfo<AlligatorAR>& c) { describeEncounter(c); }
void GiraffeAR::describe(ClassInfo<GiraffeAR>& c) { describeEncounter(c); }

const EncounterTraits& AnimalEncounter::traits() const { return traits_.get(engine(), member_); }

void AnimalEncounter::blocksStarted(std::vector<std::string>& out) const {
    // Appends to out, so entries already in the list are kept.
    for (std::string& b : traits().blocks()) out.push_back(std::move(b));
}

// The result is dropped on purpose: the call makes the traits lookup happen at creation and not at
// the first frame or button press.
void AnimalEncounter::awake() { traits(); }

// Only these two references are demanded. Others, such as scroll and flyBtnImg, are tested where
// they are used, so an animal may leave them unwired.
Outcome<> AnimalEncounter::checkContent() const {
    if (!flowchart) return fault("flowchart: must be wired to the scene's flowchart");
    if (!anim) return fault("anim: must be wired to the animal's animator");
    return {};
}

void AnimalEncounter::run(const std::string& block) {
    if (flowchart) flowchart->ExecuteBlock(block);
}

void AnimalEncounter::start() {
    // A stored 1 hides the warning and other values show it. Animals without this trait leave the
    // object untouched.
    if (traits().showsArWarning) setShown(arWaring, engine().prefs().getInt(keys::kArWarning) != 1);
}

void AnimalEncounter::update() {
    const EncounterTraits& t = traits();
    const Ref<SceneObject>* held = nullptr;
    switch (t.hold) {
        case EncounterTraits::HoldNothing: break;
        case EncounterTraits::HoldRabbitOn: held = &rabbitOn; break;
        case EncounterTraits::HoldTiger: held = &tiger; break;
        case EncounterTraits::HoldSelf: object().setWorldPosition({0, 0, 0}); break;
    }
    // Repeated on each update, so the held object returns to the world origin even if something
    // moved it in between.
    if (held && *held) (*held)->setWorldPosition({0, 0, 0});

    const Ref<SceneObject>* texts[3] = {&text1, &text2, &text3};
    // Only the first t.answers texts are driven: with 2 answers, text3 is left alone. The count
    // must not exceed 3, the size of texts.
    for (int i = 0; i < t.answers; ++i) setShown(*texts[i], answer[i]);

    // The picture shows what the next press will do, so a flying seagull gets the landing image.
    if (t.seagull && flyBtnImg) flyBtnImg->sprite = fly ? "BtnImg/SeagulLanding" : "BtnImg/SeagulFly";

    // Sleep leaves waking up as the choice by hiding the other five buttons and stopping the
    // scroll. Visibility is set on each update, so showing one of these buttons elsewhere does not
    // last. An empty picture name switches all of this off.
    if (!t.sleepPicture.empty()) {
        for (auto* b : {&eatBtn, &roarBtn, &flyBtn, &pBtn, &nBtn}) setShown(*b, !sleep);
        if (scroll) scroll->scrolling = !sleep;
        if (sleepBtnImg) sleepBtnImg->sprite = sleep ? "BtnImg/Awake" : t.sleepPicture;
    }

    // Reads the store and not the clear flag, so an animal cleared on an earlier visit shows its
    // cleared state from the first update.
    if (!t.clearKey.empty() && isTrue(engine().prefs(), t.clearKey)) {
        setShown(quizUi, false);
        setShown(clearBtn, true);
        setShown(rabbitBg, false);
        setShown(rabbitOn, true);
        setShown(effect, false);
    }
}

void AnimalEncounter::AnswerBtn(SceneObject* button) {
    // Zero answers has to be turned away here, because the completeness loop below would find
    // nothing missing and count the quiz as solved.
    const int answers = traits().answers;
    if (!button || answers == 0) return;  // no traits: nothing can be solved
    const std::string& n = button->name();
    if (n == "Wrong Btn") {
        engine().vibrate();
        // A wrong press discards the answers found so far. With 2 answers, pressing 1, wrong, 2
        // leaves only the second set, so 1 is needed again. A quiz already solved stays solved.
        for (bool& a : answer) a = false;
    }
    for (int i = 0; i < answers; ++i)
        if (n == kAnswerButtons[i]) answer[i] = true;
    for (int i = 0; i < answers; ++i)
        if (!answer[i]) return;
    // The flag makes "Right" run once, however often the full set is pressed again.
    if (clear) return;
    clear = true;
    run("Right");
}

void AnimalEncounter::PlayAnim(SceneObject* button) {
    if (!button || !anim) return;
    // The seagull has overlapping states for flying, eating and sleeping, so it bypasses the
    // action table.
    if (traits().seagull) return seagullAction(button->name());
    const bool busy = attack;
    for (const EncounterAction& a : traits().actions) {
        if (button->name() != a.button) continue;
        if (a.guarded) {
            // While a guarded action is running, another guarded press is dropped, not queued.
            // Unguarded actions still go through.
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
        if (!a.block.empty()) run(a.block);
        // With no positive delay nothing is scheduled, and a guarded action then blocks the next
        // one until AttackBool is called some other way.
        if (a.releaseAfter > 0) callLater(&AnimalEncounter::AttackBool, a.releaseAfter);
        // The first entry matching the button wins; later entries with the same name are not
        // reached.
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
        // A second test, not an else: pressing Eat in flight with eat still false sets both isEat
        // and isFlyEat and schedules both callbacks.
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
            // Sleep that began in the air set a second animator flag, which has to be cleared
            // along with isDead on waking.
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
            // Set again because the branch above may just have cleared it: a press with both sleep
            // and fly true ends asleep.
            sleep = true;
            flyDead = true;
            anim->SetBool("isFly", false);
            anim->SetBool("isFlyDead", true);
        }
    }
}

// Ends the guarded action so that PlayAnim accepts the next one. The seagull never takes attack in
// PlayAnim, so its fly flag is dropped instead.
void AnimalEncounter::AttackBool() {
    if (traits().seagull)
        fly = false;
    else
        attack = false;
}

void AnimalEncounter::EatBool() {
    eat = false;
    // The animator is tested again because this runs as a delayed call, well after the press that
    // checked it.
    if (anim) anim->SetBool("isEat", false);
}

void AnimalEncounter::FlyEatBool() {
    eat = false;
    if (anim) anim->SetBool("isFlyEat", false);
}

void AnimalEncounter::TreeDisable() { setShown(tree, false); }

void AnimalEncounter::Vibrate() { engine().vibrate(); }

void AnimalEncounter::Save() {
    // Needs a quiz solved on this object; a key stored on an earlier visit does not count.
    if (!clear || traits().clearKey.empty()) return;
    // The value has to be keys::kTrue, since update and the station map test the key with isTrue.
    // The loop below finds the station number by comparing keys: a match at index 2 drops station
    // 3's target.
    engine().prefs().setString(traits().clearKey, keys::kTrue);
    // A cleared station's next visit draws its target afresh.
    for (int k = 1; k <= 7; ++k)
        if (traits().clearKey == keys::kStationClear[k - 1]) forgetTarget(engine().prefs(), k);
}

void AnimalEncounter::OXQuiz() {
    // Sound is optional here: without a player the quiz block still runs.
    if (auto* s = SoundManager::Ins()) {
        s->Play("Click");
        s->Stop(traits().oxMusic);
    }
    run("OX Quiz");
}

}  // namespace zt

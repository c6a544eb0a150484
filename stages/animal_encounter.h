#pragma once
// The AR encounter of a station: the animal's action buttons, its sleep, a small quiz answered
// by finding the right answer buttons, and the save that marks the station cleared. The eight
// animals are one behaviour; each member's EncounterTraits say what differs (answers, actions,
// names, the fields its scene wires).
#include <string_view>
#include <vector>

#include "platform/engine/engine.h"
#include "platform/engine/flowchart.h"
#include "platform/engine/parts.h"
#include "platform/ui/controls.h"
#include "platform/util/invariant.h"

namespace zt {

struct EncounterAction {
    const char* button;
    bool guarded;  // ignored while `attack` is set, and sets it
    enum Kind { Trigger, ToggleSleep } kind;
    const char* param;  // animation parameter
    enum Food { NoFood, Carrot, Meat, Tree } food;
    const char* block;       // run after the animation starts; null for none
    float releaseAfter = 0;  // > 0: `AttackBool` is called after this many seconds
};

struct EncounterTraits {
    int answers;  // 2 or 3
    const char* clearKey;
    const char* oxMusic;       // music stopped on the way into the O/X quiz
    const char* sleepPicture;  // the sleep button's picture while awake; null: no sleep button
    enum Hold { HoldNothing, HoldRabbitOn, HoldSelf, HoldTiger } hold;
    bool showsArWarning;
    bool seagull;  // flies and eats in flight (its own action rules)
    bool entersOxQuiz;
    std::vector<EncounterAction> actions;
    std::vector<std::string_view> fields;  // the member's public fields, in declared order
};

class AnimalEncounter : public Behaviour {
public:
    static constexpr const char* kTypeName = "AnimalEncounter";
    Ref<Animator> anim;
    Ref<Flowchart> flowchart;
    Ref<ScrollView> scroll;
    Ref<SceneObject> quizUi, clearBtn;
    Ref<SceneObject> text1, text2, text3;
    Ref<SceneObject> eatBtn, roarBtn, flyBtn;
    Ref<Image> flyBtnImg, sleepBtnImg;
    Ref<SceneObject> pBtn, nBtn;
    bool attack = false;
    bool fly = false, sleep = false, flyDead = false, eat = false;
    Ref<SceneObject> rabbitBg, rabbitOn, effect;
    Ref<SceneObject> carrot, meat, tiger, tree;
    Ref<AudioSource> roar;
    Ref<SceneObject> arWaring;

    void start() override;
    void update() override;
    Outcome<> checkContent() const override;

    void AnswerBtn(SceneObject* button);
    void PlayAnim(SceneObject* button);
    void AttackBool();
    void EatBool();
    void FlyEatBool();
    void TreeDisable();
    void Vibrate();
    void Save();
    void OXQuiz();

    const EncounterTraits& traits() const { return traits_; }
    bool solved() const { return clear; }
    bool answerFound(int i) const { return answer[i - 1]; }

protected:
    explicit AnimalEncounter(const EncounterTraits& t) : traits_(t) {}
    template <class T>
    static void describeEncounter(ClassInfo<T>& c, const EncounterTraits& t);

private:
    template <class T>
    static void bindField(ClassInfo<T>& c, std::string_view name);
    void run(const char* block);
    void seagullAction(const std::string& button);

    const EncounterTraits& traits_;
    bool clear = false;
    bool answer[3] = {};
};

template <class T>
void AnimalEncounter::bindField(ClassInfo<T>& c, std::string_view n) {
    using A = AnimalEncounter;
    struct Binding {
        std::string_view name;
        void (*bind)(ClassInfo<T>&);
    };
    // clang-format off
#define ZT_FIELD(f) Binding{#f, [](ClassInfo<T>& ci) { ci.field(#f, &A::f); }}
    static const Binding table[] = {
        ZT_FIELD(anim), ZT_FIELD(flowchart), ZT_FIELD(scroll), ZT_FIELD(quizUi), ZT_FIELD(clearBtn),
        ZT_FIELD(text1), ZT_FIELD(text2), ZT_FIELD(text3), ZT_FIELD(eatBtn), ZT_FIELD(roarBtn),
        ZT_FIELD(flyBtn), ZT_FIELD(flyBtnImg), ZT_FIELD(sleepBtnImg), ZT_FIELD(pBtn), ZT_FIELD(nBtn),
        ZT_FIELD(attack), ZT_FIELD(fly), ZT_FIELD(sleep), ZT_FIELD(flyDead), ZT_FIELD(eat),
        ZT_FIELD(rabbitBg), ZT_FIELD(rabbitOn), ZT_FIELD(effect), ZT_FIELD(carrot), ZT_FIELD(meat),
        ZT_FIELD(tiger), ZT_FIELD(tree), ZT_FIELD(roar), ZT_FIELD(arWaring),
    };
    // clang-format on
#undef ZT_FIELD
    for (auto& b : table)
        if (b.name == n) return b.bind(c);
    ZT_ASSERT(false, "a member table names a field the family does not have");
}

template <class T>
void AnimalEncounter::describeEncounter(ClassInfo<T>& c, const EncounterTraits& t) {
    for (auto f : t.fields) bindField(c, f);
    c.op("AnswerBtn", &AnimalEncounter::AnswerBtn);
    c.op("PlayAnim", &AnimalEncounter::PlayAnim);
    c.op("Vibrate", &AnimalEncounter::Vibrate);
    c.op("Save", &AnimalEncounter::Save);
    c.op("OXQuiz", &AnimalEncounter::OXQuiz);
    bool releases = t.seagull;
    for (auto& a : t.actions) {
        releases = releases || a.guarded;
        if (a.food == EncounterAction::Tree) c.op("TreeDisable", &AnimalEncounter::TreeDisable);
        if (a.block) c.usesBlock(a.block);
    }
    if (releases) c.op("AttackBool", &AnimalEncounter::AttackBool);
    c.usesBlock("Right");
    if (t.entersOxQuiz) c.usesBlock("OX Quiz");
}

#define ZT_ENCOUNTER_MEMBER(Name)                       \
    class Name final : public AnimalEncounter {         \
    public:                                             \
        static constexpr const char* kTypeName = #Name; \
        Name();                                         \
        static void describe(ClassInfo<Name>& c);       \
    }

ZT_ENCOUNTER_MEMBER(RabbitAR);
ZT_ENCOUNTER_MEMBER(PandaAR);
ZT_ENCOUNTER_MEMBER(ElephantAR);
ZT_ENCOUNTER_MEMBER(TigerAR);
ZT_ENCOUNTER_MEMBER(GorillaAR);
ZT_ENCOUNTER_MEMBER(SeagulAR);
ZT_ENCOUNTER_MEMBER(AlligatorAR);
ZT_ENCOUNTER_MEMBER(GiraffeAR);

#undef ZT_ENCOUNTER_MEMBER

}  // namespace zt

#pragma once
// The AR encounter of a station: the animal's action buttons, its sleep, a small quiz answered
// by finding the right answer buttons, and the save that marks the station cleared. The eight
// animals are one behaviour with one table of fields; what differs (answers, actions, names) is
// each member's entry of the content's encounters document (stages/encounter_traits.h).
#include <string>
#include <vector>

#include "platform/engine/engine.h"
#include "platform/engine/flowchart.h"
#include "platform/engine/parts.h"
#include "platform/ui/controls.h"
#include "platform/util/invariant.h"
#include "stages/encounter_traits.h"

namespace zt {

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

    void awake() override;
    void start() override;
    void update() override;
    Outcome<> checkContent() const override;
    void blocksStarted(std::vector<std::string>& out) const override;

    void AnswerBtn(SceneObject* button);
    void PlayAnim(SceneObject* button);
    void AttackBool();
    void EatBool();
    void FlyEatBool();
    void TreeDisable();
    void Vibrate();
    void Save();
    void OXQuiz();

    // The member's entry of the encounters document, read when first needed; a missing or
    // broken entry leaves the traits empty (no answers, no actions) and says why in the log.
    const EncounterTraits& traits() const;
    bool solved() const { return clear; }
    bool answerFound(int i) const { return answer[i - 1]; }

protected:
    explicit AnimalEncounter(const char* member) : member_(member) {}
    template <class T>
    static void describeEncounter(ClassInfo<T>& c);

private:
    void run(const std::string& block);
    void seagullAction(const std::string& button);

    const char* member_;  // the member's class name, its entry's "class"
    TraitsOnce<EncounterTraits> traits_;
    bool clear = false;
    bool answer[3] = {};
};

#define ZT_ENCOUNTER_MEMBER(Name)                       \
    class Name final : public AnimalEncounter {         \
    public:                                             \
        static constexpr const char* kTypeName = #Name; \
        Name() : AnimalEncounter(kTypeName) {}          \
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

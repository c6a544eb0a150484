#pragma once
// Small behaviours on the animal models of the AR scenes: they hold a model at the world origin
// and answer the model's animation events (hide the food, play the roar, show an effect). One
// behaviour; each member's ModelTraits name its fields and the events it answers.
#include <string_view>
#include <vector>

#include "platform/engine/engine.h"
#include "platform/engine/parts.h"

namespace zt {

class TigerAR;

struct ModelTraits {
    bool holdsAtOrigin;
    bool findsTigerEncounter;  // the tiger encounter on the same object, for AttackBool
    bool roarMarksMiniGame;    // the panda's roar counts as its first mini-game
    std::vector<std::string_view> fields;
    std::vector<std::string_view> ops;
};

class AnimalModel : public Behaviour {
public:
    Ref<SceneObject> water;
    Ref<AudioSource> roar;
    Ref<SceneObject> apple, grass, roarEffect, meat;

    void start() override;
    void update() override;

    void EffectOn();
    void AttackBool();
    void AppleDisable();
    void Roar();
    void GrassDisenable();
    void MeatDisable();

protected:
    explicit AnimalModel(const ModelTraits& t) : traits_(t) {}
    template <class T>
    static void describeModel(ClassInfo<T>& c, const ModelTraits& t);

private:
    const ModelTraits& traits_;
    Ref<TigerAR> tigerAR;
};

template <class T>
void AnimalModel::describeModel(ClassInfo<T>& c, const ModelTraits& t) {
    using M = AnimalModel;
    for (auto f : t.fields) {
        if (f == "water") c.field("water", &M::water);
        if (f == "roar") c.field("roar", &M::roar);
        if (f == "apple") c.field("apple", &M::apple);
        if (f == "grass") c.field("grass", &M::grass);
        if (f == "roarEffect") c.field("roarEffect", &M::roarEffect);
        if (f == "meat") c.field("meat", &M::meat);
    }
    for (auto o : t.ops) {
        if (o == "EffectOn") c.op("EffectOn", &M::EffectOn);
        if (o == "AttackBool") c.op("AttackBool", &M::AttackBool);
        if (o == "AppleDisable") c.op("AppleDisable", &M::AppleDisable);
        if (o == "Roar") c.op("Roar", &M::Roar);
        if (o == "GrassDisenable") c.op("GrassDisenable", &M::GrassDisenable);
        if (o == "MeatDisable") c.op("MeatDisable", &M::MeatDisable);
    }
}

#define ZT_MODEL_MEMBER(Name)                     \
    class Name final : public AnimalModel {       \
    public:                                       \
        Name();                                   \
        static void describe(ClassInfo<Name>& c); \
    }

ZT_MODEL_MEMBER(AnimSup);
ZT_MODEL_MEMBER(BearPos);
ZT_MODEL_MEMBER(MoosePos);
ZT_MODEL_MEMBER(RaccoonPos);
ZT_MODEL_MEMBER(TigerPos);
ZT_MODEL_MEMBER(Roar_AR_Bool);
ZT_MODEL_MEMBER(BearPanda);

#undef ZT_MODEL_MEMBER

}  // namespace zt

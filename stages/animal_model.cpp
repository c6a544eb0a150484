/*
 * Gives each small model class its constant ModelTraits and leaves the behaviour to AnimalModel.
 * The same table goes to the constructor, where it steers start(), update() and Roar(), and to
 * describe(), which registers the fields and operations it lists, so the two stay in step. The
 * operations show or hide objects, play the roar, record a mini-game or release the tiger's attack
 * guard.
 */
#include "stages/animal_model.h"

#include "platform/engine/field_codecs.h"
#include "platform/services/prefs.h"
#include "shell/pref_keys.h"
#include "stages/animal_encounter.h"

namespace zt {
namespace {

// The behaviours keep a reference to their table, so it must outlive them. A name in fields or ops
// takes effect only if describeModel has a matching line; an unknown one is passed over silently.
const ModelTraits kAnimSup{.holdsAtOrigin = false,
                           .findsTigerEncounter = true,
                           .roarMarksMiniGame = false,
                           .fields = {"water"},
                           .ops = {"EffectOn", "AttackBool"}};
const ModelTraits kBearPos{.holdsAtOrigin = true,
                           .findsTigerEncounter = false,
                           .roarMarksMiniGame = false,
                           .fields = {"roar", "apple"},
                           .ops = {"AppleDisable", "Roar"}};
const ModelTraits kMoosePos{.holdsAtOrigin = true,
                            .findsTigerEncounter = false,
                            .roarMarksMiniGame = false,
                            .fields = {"grass"},
                            .ops = {"GrassDisenable"}};
const ModelTraits kRaccoonPos{
    .holdsAtOrigin = true, .findsTigerEncounter = false, .roarMarksMiniGame = false, .fields = {}, .ops = {}};
const ModelTraits kTigerPos{.holdsAtOrigin = true,
                            .findsTigerEncounter = false,
                            .roarMarksMiniGame = false,
                            .fields = {"roar", "roarEffect", "meat"},
                            .ops = {"Roar", "MeatDisable"}};
// Lists no fields, so roar and roarEffect are not registered for this member; its Roar serves to
// record the mini-game.
const ModelTraits kRoarArBool{
    .holdsAtOrigin = false, .findsTigerEncounter = false, .roarMarksMiniGame = true, .fields = {}, .ops = {"Roar"}};
const ModelTraits kBearPanda{
    .holdsAtOrigin = false, .findsTigerEncounter = false, .roarMarksMiniGame = false, .fields = {}, .ops = {}};

}  // namespace

AnimSup::AnimSup() : AnimalModel(kAnimSup) {}
BearPos::BearPos() : AnimalModel(kBearPos) {}
MoosePos::MoosePos() : AnimalModel(kMoosePos) {}
RaccoonPos::RaccoonPos() : AnimalModel(kRaccoonPos) {}
TigerPos::TigerPos() : AnimalModel(kTigerPos) {}
Roar_AR_Bool::Roar_AR_Bool() : AnimalModel(kRoarArBool) {}
BearPanda::BearPanda() : AnimalModel(kBearPanda) {}
void AnimSup::describe(ClassInfo<AnimSup>& c) { describeModel(c, kAnimSup); }
void BearPos::describe(ClassInfo<BearPos>& c) { describeModel(c, kBearPos); }
void MoosePos::describe(ClassInfo<MoosePos>& c) { describeModel(c, kMoosePos); }
void RaccoonPos::describe(ClassInfo<RaccoonPos>& c) { describeModel(c, kRaccoonPos); }
void TigerPos::describe(ClassInfo<TigerPos>& c) { describeModel(c, kTigerPos); }
void Roar_AR_Bool::describe(ClassInfo<Roar_AR_Bool>& c) { describeModel(c, kRoarArBool); }
void BearPanda::describe(ClassInfo<BearPanda>& c) { describeModel(c, kBearPanda); }

// The encounter on the same object is looked up once. AttackBool tests the reference because the
// other members leave it unset.
void AnimalModel::start() {
    if (traits_.findsTigerEncounter) tigerAR.reset(object().get<TigerAR>());
}

// Set again each frame, so a move made by something else does not last beyond the next update.
void AnimalModel::update() {
    if (traits_.holdsAtOrigin) object().setWorldPosition({0, 0, 0});
}

void AnimalModel::EffectOn() { setShown(water, true); }

// Clears the flag that the tiger's guarded actions set, so its guarded buttons answer again.
void AnimalModel::AttackBool() {
    if (tigerAR) tigerAR->attack = false;
}

void AnimalModel::AppleDisable() { setShown(apple, false); }

void AnimalModel::Roar() {
    if (roar) roar->Play();
    setShown(roarEffect, true);
    if (traits_.roarMarksMiniGame) engine().prefs().setString(keys::kPandaGame1, keys::kTrue);
}

void AnimalModel::GrassDisenable() { setShown(grass, false); }

void AnimalModel::MeatDisable() { setShown(meat, false); }

}  // namespace zt

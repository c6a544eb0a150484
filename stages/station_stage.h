#pragma once
// A station's stage scene: the sixteen-piece picture puzzle, the four-card viewer, the two
// choices of the AR warning panel, the station music and, on four stations, the open button.
// The seven stations are one behaviour; a member only names its station and which of the
// optional parts its scene wires (its StageTraits).
#include <string_view>
#include <vector>

#include "platform/engine/engine.h"
#include "platform/engine/flowchart.h"
#include "platform/engine/parts.h"
#include "platform/ui/controls.h"

namespace zt {

class ST_PuzzleDisplay;

struct StageTraits {
    const char* music;     // sound name of the station's music
    const char* clearKey;  // the key whose "True" shows the cleared view
    // The cleared picture keeps the field name the scenes were first wired with.
    const char* clearedPictureField;
    bool findsSlidingPuzzle;
    bool hasOpenButton;
    bool hasMusicOps;
    enum Extras { NoExtras, FoodEffect, PieceListsAndFoodEffect } extras;
};

class StationStage : public Behaviour {
public:
    Ref<Flowchart> flowchart;
    Ref<SceneObject> clearedPicture;
    Ref<SceneObject> lc, rc;
    std::vector<Vec3> posList;
    std::vector<Ref<SceneObject>> piceList;
    Ref<SceneObject> effect, carrot;
    Ref<Button> openBtn;
    Ref<AudioSource> openSnd;
    Ref<SceneObject> idleParent, clickParent;
    Ref<SceneObject> card1Go, card2Go, card3Go, card4Go;
    Ref<SceneObject> runArWaring, answerArWaring;

    void start() override;
    void update() override;
    Outcome<> checkContent() const override;

    void PuzzleEND(SceneObject* pices);
    void CardClick(SceneObject* button);
    void CardBack();
    void ARWaring(SceneObject* btn);
    void OnBtnClick();
    void PlayBgm();
    void StopBgm();
    void IronOpen();
    void BtnActivity();

    const StageTraits& traits() const { return traits_; }
    const ST_PuzzleDisplay* slidingPuzzle() const;

protected:
    explicit StationStage(const StageTraits& t) : traits_(t) {}
    template <class T>
    static void describeStage(ClassInfo<T>& c, const StageTraits& t);

private:
    void PuzzleClear();
    void run(const char* block);
    Ref<SceneObject>& cardObject(int i);

    const StageTraits& traits_;
    Ref<ST_PuzzleDisplay> puzzle;
    bool puzzleClear = false;
    bool pices[16] = {};
    bool card[4] = {};
};

template <class T>
void StationStage::describeStage(ClassInfo<T>& c, const StageTraits& t) {
    c.field("flowchart", &StationStage::flowchart);
    c.field(t.clearedPictureField, &StationStage::clearedPicture);
    c.field("lc", &StationStage::lc).field("rc", &StationStage::rc);
    if (t.extras == StageTraits::PieceListsAndFoodEffect)
        c.field("posList", &StationStage::posList).field("piceList", &StationStage::piceList);
    if (t.extras != StageTraits::NoExtras)
        c.field("effect", &StationStage::effect).field("carrot", &StationStage::carrot);
    if (t.hasOpenButton) c.field("openBtn", &StationStage::openBtn).field("openSnd", &StationStage::openSnd);
    c.field("idleParent", &StationStage::idleParent).field("clickParent", &StationStage::clickParent);
    c.field("card1Go", &StationStage::card1Go).field("card2Go", &StationStage::card2Go);
    c.field("card3Go", &StationStage::card3Go).field("card4Go", &StationStage::card4Go);
    c.field("runArWaring", &StationStage::runArWaring).field("answerArWaring", &StationStage::answerArWaring);

    c.op("PuzzleEND", &StationStage::PuzzleEND);
    c.op("CardClick", &StationStage::CardClick);
    c.op("CardBack", &StationStage::CardBack);
    c.op("ARWaring", &StationStage::ARWaring);
    c.op("OnBtnClick", &StationStage::OnBtnClick);
    if (t.hasMusicOps) c.op("PlayBgm", &StationStage::PlayBgm), c.op("StopBgm", &StationStage::StopBgm);
    if (t.hasOpenButton) {
        c.op("IronOpen", &StationStage::IronOpen);
        c.usesBlock("Fast").usesBlock("Half Fast").usesBlock("Half Slow");
    }
    c.usesBlock("Puzzle Clear").usesBlock("Run View").usesBlock("AnimalAnswer");
    for (const char* b : {"Card 1", "Card 2", "Card 3", "Card 4", "Card 1 Back Block", "Card 2 Back Block",
                          "Card 3 Back Block", "Card 4 Back Block"})
        c.usesBlock(b);
}

// The seven stations, in course order.
#define ZT_STAGE_MEMBER(Name)                     \
    class Name final : public StationStage {      \
    public:                                       \
        Name();                                   \
        static void describe(ClassInfo<Name>& c); \
    }

ZT_STAGE_MEMBER(RabbitStage);
ZT_STAGE_MEMBER(PandaStage);
ZT_STAGE_MEMBER(ElephantStage);
ZT_STAGE_MEMBER(TigerStage);
ZT_STAGE_MEMBER(GorillaStage);
ZT_STAGE_MEMBER(GiraffeStage);
ZT_STAGE_MEMBER(AlligatorStage);

#undef ZT_STAGE_MEMBER

}  // namespace zt

#pragma once
// A station's stage scene: the sixteen-piece picture puzzle, the four-card viewer, the two
// choices of the AR warning panel, the station music and, on four stations, the open button.
// The seven stations are one behaviour. What differs is each animal's entry of the content's
// encounters document (its "station" part, stages/encounter_traits.h): the music, the clear key
// and whether the stage looks for a sliding puzzle are read from it when the stage runs; which
// of the optional parts a member's scene wires (its StageShape) is fixed in the build, from the
// table content/tools/make_scenes.py writes from the same entries (stages/station_members.inc).
#include <string_view>
#include <vector>

#include "platform/engine/engine.h"
#include "platform/engine/flowchart.h"
#include "platform/engine/parts.h"
#include "platform/ui/controls.h"
#include "stages/encounter_traits.h"

namespace zt {

class ST_PuzzleDisplay;

struct StageShape {
    // The cleared picture keeps the field name the scenes were first wired with.
    const char* clearedPictureField;
    bool gate;         // the open button, its sound and the three openings
    bool musicButton;  // PlayBgm and StopBgm
    bool treat;        // the effect and the treat
    bool pieceLists;   // the pieces' places and objects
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

    // The member's station part of the encounters document, read when first needed; a missing or
    // broken entry leaves it empty (no music, never cleared) and says why in the log.
    const StationTraits& traits() const;
    const ST_PuzzleDisplay* slidingPuzzle() const;

protected:
    StationStage(const char* member, const StageShape& shape) : member_(member), shape_(shape) {}
    template <class T>
    static void describeStage(ClassInfo<T>& c, const StageShape& t);

private:
    void PuzzleClear();
    void run(const char* block);
    Ref<SceneObject>& cardObject(int i);

    const char* member_;  // the member's class name, its station part's "class"
    const StageShape& shape_;
    TraitsOnce<StationTraits> traits_;
    Ref<ST_PuzzleDisplay> puzzle;
    bool puzzleClear = false;
    bool pices[16] = {};
    bool card[4] = {};
};

template <class T>
void StationStage::describeStage(ClassInfo<T>& c, const StageShape& t) {
    c.field("flowchart", &StationStage::flowchart);
    c.field(t.clearedPictureField, &StationStage::clearedPicture);
    c.field("lc", &StationStage::lc).field("rc", &StationStage::rc);
    if (t.pieceLists) c.field("posList", &StationStage::posList).field("piceList", &StationStage::piceList);
    if (t.treat) c.field("effect", &StationStage::effect).field("carrot", &StationStage::carrot);
    if (t.gate) c.field("openBtn", &StationStage::openBtn).field("openSnd", &StationStage::openSnd);
    c.field("idleParent", &StationStage::idleParent).field("clickParent", &StationStage::clickParent);
    c.field("card1Go", &StationStage::card1Go).field("card2Go", &StationStage::card2Go);
    c.field("card3Go", &StationStage::card3Go).field("card4Go", &StationStage::card4Go);
    c.field("runArWaring", &StationStage::runArWaring).field("answerArWaring", &StationStage::answerArWaring);

    c.op("PuzzleEND", &StationStage::PuzzleEND);
    c.op("CardClick", &StationStage::CardClick);
    c.op("CardBack", &StationStage::CardBack);
    c.op("ARWaring", &StationStage::ARWaring);
    c.op("OnBtnClick", &StationStage::OnBtnClick);
    if (t.musicButton) c.op("PlayBgm", &StationStage::PlayBgm), c.op("StopBgm", &StationStage::StopBgm);
    if (t.gate) {
        c.op("IronOpen", &StationStage::IronOpen);
        c.usesBlock("Fast").usesBlock("Half Fast").usesBlock("Half Slow");
    }
    c.usesBlock("Puzzle Clear").usesBlock("Run View").usesBlock("AnimalAnswer");
    for (const char* b : {"Card 1", "Card 2", "Card 3", "Card 4", "Card 1 Back Block", "Card 2 Back Block",
                          "Card 3 Back Block", "Card 4 Back Block"})
        c.usesBlock(b);
}

// The seven stations, in course order.
#define ZT_STATION(Name, picture, gate, musicButton, treat, pieceLists)                    \
    class Name final : public StationStage {                                               \
    public:                                                                                \
        static constexpr const char* kTypeName = #Name;                                    \
        static constexpr StageShape kShape{picture, gate, musicButton, treat, pieceLists}; \
        Name() : StationStage(kTypeName, kShape) {}                                        \
        static void describe(ClassInfo<Name>& c);                                          \
    };
#include "stages/station_members.inc"
#undef ZT_STATION

// The stage classes with their parts, in course order.
struct StationMember {
    const char* name;
    const StageShape* shape;
};
#define ZT_STATION(Name, ...) StationMember{Name::kTypeName, &Name::kShape},
inline constexpr StationMember kStationMembers[] = {
#include "stages/station_members.inc"
};
#undef ZT_STATION

}  // namespace zt

// What the scene wires into the run, what content may call on it, and what it must provide.
// Content calls every step of Mission Mode as "MissionManager.<step>", the names it has always
// used; a step that belongs to a mission game is handed on to that game's part.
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
#include "platform/engine/field_codecs.h"

namespace zt {
namespace {

// Reads the class that owns a step out of the step's pointer type. The general form stays
// undefined, so a pointer that does not match the specialization below stops the build instead of
// relaying to the wrong part.
template <class F>
struct GameOf;
// Matches non-const void member functions with any parameters. For &MissionCards::CardClick the
// type is void (MissionCards::*)(int), so G is MissionCards and the parameters play no part.
template <class G, class... A>
struct GameOf<void (G::*)(A...)> {
    using type = G;
};

}  // namespace

// The operation table takes members of MissionManager, while these steps belong to other parts, so
// each step gets its own instantiation to stand in for it. The part is looked up at every call,
// and without it the call does nothing.
template <auto Step>
void MissionManager::relay() {
    if (auto* g = game<typename GameOf<decltype(Step)>::type>()) (g->*Step)();
}

// The object is handed on unchecked, so a step has to deal with null itself, as Flip and M8Btn do
// by returning at once.
template <auto Step>
void MissionManager::relayWith(SceneObject* o) {
    if (auto* g = game<typename GameOf<decltype(Step)>::type>()) (g->*Step)(o);
}

// The same for a step that takes a number, such as the pair number CardClick compares with the
// open card's.
template <auto Step>
void MissionManager::relayNumber(int n) {
    if (auto* g = game<typename GameOf<decltype(Step)>::type>()) (g->*Step)(n);
}

// Stops at the first fault, so content with several mistakes reports them one at a time, in the
// order tested here.
Outcome<> MissionManager::checkContent() const {
    struct ListRule {
        const char* field;
        size_t have;
        size_t need;
    };
    const ListRule rules[] = {
        {"clearGameList", clearGameList.size(), 8},     {"resultTextList", resultTextList.size(), 8},
        {"deadMissionList", deadMissionList.size(), 5}, {"hearts", hearts.size(), 3},
        {"targetList", targetList.size(), 8},           {"resultList", resultList.size(), 8},
    };
    // The counts are exact, since needEntries is called without atLeast: seven or nine hearts
    // entries fail as surely as two.
    for (const ListRule& r : rules)
        if (auto c = MissionGame::needEntries(r.field, r.have, r.need); !c) return c;
    // A list of the right length can still be in the wrong order. Index 0 must be mission 1 and
    // index 7 mission 8, so two swapped entries are reported at the first of them.
    for (size_t n = 0; n < clearGameList.size(); ++n) {
        const SceneObject* m = clearGameList[n].get();
        if (MissionNumber(m) != static_cast<int>(n + 1)) {
            return fault("clearGameList: entry " + std::to_string(n) + " must be the object named \"Mission " +
                         std::to_string(n + 1) + "\"");
        }
    }
    // The games' runBlock skips a missing flowchart without a word, so the gap has to be caught
    // here.
    if (!flowchart) return fault("flowchart: not wired");
    if (!game<MissionBanner>()) return fault("MissionBanner: the clear banner must be a part on this object");
    // The games take no move at zero hearts, so a maximum below 1 would leave no count to play
    // with.
    if (maxHp < 1) return fault("maxHp: must be at least 1");
    return {};
}

// The strings are the names content is wired by: a member can be renamed freely in C++, but its
// string has to stay as the content has it.
void MissionManager::describe(ClassInfo<MissionManager>& c) {
    using M = MissionManager;
    c.field("flowchart", &M::flowchart).field("missionList", &M::missionList);
    c.field("clearGameList", &M::clearGameList).field("resultTextList", &M::resultTextList);
    c.field("deadMissionList", &M::deadMissionList).field("hearts", &M::hearts).field("curGame", &M::curGame);
    c.field("targetList", &M::targetList).field("resultList", &M::resultList);
    c.field("score", &M::score).field("pScore", &M::pScore).field("mScore", &M::mScore);
    c.field("scoreText", &M::scoreText).field("totalScoreText", &M::totalScoreText);
    c.field("curHp", &M::curHp).field("maxHp", &M::maxHp);
    c.field("heartEffect", &M::heartEffect).field("brokenImage", &M::brokenImage);
    c.field("qrCam", &M::qrCam).field("qrScanner", &M::qrScanner).field("canvas", &M::canvas);
    c.field("gps", &M::gps).field("toast", &M::toast);
    c.field("result", &M::result).field("leftMission", &M::leftMission).field("end", &M::end);
    c.field("leftMissionText", &M::leftMissionText);
    c.field("targetImage", &M::targetImage).field("resultImage", &M::resultImage);
    c.field("endScoreText", &M::endScoreText).field("endTimeText", &M::endTimeText);
    c.field("endMinute", &M::endMinute).field("endTime", &M::endTime);
    c.field("endRankText", &M::endRankText).field("rank", &M::rank);
    c.field("clockText", &M::clockText).field("rankText", &M::rankText).field("leaveConfirm", &M::leaveConfirm);

    // the run's own
    c.op("RandomSelect", &M::RandomSelect);
    c.op("RandomMission", &M::RandomMission);
    c.op("MissionPlay", &M::MissionPlay);
    c.op("OnDamage", &M::OnDamage);
    c.op("Reborn", &M::Reborn);
    c.op("Result", &M::Result);
    c.op("Clear", &M::Clear);
    c.op("QRCodeScan", &M::QRCodeScan);
    c.op("Recovery", &M::Recovery);
    c.op("QRCodeScanOff", &M::QRCodeScanOff);
    c.op("ShowToast", &M::ShowToast);
    c.op("LoadModeScene", &M::LoadModeScene);
    c.op("LoadTitleScene", &M::LoadTitleScene);
    c.op("Leave", &M::Leave);
    c.op("StayInMission", &M::StayInMission);
    c.op("Back", &M::Back);
    // Mission 6 has no relay: its clear step is a member of the run itself.
    c.op("M6Clear", &M::M6Clear);
    // the quiz's and the games'
    c.op("MissionQuiz", &M::relayWith<&QuizPanel::MissionQuiz>);
    // Flip has to run before CardClick for the same tap. It leaves the turned card's index and
    // whether the tap was refused, and CardClick reads and resets both.
    c.op("Flip", &M::relayWith<&MissionCards::Flip>);
    c.op("CardClick", &M::relayNumber<&MissionCards::CardClick>);
    c.op("Bomb", &M::relay<&MissionCards::Bomb>);
    c.op("FindX", &M::relayWith<&MissionSpots::FindX>);
    c.op("Answer", &M::relay<&MissionAnswers::Answer>);
    c.op("Mission32Play", &M::relay<&MissionAnswers::Mission32Play>);
    c.op("AnswerClick", &M::relayWith<&MissionAnswers::AnswerClick>);
    c.op("Mission32ReStart", &M::relay<&MissionAnswers::Mission32ReStart>);
    c.op("Mission4", &M::relay<&MissionFalling::Mission4>);
    c.op("M4Clear", &M::relay<&MissionFalling::M4Clear>);
    c.op("Mission5Start", &M::relay<&MissionStopAndGo::Mission5Start>);
    c.op("M5QRCodeScane", &M::relay<&MissionStopAndGo::M5QRCodeScane>);
    c.op("M5Clear", &M::relay<&MissionStopAndGo::M5Clear>);
    c.op("Mission7", &M::relayWith<&MissionAnimals::Mission7>);
    c.op("M71Clear", &M::relay<&MissionAnimals::M71Clear>);
    c.op("PlayAnimalSound", &M::relay<&MissionAnimals::PlayAnimalSound>);
    c.op("M72", &M::relayWith<&MissionAnimals::M72>);
    c.op("M8Btn", &M::relayWith<&MissionNumberEntry::M8Btn>);
    c.op("M8AnswerCheck", &M::relay<&MissionNumberEntry::M8AnswerCheck>);

    // Only the guide blocks are declared here; blocks a game runs itself, such as "1Btn", are
    // declared in that game's describe.
    for (const char* b : {"guide1 Start", "guide2 Start", "guide3 Start", "guide4 Start", "guide5 Start",
                          "guide6 Start", "guide7 Start", "guide8 Start"})
        c.usesBlock(b);
}

}  // namespace zt

#pragma once
// Mission Mode's run: the pool of missions still to draw, the current mission, hearts, score,
// rank and play-time clock, the result and end panels and the scanner view.
// The run is kept in the preference store so that a restart, or the system ending the game
// without warning, resumes it.
//
// Each mission's game is a part of its own on the same scene object (mission_cards.h …
// mission_number.h; mission 6's car is CarController), the quiz after each mission is the
// part QuizPanel and the clear banner the part MissionBanner. Content keeps calling every step
// as "MissionManager.<step>": the run's operation table hands a game's steps on to the game's part.
#include <string>
#include <vector>

#include "platform/engine/engine.h"
#include "platform/engine/flowchart.h"
#include "platform/engine/parts.h"
#include "platform/ui/controls.h"

namespace zt {

class MissionManager : public Behaviour {
public:
    static Ref<MissionManager> instance;
    static MissionManager* Ins();

    Ref<Flowchart> flowchart;
    std::vector<Ref<SceneObject>> missionList;
    std::vector<Ref<SceneObject>> clearGameList;
    std::vector<Ref<SceneObject>> resultTextList;
    std::vector<Ref<SceneObject>> deadMissionList;
    std::vector<Ref<SceneObject>> hearts;
    Ref<SceneObject> curGame;
    std::vector<std::string> targetList;
    std::vector<std::string> resultList;
    int score = 0;
    int pScore = 0;
    int mScore = 0;
    Ref<Text> scoreText;
    Ref<Text> totalScoreText;
    int curHp = 0;
    int maxHp = 0;
    Ref<SceneObject> heartEffect;
    Ref<SceneObject> brokenImage;
    Ref<SceneObject> qrCam;
    Ref<SceneObject> qrScanner;
    Ref<SceneObject> canvas;
    Ref<SceneObject> gps;
    Ref<SceneObject> toast;
    Ref<SceneObject> result;
    Ref<SceneObject> leftMission;
    Ref<SceneObject> end;
    Ref<Text> leftMissionText;
    Ref<Image> targetImage;
    Ref<Image> resultImage;
    Ref<Text> endScoreText;
    Ref<Text> endTimeText;
    float endMinute = 0;
    float endTime = 0;
    Ref<Text> endRankText;
    std::string rank;
    // Shown during the run, beside the score: the play-time clock and the rank letter.
    Ref<Text> clockText;
    Ref<Text> rankText;
    // Asks before a mission in play is left ("나가기" or the phone's back).
    Ref<SceneObject> leaveConfirm;

    // ---- the run's operations
    void RandomSelect();
    void RandomMission();
    void MissionPlay();
    void OnDamage();
    void Reborn();
    void Result();
    void Clear();
    void QRCodeScan();
    void Recovery();
    void QRCodeScanOff();
    void ShowToast();
    void LoadModeScene();
    // The end panel's "처음으로": saves and goes back to the title.
    void LoadTitleScene();
    // "나가기": leaves at once, or asks first while a mission is in play.
    void Leave();
    // The question's "계속하기".
    void StayInMission();
    // The phone's back gesture: closes the scanner or the question, else as "나가기".
    void Back();
    void M6Clear();
    // A code the scanner read while Mission Mode is on (the dispatcher hands every one here);
    // `stationCode`: the code is one of the station course's, which the toast then says.
    void Scanned(const std::string& payload, bool stationCode = false);

    // A mission is being played: from its code at the spot to "다음" on its result panel.
    bool playing() const { return guide; }
    // The play-time clock runs (from the first draw to the end of the run).
    bool clockRunning() const { return timer; }
    // The current mission (1 ... 8), 0 for none.
    int current() const { return MissionNumber(curGame.get()); }

    // The rank letter of a score (there is no "D").
    static const char* RankOf(int score);
    // Which mission (1 ... 8) an object's name denotes, 0 for none.
    static int MissionNumber(const SceneObject* mission);

    // ---- for the mission games
    // The clear banner's members, in the order of the table in mission_banner.cpp.
    enum class Banner { Cards, Spots, Names, Answers, Falling, StopAndGo, Car, Animal, Boxes, Number };
    // Raises the banner (the part MissionBanner on this object) with its sounds and closes it
    // when it has stood its time, which is returned: a half that goes on (mission 3's names,
    // mission 7's animal) takes its next step then. While a banner stands no second one is
    // raised: that returns a negative time.
    float ShowBanner(Banner b);
    // The current mission's game is won: a reload comes back to its quiz, not to its walk.
    void GameWon();
    // Shows the scanner view over everything (the codes of the mission's spot, of mission 5's
    // lines and of the recovery).
    void OpenScanner();
    // A game's part on this object, or null.
    template <class G>
    G* game() const {
        return object().get<G>();
    }

    // Engine hooks.
    void awake() override;
    void start() override;
    void update() override;
    void onApplicationQuit() override;
    void onDisable() override;
    Outcome<> checkContent() const override;
    static void describe(ClassInfo<MissionManager>& c);

private:
    void LoadGame();
    void SaveGame();
    void SaveProgress();
    void SaveClock();
    void ShowHearts();
    void ResumeAtQuiz(int n);
    void OnDie();
    void Score();
    void ShowHeartLoss(int heart);
    Sequence Toast();
    void showToast(const std::string& text);

    // The steps content calls on the run but a game carries out (see describe).
    template <auto Step>
    void relay();
    template <auto Step>
    void relayWith(SceneObject* o);
    template <auto Step>
    void relayNumber(int n);

    bool guide = false;
    bool timer = false;
    bool resultReached_ = false;  // the current mission's quiz was answered right
    std::string toastText_;       // the notice's own text, from the scene
    std::string scratch_;         // the per-frame texts are composed here, without allocating
};

}  // namespace zt

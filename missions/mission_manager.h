#pragma once
// Mission Mode's run: the pool of missions still to draw, the current mission, hearts, score,
// rank and play-time clock, the quiz after each mission, the result and end panels, the scanner
// view, and the games of the eight missions (one source file per mission or pair of missions).
// The run is kept in the preference store so that a restart, or the system ending the game
// without warning, resumes it.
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

    // ---- the run
    Ref<Flowchart> flowchart;
    std::vector<Ref<SceneObject>> missionList;
    std::vector<Ref<SceneObject>> clearGameList;
    std::vector<Ref<SceneObject>> quizList;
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

private:
    bool guide = false;

public:
    Ref<SceneObject> result;
    Ref<SceneObject> leftMission;
    Ref<SceneObject> end;
    Ref<SceneObject> clear;
    Ref<SceneObject> clearEffect;
    Ref<SceneObject> clearText;
    Ref<Text> leftMissionText;
    Ref<Image> targetImage;
    Ref<Image> resultImage;

    // ---- mission 1: card pairs and the bomb
    std::vector<Ref<SceneObject>> positions;
    std::vector<Ref<SceneObject>> buttons;
    std::vector<Ref<SceneObject>> inCard;
    Ref<SceneObject> bombEffect;
    Ref<SceneObject> m1TouchX;
    int curCardNum = 0;
    int flipSocre = 0;
    bool isOpen = false;

    // ---- mission 2: spot finding
    std::vector<Ref<Button>> mission2ButtonList;
    std::vector<Ref<SceneObject>> m2ImageList;

private:
    int answerScore = 0;

public:
    // ---- mission 3: typed plant names, then the timed answers
    std::vector<Ref<InputField>> inputFieldList;
    std::vector<Ref<SceneObject>> oList;
    std::vector<Ref<SceneObject>> xList;
    std::vector<Ref<Button>> m3ButtonList;
    Ref<SceneObject> mission31;
    Ref<SceneObject> guide32;
    std::vector<Ref<SceneObject>> qImageList;
    std::vector<Ref<SceneObject>> posList;
    std::vector<Ref<SceneObject>> buttonList;
    std::vector<Ref<SceneObject>> buttonTextList;
    Ref<SceneObject> question;
    Ref<SceneObject> textParent;
    Ref<SceneObject> bombEffect2;
    Ref<SceneObject> m32failed;
    float bombTime = 0;
    float maxBombTime = 0;
    Ref<Image> bar;

private:
    int mission3Score = 0;

public:
    bool answer1 = false, answer2 = false, answer3 = false, answer4 = false, answer5 = false, answer6 = false;
    bool mission32Start = false;

    // ---- mission 4: falling buttons and stones
    std::vector<Ref<SceneObject>> m4BtnList;
    float fallSpeed = 0;

private:
    bool mission4Start = false;
    bool btn1 = false, btn2 = false, btn3 = false, btn4 = false, btn5 = false;
    bool click = false;

public:
    // ---- mission 5: stop and go
    Ref<Animator> m5Anim;
    Ref<SceneObject> freezeImage;
    Ref<SceneObject> m5qrCam;
    Ref<SceneObject> waringText, stopText, moveText;
    Ref<SceneObject> indexText, missionText;
    Ref<SceneObject> failImage;
    Ref<SceneObject> retrunText;
    Ref<AudioSource> stopEffect;
    float m5Time = 0;
    float m5MaxTime = 0;
    float deadRange = 0;

private:
    float x = 0, y = 0, z = 0;
    float fx = 0, fy = 0, fz = 0;

public:
    bool mission5Start = false;
    bool freeze = false;
    bool soundPlay = false;
    bool m5guide = false;
    bool m5qr = false;

    // ---- mission 7: the animal, then the arrow boxes; mission 8's field
    std::vector<Ref<SceneObject>> m7FailList;
    std::vector<Ref<SceneObject>> animalList;
    std::vector<Ref<SceneObject>> box1, box2, box3, box4, box5, box6;
    Ref<SceneObject> mission71, mission72;
    Ref<SceneObject> m7TouchX;
    Ref<SceneObject> errorText;
    Ref<AudioSource> iron;

private:
    bool m7answer1 = false, m7answer2 = false, m7answer3 = false, m7answer4 = false, m7answer5 = false,
         m7answer6 = false;
    int boxCount = 0;

public:
    Ref<InputField> m8InputField;

    // ---- the quiz, the clock and the end panel
    Ref<SceneObject> touchX;
    Ref<SceneObject> coundDonwBG;
    Ref<Text> curTimeText;
    float xTime = 0;

private:
    bool countDown = false;

public:
    Ref<Text> endScoreText;
    Ref<Text> endTimeText;
    float endMinute = 0;
    float endTime = 0;
    Ref<Text> endRankText;
    std::string rank;

private:
    bool timer = false;

public:
    // ---- mission 8's buttons
    std::vector<Ref<SceneObject>> m8buttonList;

    // ---- operations: the run
    void RandomSelect();
    void RandomMission();
    void MissionPlay();
    void OnDamage();
    void Reborn();
    void MissionQuiz(SceneObject* button);
    void Result();
    void Clear();
    void QRCodeScan();
    void Recovery();
    void QRCodeScanOff();
    void ShowToast();
    void LoadModeScene();

    // ---- operations: the missions
    void Flip(SceneObject* card);
    void CardClick(int num);
    void Bomb();
    void FindX(SceneObject* button);
    void Answer();
    void Mission32Play();
    void AnswerClick(SceneObject* button);
    void Mission32ReStart();
    void Mission4();
    void M4Clear();
    void Mission5Start();
    void M5QRCodeScane();
    void M5Clear();
    void M6Clear();
    void Mission7(SceneObject* button);
    void M71Clear();
    void M72(SceneObject* button);
    void M8Btn(SceneObject* button);
    void M8AnswerCheck();

    // The rank letter of a score (there is no "D").
    static const char* RankOf(int score);
    // Which mission (1 ... 8) an object's name denotes, 0 for none.
    static int MissionNumber(const SceneObject* mission);

    // Engine hooks.
    void awake() override;
    void start() override;
    void update() override;
    void onApplicationQuit() override;
    void onDisable() override;
    bool checkContent(std::string& err) const override;
    static void describe(ClassInfo<MissionManager>& c);

    // Read-only views of the private state, for the tests.
    struct State {
        bool guide, countDown, timer, mission4Start, click;
        int answerScore, mission3Score, boxCount;
    };
    State state() const {
        return {guide, countDown, timer, mission4Start, click, answerScore, mission3Score, boxCount};
    }

    // The clear banner's members, in the order of the table in mission_banner.cpp.
    enum class Banner { Cards, Spots, Names, Answers, Falling, StopAndGo, Car, Animal, Boxes, Number };

private:
    // the run
    void LoadGame();
    void SaveGame();
    void SaveProgress();
    void OnDie();
    void Score();
    void ShowHeartLoss(int heart);
    Sequence CountDown();
    Sequence Toast();
    void Mission1();

    // the clear banner (mission_banner.cpp)
    void ShowBanner(Banner b);
    void CloseBanner(Banner b);
    template <Banner B>
    void NextStep() {
        CloseBanner(B);
    }
    void Mission32();
    void Mission72();

    // mission 1
    Sequence M1TouchX();
    template <int Face>
    void ShowFace() {
        if (Face < static_cast<int>(inCard.size()) && inCard[Face]) inCard[Face]->setActive(true);
    }
    void Failed();
    void CardActive();
    void CardMissionClear();
    // mission 2
    void Missio2Clear();
    // mission 3
    void Missio31Clear();
    void BombTimer();
    void DrawQuestion();
    Sequence ButtonEnable();
    // mission 4
    void FallStep();
    void M4Touch();
    Sequence M4ToouchX();
    // mission 5
    void Mission5();
    Sequence M5SoundPlay();
    Sequence Freeze();
    void ActiveFreeze();
    void ReturnStart();
    // mission 7
    Sequence FailBtn(int entry);
    void IronPlay();
    Sequence m7TouchOff();
    void BoxClear();
    void M72Clear();
    void M8Clear();

    bool secondHalfRunning_ = false;  // mission 3's timed answers dealt and not yet all right
    bool fallingRunning_ = false;     // mission 4 started and not yet cleared
    std::string scratch_;             // the per-frame texts are composed here, without allocating
};

}  // namespace zt

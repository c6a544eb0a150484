// The run around the missions: loading and saving, the draw, hearts, the result, the
// missions-left and end panels, the scanner view, the codes scanned and the per-frame texts.
#include <algorithm>

#include "location/mission_mode_gps.h"
#include "missions/mission_answers.h"
#include "missions/mission_cards.h"
#include "missions/mission_codes.h"
#include "missions/mission_falling.h"
#include "missions/mission_manager.h"
#include "missions/mission_quiz.h"
#include "missions/mission_stop_and_go.h"
#include "platform/engine/singleton.h"
#include "platform/services/prefs.h"
#include "platform/ui/effect.h"
#include "platform/util/format.h"
#include "shell/load_manager.h"
#include "shell/pref_keys.h"
#include "shell/qr_decode_test.h"
#include "shell/scene_names.h"
#include "shell/sound_manager.h"

namespace zt {
namespace {

constexpr int kMissions = 8;
// The notice for any code but the recovery one while no hearts are left.
constexpr const char* kRecoveryWanted = "하트를 모두 잃었어요. 안내소 직원이 보여 주는 회복 QR 코드를 찍어 주세요.";
constexpr const char* kStationCodeHere = "동물 탐험 코스의 QR 코드예요. 미션 장소의 QR 코드를 찍어 주세요.";

}  // namespace

Ref<MissionManager> MissionManager::instance;

MissionManager* MissionManager::Ins() { return findSingleton(instance, "MissionManager Not Found"); }

const char* MissionManager::RankOf(int s) {
    if (s > 2000) return "S";
    if (s > 1800) return "A";
    if (s > 1500) return "B";
    if (s > 1000) return "C";
    if (s <= 500) return "F";
    return "E";
}

int MissionManager::MissionNumber(const SceneObject* mission) {
    if (!mission) return 0;
    for (int n = 0; n < kMissions; ++n)
        if (mission->name() == keys::kMissionDrawn[n]) return n + 1;
    return 0;
}

// ---------------------------------------------------------------- loading and saving

void MissionManager::awake() {
    scratch_.reserve(64);
    if (Text* t = toast ? toast->getInChildren<Text>(true) : nullptr) toastText_ = t->text;
    LoadGame();
}

void MissionManager::LoadGame() {
    PrefStore& p = engine().prefs();
    score = p.getInt(keys::kScore);
    endMinute = p.getFloat(keys::kEndMinute);
    endTime = p.getFloat(keys::kEndTime);
    // A run saved before hearts were kept has none lost.
    curHp = std::clamp(maxHp - p.getInt(keys::kHeartsLost), 0, maxHp);
    for (int n = 0; n < kMissions && n < static_cast<int>(clearGameList.size()); ++n) {
        if (p.getInt(keys::kMissionDrawn[n]) != 1) continue;
        SceneObject* drawn = clearGameList[n].get();
        missionList.erase(std::remove_if(missionList.begin(), missionList.end(),
                                         [drawn](const Ref<SceneObject>& m) { return m.get() == drawn; }),
                          missionList.end());
    }
    if (p.getInt(keys::kMissionModeClear) == 1) setShown(end, true);
}

// The score and the play time, stored together under the keys the loader reads. Called
// whenever the score changes and at each draw as well as on quit and on leaving: a phone's
// system usually ends a game without a quit call, and nothing may be lost then.
void MissionManager::SaveProgress() {
    PrefStore& p = engine().prefs();
    p.setInt(keys::kScore, score);
    p.setInt(keys::kHeartsLost, maxHp - curHp);
    SaveClock();
}

// Also each time the clock on screen turns a second: a reload (which ends a page without a quit
// call) then never shows a time earlier than the one it was showing.
void MissionManager::SaveClock() {
    PrefStore& p = engine().prefs();
    p.setFloat(keys::kEndMinute, endMinute);
    p.setFloat(keys::kEndTime, endTime);
}

void MissionManager::SaveGame() {
    if (int n = current()) engine().prefs().setInt(keys::kMissionDrawn[n - 1], 1);
}

void MissionManager::onApplicationQuit() { SaveProgress(); }

void MissionManager::onDisable() {
    // Leaving the scene by any road keeps the run as it stands.
    SaveProgress();
}

void MissionManager::LoadModeScene() {
    SaveProgress();
    engine().loadScene(scenes::kModeSelect);
}

void MissionManager::LoadTitleScene() {
    SaveProgress();
    engine().loadScene(scenes::kTitleIndex);
}

void MissionManager::Leave() {
    // Walking, on the result or at the end nothing is lost by leaving; a game or quiz in play
    // would have to be walked to and scanned again.
    if (guide && !resultReached_ && leaveConfirm) {
        setShown(leaveConfirm, true);
        return;
    }
    LoadModeScene();
}

void MissionManager::StayInMission() { setShown(leaveConfirm, false); }

void MissionManager::Back() {
    if (qrScanner && qrScanner->activeSelf()) {
        QRCodeScanOff();
        return;
    }
    if (leaveConfirm && leaveConfirm->activeSelf()) {
        StayInMission();
        return;
    }
    Leave();
}

// ---------------------------------------------------------------- the draw

void MissionManager::start() {
    if (auto* s = SoundManager::Ins()) s->Stop("Title Bgm");
    // The hearts are the run's, as kept (LoadGame): a reload or a new visit heals nothing.
    if (engine().prefs().getInt(keys::kMissionModeClear) != 0) return;
    ShowHearts();
    timer = true;
    RandomSelect();
}

void MissionManager::RandomSelect() {
    PrefStore& p = engine().prefs();
    Ref<SceneObject> next;
    for (int n = 0; n < kMissions && !next; ++n)
        if (p.getInt(keys::kMissionStarted[n]) == 1 && n < static_cast<int>(clearGameList.size()))
            next = clearGameList[n];
    if (!next) {
        if (missionList.empty()) {
            engine().log("RandomSelect: no mission left to draw and none in progress");
            return;
        }
        int i = engine().random().range(0, static_cast<int>(missionList.size()));
        next = missionList[i];
        missionList.erase(missionList.begin() + i);
    }
    curGame = next;
    RandomMission();
}

void MissionManager::RandomMission() {
    if (auto* lm = LoadManager::Ins()) lm->gpsOn = true;
    SaveGame();
    SaveProgress();
    setShown(leftMission, false);
    // The guidance is shown again for every mission drawn, however the last one left it.
    setShown(gps, true);
    resultReached_ = false;
    int n = current();
    if (n == 0) return;
    engine().prefs().setInt(keys::kMissionStarted[n - 1], 1);
    if (auto* g = MissionModeGPS::Ins()) {
        const TargetGPS& t = g->missionGPS(n);
        g->targetLat = t.targetLat;
        g->targetLon = t.targetLon;
    }
    if (targetImage && n <= static_cast<int>(targetList.size())) targetImage->sprite = targetList[n - 1];
    if (resultImage && n <= static_cast<int>(resultList.size())) resultImage->sprite = resultList[n - 1];
    if (n <= static_cast<int>(resultTextList.size())) setShown(resultTextList[n - 1], true);
    if (n == 1)
        if (auto* cards = game<MissionCards>()) cards->Deal();
    if (engine().prefs().getInt(keys::kMissionWon[n - 1]) == 1) ResumeAtQuiz(n);
}

void MissionManager::GameWon() {
    if (int n = current()) engine().prefs().setInt(keys::kMissionWon[n - 1], 1);
    SaveProgress();
}

// A game won before a reload stays won: its quiz comes up at once, with no walk or scan.
void MissionManager::ResumeAtQuiz(int n) {
    guide = true;
    setShown(gps, false);
    setShown(curGame, false);
    if (auto* q = game<QuizPanel>()) q->Open(n - 1);
}

void MissionManager::MissionPlay() {
    guide = true;
    // The guidance is put away while the game is on and until the next mission is drawn: its
    // scan button under the result or the "left missions" panel would start this game again.
    setShown(gps, false);
    setShown(curGame, true);
    int n = current();
    if (n == 0) return;
    static const char* const kIntro[kMissions] = {"guide1 Start", "guide2 Start", "guide3 Start", "guide4 Start",
                                                  "guide5 Start", "guide6 Start", "guide7 Start", "guide8 Start"};
    if (flowchart) flowchart->ExecuteBlock(kIntro[n - 1]);
}

// ---------------------------------------------------------------- every frame

void MissionManager::update() { Score(); }

void MissionManager::Score() {
    auto put = [this](const Ref<Text>& t) {
        if (t) fmt::assignIfChanged(t->text, scratch_);
    };
    scratch_.clear();
    fmt::appendInt(scratch_, score);
    put(scoreText);
    put(endScoreText);
    scratch_.assign("총점 : ");
    fmt::appendInt(scratch_, score);
    put(totalScoreText);

    const char* letter = RankOf(score);
    if (rank != letter) rank.assign(1, letter[0]);  // every rank is one letter
    for (const Ref<Text>& t : {endRankText, rankText})
        if (t && t->text != rank) t->text.assign(rank);

    scratch_.assign("남은 미션은 ");
    fmt::appendInt(scratch_, static_cast<long long>(missionList.size()));
    scratch_.append("개입니다.");
    put(leftMissionText);

    if (timer) {
        endTime += engine().deltaTime();
        if (endTime < 0) endTime = 0;
        if (endTime >= 60) {
            endMinute += 1;
            endTime = 0;
        }
    }
    scratch_.clear();
    fmt::appendWhole(scratch_, endMinute, 1);
    scratch_.append(" : ");
    fmt::appendWhole(scratch_, endTime, 2);
    const bool turned = endTimeText && endTimeText->text != scratch_;
    put(endTimeText);
    put(clockText);
    if (turned && timer) SaveClock();
}

// ---------------------------------------------------------------- hearts

void MissionManager::OnDamage() {
    curHp = std::max(curHp - 1, 0);
    score += mScore;
    SaveProgress();
    if (curHp == 2) ShowHeartLoss(0);
    if (curHp == 1) ShowHeartLoss(1);
    if (curHp == 0) {
        ShowHeartLoss(2);
        setShown(brokenImage, true);
        callLater(&MissionManager::OnDie, 1.0f);
    }
}

// The heart breaks where it stood (the effect passes by itself) and its place shows empty.
void MissionManager::ShowHeartLoss(int heart) {
    if (heart >= static_cast<int>(hearts.size()) || !hearts[heart]) return;
    hearts[heart]->setActive(false);
    if (heartEffect) heartEffect->setWorldPosition(hearts[heart]->worldPosition());
    replayEffect(heartEffect);
}

// The hearts on screen as the run has them: heart 0 is the first to go.
void MissionManager::ShowHearts() {
    const int lost = maxHp - curHp;
    for (int i = 0; i < static_cast<int>(hearts.size()); ++i) setShown(hearts[i], i >= lost);
    setShown(brokenImage, curHp == 0);
    if (curHp == 0) OnDie();  // the penalty is still to do
}

void MissionManager::OnDie() {
    int i = engine().random().range(0, static_cast<int>(deadMissionList.size()));
    if (i >= 0 && i < 5 && i < static_cast<int>(deadMissionList.size())) setShown(deadMissionList[i], true);
}

void MissionManager::Reborn() {
    setShown(brokenImage, false);
    for (auto& d : deadMissionList) setShown(d, false);
    curHp = maxHp;
    SaveProgress();
    for (auto& h : hearts) setShown(h, true);
    // Only a game that is actually under way starts again: reviving while the typed names of
    // mission 3 or the walk to mission 4 are on must not set off a bomb timer or stones.
    int n = current();
    if (n == 3)
        if (auto* g = game<MissionAnswers>()) g->Revived();
    if (n == 4)
        if (auto* g = game<MissionFalling>()) g->Revived();
}

// ---------------------------------------------------------------- result and close

void MissionManager::Result() {
    // A mission is finished, and its points counted, once: a second right answer, or the result
    // panel shown again after leaving or a kill, adds nothing.
    if (resultReached_) {
        engine().log("Result: this mission's result was reached already");
        return;
    }
    resultReached_ = true;
    score += pScore;
    PrefStore& p = engine().prefs();
    if (int n = current()) {
        p.setInt(keys::kMissionStarted[n - 1], 0);
        p.setInt(keys::kMissionWon[n - 1], 0);
    }
    if (missionList.empty()) p.setInt(keys::kMissionModeClear, 1);
    SaveProgress();
    setShown(curGame, false);
    if (auto* q = game<QuizPanel>()) q->Close();
    setShown(result, true);
}

void MissionManager::Clear() {
    guide = false;
    PrefStore& p = engine().prefs();
    for (int n = 0; n < kMissions; ++n) {
        p.setInt(keys::kMissionStarted[n], 0);
        p.setInt(keys::kMissionWon[n], 0);
    }
    for (auto& t : resultTextList) setShown(t, false);
    setShown(result, false);
    if (!missionList.empty()) {
        setShown(leftMission, true);
        return;
    }
    p.setInt(keys::kMissionModeClear, 1);
    timer = false;
    SaveProgress();
    setShown(end, true);
}

// ---------------------------------------------------------------- the scanner view

void MissionManager::OpenScanner() {
    setShown(canvas, false);
    setShown(qrCam, true);
    setShown(qrScanner, true);
    // A view opened again after an accepted code scans afresh: the scan line, no "다시 찍기".
    if (auto* d = qrScanner ? qrScanner->get<QRDecodeTest>() : nullptr) d->Reset();
}

void MissionManager::QRCodeScan() {
    if (auto* lm = LoadManager::Ins()) lm->gpsOn = false;
    OpenScanner();
}

void MissionManager::Recovery() { OpenScanner(); }

void MissionManager::QRCodeScanOff() {
    if (auto* lm = LoadManager::Ins()) lm->gpsOn = true;
    setShown(canvas, true);
    setShown(qrCam, false);
    setShown(qrScanner, false);
    setShown(gps, !guide && !resultReached_);
    if (auto* g = game<MissionStopAndGo>()) g->m5qr = false;
}

void MissionManager::ShowToast() { showToast(toastText_); }

void MissionManager::showToast(const std::string& text) {
    if (Text* t = toast ? toast->getInChildren<Text>(true) : nullptr) t->text = text;
    startSequence(Toast());
}

Sequence MissionManager::Toast() {
    setShown(toast, true);
    co_await wait(1.5);
    setShown(toast, false);
}

void MissionManager::Scanned(const std::string& payload, bool stationCode) {
    // Not this spot's code: the toast says so, and says which game a station's code belongs to.
    auto wrongCode = [&] { stationCode ? showToast(kStationCodeHere) : ShowToast(); };
    auto closeView = [this] {
        setShown(qrCam, false);
        setShown(qrScanner, false);
        setShown(canvas, true);
    };
    if (curHp == 0) {
        if (payload == mission_codes::kRecovery) {
            closeView();
            Reborn();
        } else {
            showToast(kRecoveryWanted);
        }
        return;
    }
    int n = current();
    if (n == 5) {
        auto* m5 = game<MissionStopAndGo>();
        if (!m5) return;
        if (m5->cleared()) {  // the start line's code must not start the cleared game again
            wrongCode();
            return;
        }
        // Mission 5 has three codes, taken in order: its spot, the start line, the finish.
        int step = !m5->m5guide ? 0 : !m5->mission5Start ? 1 : 2;
        if (payload != mission_codes::kMission5Steps[step]) {
            wrongCode();
            return;
        }
        if (step == 0) m5->m5guide = true;
        closeView();
        if (step < 2) m5->m5qr = false;
        if (step == 0) MissionPlay();
        if (step == 1) m5->Mission5Start();
        if (step == 2) m5->M5Clear();
        return;
    }
    // A mission's code starts nothing while it is played, nor once finished until the next
    // mission is drawn.
    if (n == 0 || guide || resultReached_ || payload != mission_codes::kMission[n - 1]) {
        wrongCode();
        return;
    }
    closeView();
    MissionPlay();
}

}  // namespace zt

// What a visitor sees of the run is what the run has, and a reload, a kill or leaving and coming
// back neither heals, nor throws a won game away, nor turns the clock back.
#include <cmath>
#include <functional>

#include "missions/mission_banner.h"
#include "platform/engine/parts.h"
#include "platform/ui/effect.h"
#include "shell/scene_names.h"
#include "tests/missions/mission_fixture.h"

namespace zt::test {
namespace {

class SavedRun : public MissionFixture {
protected:
    static constexpr const char* kHearts[3] = {"Canvas/TopBar/Heart1", "Canvas/TopBar/Heart2", "Canvas/TopBar/Heart3"};

    // Hearts drawn on screen: the heart pictures shown, and a heart effect still standing counts
    // as one too (it looks like a heart).
    int heartsOnScreen() {
        int n = 0;
        for (const char* h : kHearts) n += shown(h);
        return n + shown("Canvas/TopBar/HeartEffect");
    }
    int penaltiesUp() {
        int up = 0;
        for (auto& d : mm()->deadMissionList) up += d->activeInHierarchy();
        return up;
    }
    // Ways of ending the visit and coming back.
    enum class Road { Kill, Quit, LeaveAndBack };
    void comeBack(Road r) {
        if (r == Road::LeaveAndBack) {
            mm()->LoadModeScene();
            w.frames(1);
            ASSERT_EQ(w.engine->activeScene(), scenes::kModeSelect);
            w.engine->loadScene(scenes::kMissionMode);
            w.engine->flushPendingLoad();
            w.frames(1);
            return;
        }
        boot(r == Road::Quit);
    }
    std::string textOf(const std::string& path) { return at(path)->get<Text>()->text; }
    void setShownAt(const std::string& path) { at(path)->setActive(true); }
    // Mission 6's car meets the bomb.
    void game6Crash() {
        auto* car = at("Canvas/Mission 6/Maze/Car")->get<CarController>();
        car->onTriggerEnter2D(*at("Canvas/Mission 6/Maze/Bomb")->get<Collider2D>());
        w.frames(1);
    }
    // Mission 2 won: its four places found, the banner up.
    void winMission2() {
        for (const char* s : {"Spot1/Answer1", "Spot3/Answer2", "Spot5/Answer3", "Spot7/Answer5"})
            press(std::string("Canvas/Mission 2/Spots/") + s);
    }
};

TEST_F(SavedRun, TheHeartsOnScreenAreAlwaysTheHeartsLeft) {
    // Every frame of three damages, the penalty and the recovery.
    auto everyFrame = [&](int frames) {
        for (int f = 0; f < frames; ++f) {
            w.frames(1);
            // The breaking heart is gone within its moment, and never shows once it has passed.
            if (!shown("Canvas/TopBar/HeartEffect")) {
                ASSERT_EQ(heartsOnScreen(), mm()->curHp) << "frame " << f;
            }
        }
    };
    for (int i = 0; i < 3; ++i) {
        mm()->OnDamage();
        EXPECT_TRUE(shown("Canvas/TopBar/HeartEffect"));
        everyFrame(30);
        EXPECT_FALSE(shown("Canvas/TopBar/HeartEffect")) << "damage " << i;
        for (int k = 0; k < 3; ++k) EXPECT_TRUE(shown("Canvas/TopBar/Slots/Slot" + std::to_string(k + 1)));
    }
    EXPECT_EQ(heartsOnScreen(), 0);
    EXPECT_TRUE(shown("Canvas/TopBar/BrokenImage"));
    mm()->Reborn();
    everyFrame(30);
    EXPECT_EQ(heartsOnScreen(), 3);
    EXPECT_FALSE(shown("Canvas/TopBar/BrokenImage"));
}

TEST_F(SavedRun, ALostHeartStaysLostByEveryRoadBack) {
    for (Road r : {Road::Kill, Road::Quit, Road::LeaveAndBack}) {
        SCOPED_TRACE(static_cast<int>(r));
        w.prefs.deleteAll();
        boot();
        mm()->OnDamage();
        seconds(1);
        comeBack(r);
        EXPECT_EQ(mm()->curHp, 2);
        EXPECT_EQ(heartsOnScreen(), 2);
        EXPECT_FALSE(shown(kHearts[0]));
        EXPECT_EQ(penaltiesUp(), 0);
        // The last two, then back again: no hearts, the broken heart and a penalty at once.
        mm()->OnDamage();
        mm()->OnDamage();
        comeBack(r);
        EXPECT_EQ(mm()->curHp, 0);
        EXPECT_EQ(heartsOnScreen(), 0);
        EXPECT_TRUE(shown("Canvas/TopBar/BrokenImage"));
        EXPECT_EQ(penaltiesUp(), 1);
        // Only the recovery code heals, and that is kept too.
        mm()->Scanned("Mission1");
        EXPECT_EQ(mm()->curHp, 0);
        mm()->Scanned("Recovery");
        EXPECT_EQ(mm()->curHp, 3);
        comeBack(r);
        EXPECT_EQ(mm()->curHp, 3);
        EXPECT_EQ(heartsOnScreen(), 3);
        EXPECT_EQ(penaltiesUp(), 0);
    }
}

TEST_F(SavedRun, ARunSavedBeforeHeartsWereKeptLoadsWithFullHearts) {
    w.prefs.deleteAll();
    w.prefs.setInt(keys::kScore, 550);
    w.prefs.setFloat(keys::kEndMinute, 4);
    w.prefs.setFloat(keys::kEndTime, 12.5f);
    w.prefs.setInt(keys::kMissionDrawn[5], 1);
    w.prefs.setInt(keys::kMissionDrawn[2], 1);
    w.prefs.setInt(keys::kMissionStarted[2], 1);
    boot();
    EXPECT_EQ(mm()->curHp, 3);
    EXPECT_EQ(heartsOnScreen(), 3);
    EXPECT_EQ(mm()->score, 550);
    EXPECT_EQ(current(), 3);
    EXPECT_TRUE(shown("Canvas/GPS"));  // no game was won: the walk, as before
    EXPECT_EQ(mm()->missionList.size(), 6u);
}

TEST_F(SavedRun, AWonGameStaysWonAcrossAReloadAndItsQuizComesBack) {
    // Reloaded while the banner stands, and reloaded on the quiz: both come back to the quiz.
    for (bool onQuiz : {false, true}) {
        SCOPED_TRACE(onQuiz);
        play(2);
        winMission2();
        seconds(onQuiz ? 4 : 1.5);
        ASSERT_EQ(mm()->game<MissionBanner>()->standing(), !onQuiz);
        EXPECT_EQ(w.prefs.getInt(keys::kMissionWon[1]), 1);
        const int score = mm()->score;
        boot();
        EXPECT_EQ(current(), 2);
        EXPECT_TRUE(shown("Canvas/Quiz2"));
        EXPECT_FALSE(shown("Canvas/GPS"));
        EXPECT_FALSE(shown("Canvas/Mission 2"));
        EXPECT_TRUE(mm()->playing());
        press("Canvas/Quiz2/Answer");
        seconds(1.1);
        EXPECT_TRUE(shown("Canvas/Result"));
        EXPECT_EQ(mm()->score, score + mm()->pScore);
        EXPECT_EQ(w.prefs.getInt(keys::kMissionWon[1]), 0);
        // Reloaded on the result: nothing is counted twice and the quiz does not come back.
        boot();
        EXPECT_EQ(mm()->score, score + mm()->pScore);
        EXPECT_FALSE(shown("Canvas/Quiz2"));
    }
}

TEST_F(SavedRun, TheClockNeverGoesBackAcrossAKill) {
    // Killed at moments around the turns of the clock's seconds and of its minute.
    for (double at : {0.4, 1.49, 1.51, 10.97, 59.55, 61.0}) {
        SCOPED_TRACE(at);
        w.prefs.deleteAll();
        boot();
        seconds(at);
        const std::string shownBefore = textOf("Canvas/TopBar/Clock");
        const float minute = mm()->endMinute, second = mm()->endTime;
        boot();
        EXPECT_EQ(textOf("Canvas/TopBar/Clock"), shownBefore);
        EXPECT_GE(mm()->endMinute * 60 + mm()->endTime, minute * 60 + second - 1.0f);
        EXPECT_LE(mm()->endMinute * 60 + mm()->endTime, minute * 60 + second + 1.0f / 30 + 1e-4f);  // boot's frame
    }
}

TEST_F(SavedRun, TheTopBarShowsScoreClockAndRankAsTheRunHasThem) {
    mm()->score = 1650;
    mm()->endMinute = 12;
    mm()->endTime = 7.2f;
    w.frames(1);
    EXPECT_EQ(textOf("Canvas/TopBar/Score"), "1650");
    EXPECT_EQ(textOf("Canvas/TopBar/Rank"), "B");
    EXPECT_EQ(textOf("Canvas/TopBar/Clock"), "12 : 07");
    EXPECT_EQ(textOf("Canvas/TopBar/Clock"), textOf("Canvas/End/Time"));
    EXPECT_EQ(textOf("Canvas/TopBar/ScoreLabel"), "점수");
}

TEST_F(SavedRun, LeavingAMissionInPlayAsksFirst) {
    // Walking: "나가기" leaves at once.
    press("Canvas/TopBar/Back");
    EXPECT_EQ(w.engine->activeScene(), scenes::kModeSelect);

    play(2);
    press("Canvas/TopBar/Back");
    EXPECT_EQ(w.engine->activeScene(), scenes::kMissionMode);
    EXPECT_TRUE(shown("Canvas/LeaveConfirm"));
    press("Canvas/LeaveConfirm/Panel/Stay");
    EXPECT_FALSE(shown("Canvas/LeaveConfirm"));
    EXPECT_TRUE(shown("Canvas/Mission 2"));
    // The phone's back: the scanner first, then the question, then leaving as "나가기" does.
    mm()->Recovery();
    mm()->Back();
    EXPECT_FALSE(shown("QRScanner"));
    EXPECT_TRUE(shown("Canvas"));
    mm()->Back();
    EXPECT_TRUE(shown("Canvas/LeaveConfirm"));
    mm()->Back();
    EXPECT_FALSE(shown("Canvas/LeaveConfirm"));
    EXPECT_EQ(w.engine->activeScene(), scenes::kMissionMode);
    mm()->Back();
    press("Canvas/LeaveConfirm/Panel/Leave");
    EXPECT_EQ(w.engine->activeScene(), scenes::kModeSelect);
}

TEST_F(SavedRun, TheEndPanelGoesBackToTheTitle) {
    setShownAt("Canvas/End");
    press("Canvas/End/Back");
    EXPECT_EQ(w.engine->activeScene(), "01.Title");
}

TEST_F(SavedRun, EffectsPassAndComeBackEachTime) {
    struct Case {
        const char* effect;
        int mission;
        std::function<void()> raise;
    };
    const Case cases[] = {
        {"Canvas/TopBar/HeartEffect", 2, [this] { mm()->OnDamage(); }},
        {"Canvas/Clear/ClearEffect", 2, [this] { winMission2(); }},
        {"Canvas/Mission 1/BombEffect", 1, [this] { press("Canvas/Mission 1/Cards/Bomb"); }},
        {"Canvas/Mission 6/BombEffect", 6, [this] { game6Crash(); }},
    };
    // It shows within a few seconds of what raises it, and is gone a second after it showed.
    auto passes = [&](const std::string& effect) {
        int f = 0;
        while (!shown(effect) && f++ < 15 * 30) w.frames(1);
        ASSERT_TRUE(shown(effect));
        seconds(1.0);
        EXPECT_FALSE(shown(effect));
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.effect);
        play(c.mission);
        c.raise();
        passes(c.effect);
    }
    // Mission 3's burst over the answers, from the bomb timer running out.
    play(3);
    answers()->mission31->setActive(false);
    answers()->guide32->setActive(true);
    answers()->Mission32Play();
    passes("Canvas/Mission 3/Guide32/BombEffect2");
}

TEST_F(SavedRun, AStationCodeGetsTheStationNoticeAtEveryMissionModeMoment) {
    const std::string station = "동물 탐험 코스의 QR 코드예요. 미션 장소의 QR 코드를 찍어 주세요.";
    auto notice = [&] { return at("Toast/Text")->get<Text>()->text; };
    // Walking to mission 5, in its game, and while its success banner stands.
    play(5);
    mm()->Scanned("panda2", true);
    EXPECT_EQ(notice(), station);
    stopGo()->Mission5Start();
    mm()->Scanned("panda2", true);
    EXPECT_EQ(notice(), station);
    stopGo()->M5Clear();
    ASSERT_TRUE(mm()->game<MissionBanner>()->standing());
    mm()->Scanned("panda2", true);
    EXPECT_EQ(notice(), station);
    mm()->Scanned("M5Play");
    EXPECT_EQ(notice(), "이 장소의 QR 코드가 아닙니다.");
}

}  // namespace
}  // namespace zt::test

namespace zt::test {
namespace {

using MissionGuidance = MissionFixture;

// How far an object is turned from `want` about the screen's axis, in degrees 0 ... 180.
float offBy(SceneObject* o, float want) {
    float d = std::fmod(std::fabs(o->local().rotation.toEuler().z - want), 360.0f);
    return d > 180 ? 360 - d : d;
}

TEST_F(MissionGuidance, TheNeedlePointsAtTheSpotWhileTheDialsNorthStaysNorth) {
    auto* g = w.engine->findFirst<MissionModeGPS>();
    struct Case {
        float heading;       // where the phone faces
        double dLat, dLon;   // where the spot lies from the player
        float dial, needle;  // the drawn rotations (counter-clockwise)
    };
    // Facing east, north is to the left (90° counter-clockwise); a spot due north is there too,
    // one due east straight ahead (0°), one due south to the right (270°).
    for (Case c : {Case{0, 0.001, 0, 0, 0}, Case{90, 0.001, 0, 90, 90}, Case{90, 0, 0.001, 90, 0},
                   Case{90, -0.001, 0, 90, 270}, Case{270, 0, 0.001, 270, 180}}) {
        SCOPED_TRACE(testing::Message() << c.heading << " " << c.dLat << " " << c.dLon);
        w.compass.heading = c.heading;
        w.location.report(g->targetLat - c.dLat, g->targetLon - c.dLon);
        seconds(4);
        EXPECT_LT(offBy(at("Canvas/GPS/Compass"), c.dial), 1.0f);
        EXPECT_LT(offBy(at("Canvas/GPS/Needle"), c.needle), 1.5f);
    }
}

TEST_F(MissionGuidance, ArrivingSaysSoAndVibratesOnce) {
    auto* g = w.engine->findFirst<MissionModeGPS>();
    lm()->myDis = 20;
    auto heading = [&] { return at("Canvas/GPS/Heading")->get<Text>()->text; };
    w.location.report(g->targetLat + 0.001, g->targetLon);  // about 110 m away
    seconds(1);
    EXPECT_EQ(heading(), "미션 장소로 이동하세요");
    const int before = w.vibrator.count;
    w.location.report(g->targetLat + 0.00003, g->targetLon);  // about 3 m
    seconds(1);
    EXPECT_EQ(heading(), g->arrivedLine);
    EXPECT_EQ(w.vibrator.count, before + 1);
    seconds(5);
    EXPECT_EQ(w.vibrator.count, before + 1);  // once, not on every frame there
    w.location.report(g->targetLat + 0.001, g->targetLon);
    seconds(1);
    EXPECT_EQ(heading(), "미션 장소로 이동하세요");
    // In the middle of a game the phone does not buzz for the spot it stands on.
    mm()->MissionPlay();
    w.location.report(g->targetLat, g->targetLon);
    seconds(1);
    EXPECT_EQ(w.vibrator.count, before + 1);
}

}  // namespace
}  // namespace zt::test

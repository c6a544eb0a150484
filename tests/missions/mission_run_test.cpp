// The run around the missions: draw and resume, ranks, the clock, hearts, the quiz and what is
// stored so that nothing is lost when the game is ended without warning.
#include "tests/missions/mission_fixture.h"

namespace zt::test {
namespace {

using MissionRun = MissionFixture;

// RankOf needs no scene, so this is a plain test without the fixture. The scores stand on both
// sides of each limit, and a limit itself belongs to the lower rank: 2001 is S and 2000 is A. A
// score below zero is still F.
TEST(MissionRank, ThresholdsHaveNoD) {
    struct Case {
        int score;
        const char* rank;
    };
    // Only the first entry names Case. The type of the list is deduced from it, and the bare pairs
    // after it convert.
    for (Case c : {Case{2400, "S"},
                   {2001, "S"},
                   {2000, "A"},
                   {1801, "A"},
                   {1800, "B"},
                   {1501, "B"},
                   {1500, "C"},
                   {1001, "C"},
                   {1000, "E"},
                   {501, "E"},
                   {500, "F"},
                   {0, "F"},
                   {-150, "F"}})
        EXPECT_STREQ(MissionManager::RankOf(c.score), c.rank) << c.score;
}

TEST_F(MissionRun, FirstFrameDrawsAMissionAndPointsTheGuidanceAtIt) {
    // Missions count from 1 and the stored keys from 0, hence n - 1 below.
    int n = current();
    ASSERT_GE(n, 1);
    EXPECT_EQ(w.prefs.getInt(keys::kMissionDrawn[n - 1]), 1);
    EXPECT_EQ(w.prefs.getInt(keys::kMissionStarted[n - 1]), 1);
    // The drawn mission leaves the pool, so 7 of the 8 remain.
    EXPECT_EQ(mm()->missionList.size(), 7u);
    auto* gps = w.engine->findFirst<MissionModeGPS>();
    EXPECT_EQ(gps->targetLat, gps->missionGPS(n).targetLat);
    EXPECT_EQ(gps->targetLon, gps->missionGPS(n).targetLon);
    EXPECT_TRUE(lm()->gpsOn);
    EXPECT_EQ(mm()->curHp, 3);
    // Far from the spot the distance shows as a bare whole number and Play is offered anyway.
    w.location.report(35.1905, 129.0410);
    w.frames(2);
    const std::string& metres = at("Canvas/GPS/Meter")->get<Text>()->text;
    // This check comes first because an empty text would pass the digits check below and then make
    // std::stoi throw.
    ASSERT_FALSE(metres.empty());
    EXPECT_EQ(metres.find_first_not_of("0123456789"), std::string::npos) << metres;
    EXPECT_GT(std::stoi(metres), 0);
    EXPECT_TRUE(shown("Canvas/GPS/PlayBtn"));
}

TEST_F(MissionRun, TheLowestMissionInProgressIsResumed) {
    w.prefs.setInt(keys::kMissionStarted[6], 1);
    w.prefs.setInt(keys::kMissionStarted[3], 1);
    w.prefs.setInt(keys::kMissionStarted[0], 0);
    // All drawn flags are wiped before two are set, so the pool after the boot is 8 - 2 = 6
    // whatever the first boot drew.
    for (int n = 0; n < 8; ++n) w.prefs.setInt(keys::kMissionDrawn[n], 0);
    w.prefs.setInt(keys::kMissionDrawn[3], 1);
    w.prefs.setInt(keys::kMissionDrawn[6], 1);
    boot();
    // Indexes 3 and 6 are missions 4 and 7. Both are under way and the lower one is taken up,
    // without drawing another from the pool.
    EXPECT_EQ(current(), 4);
    EXPECT_EQ(mm()->missionList.size(), 6u);
}

TEST_F(MissionRun, AnEmptyPoolWithNothingInProgressDrawsNothing) {
    // With every mission drawn the pool is empty, and with none started there is nothing to resume
    // either.
    for (int n = 0; n < 8; ++n) {
        w.prefs.setInt(keys::kMissionDrawn[n], 1);
        w.prefs.setInt(keys::kMissionStarted[n], 0);
    }
    boot();
    EXPECT_TRUE(mm()->missionList.empty());
    EXPECT_EQ(mm()->curGame.get(), nullptr);
    auto logs = w.journal(Event::Log);
    // The line is searched for by a part of its text, so other log lines and added words do not
    // matter.
    EXPECT_NE(std::find_if(logs.begin(), logs.end(),
                           [](const std::string& l) { return l.find("no mission left to draw") != std::string::npos; }),
              logs.end());
    mm()->RandomSelect();  // also when the scene calls it again
    EXPECT_EQ(mm()->curGame.get(), nullptr);
}

TEST_F(MissionRun, ClockDropsTheExcessAtTheMinuteAndShowsTwoDigits) {
    mm()->endMinute = 2;
    // A frame adds 1/30 of a second, and the shown seconds are rounded, not cut. That is how 60
    // can stand on the clock for a moment before the minute turns.
    mm()->endTime = 59.45f;
    w.frames(1);  // 59.4833
    EXPECT_EQ(at("Canvas/End/Time")->get<Text>()->text, "2 : 59");
    w.frames(1);  // 59.5167 rounds up
    EXPECT_EQ(at("Canvas/End/Time")->get<Text>()->text, "2 : 60");
    // 59.5167 plus 15/30 is 60.0167, so the fifteenth frame is the one that passes 60.
    w.frames(15);  // past 60: the minute grows and the seconds restart at 0
    EXPECT_EQ(mm()->endMinute, 3);
    EXPECT_LT(mm()->endTime, 0.5f);
    mm()->endTime = 4;
    w.frames(1);
    EXPECT_EQ(at("Canvas/End/Time")->get<Text>()->text, "3 : 04");
    // One frame brings -3 only to about -2.97, so the exact 0 below shows that a negative time is
    // set to zero.
    mm()->endTime = -3;
    w.frames(1);
    EXPECT_EQ(mm()->endTime, 0);
}

TEST_F(MissionRun, DamageTakesTheHeartsInOrderThenAPenaltyTask) {
    const int before = mm()->score;
    const char* heartsPaths[3] = {"Canvas/TopBar/Heart1", "Canvas/TopBar/Heart2", "Canvas/TopBar/Heart3"};
    for (int i = 0; i < 3; ++i) {
        mm()->OnDamage();
        // After damage i the hearts 0 to i are gone: with i = 1 only the third is still shown. The
        // effect is moved to the heart just lost.
        for (int k = 0; k < 3; ++k) EXPECT_EQ(shown(heartsPaths[k]), k > i) << "after damage " << i << " heart " << k;
        EXPECT_EQ(at("Canvas/TopBar/HeartEffect")->worldPosition(), at(heartsPaths[i])->worldPosition());
    }
    EXPECT_EQ(mm()->curHp, 0);
    EXPECT_TRUE(shown("Canvas/TopBar/BrokenImage"));
    auto penalties = [&] {
        int up = 0;
        // activeSelf adds 1 for each penalty task that is up, so the count also catches two raised
        // at once.
        for (auto& d : mm()->deadMissionList) up += d->activeSelf();
        return up;
    };
    w.frames(29);
    EXPECT_EQ(penalties(), 0);
    w.frames(1);  // one second after the third damage
    EXPECT_EQ(penalties(), 1);
    // The first penalty is put away by hand, so the count after the fourth damage can come only
    // from a new one.
    for (auto& d : mm()->deadMissionList) d->setActive(false);
    mm()->OnDamage();  // a fourth damage before recovery: points again, a penalty again
    EXPECT_EQ(mm()->curHp, 0);
    // mScore is added for each damage, also for the one taken with no hearts left, while curHp
    // stays at 0.
    EXPECT_EQ(mm()->score, before + 4 * mm()->mScore);
    seconds(1);
    EXPECT_EQ(penalties(), 1);
    mm()->Reborn();
    EXPECT_EQ(mm()->curHp, 3);
    EXPECT_EQ(penalties(), 0);
    for (auto* h : heartsPaths) EXPECT_TRUE(shown(h));
    EXPECT_FALSE(shown("Canvas/TopBar/BrokenImage"));
}

TEST_F(MissionRun, ScoreAndTimeAreStoredWheneverTheyChangeSoAKillLosesNothing) {
    seconds(5);
    mm()->OnDamage();
    const int afterDamage = mm()->score;
    // The stored values are read while the run goes on, before anything has ended it.
    EXPECT_EQ(w.prefs.getInt(keys::kScore), afterDamage);
    EXPECT_FLOAT_EQ(w.prefs.getFloat(keys::kEndTime), mm()->endTime);
    seconds(3);
    mm()->Result();
    EXPECT_EQ(w.prefs.getInt(keys::kScore), afterDamage + mm()->pScore);
    const float storedTime = w.prefs.getFloat(keys::kEndTime);
    // Five and three seconds have been stepped, so a value above 8 must come from Result and not
    // from the damage at five seconds.
    EXPECT_GT(storedTime, 8.0f);
    boot();  // killed: no quit hook ran
    EXPECT_EQ(mm()->score, afterDamage + mm()->pScore);
    // The new boot may already have moved the clock by a frame, about 0.033 seconds, which the
    // tolerance covers.
    EXPECT_NEAR(mm()->endTime, storedTime, 0.05f);
}

TEST_F(MissionRun, QuittingAndLeavingStoreTheRunToo) {
    seconds(4);
    // Here the quit hook does run, and no damage or result has stored the time before it.
    boot(/*quit=*/true);
    EXPECT_NEAR(w.prefs.getFloat(keys::kEndTime), 4.0f, 0.1f);
    seconds(2);
    mm()->LoadModeScene();
    // The clock went on from the stored 4 seconds, so two more make 6. Had it restarted, this
    // would be about 2.
    EXPECT_NEAR(w.prefs.getFloat(keys::kEndTime), 6.0f, 0.1f);
    // The scene is checked after a frame has been stepped, since the load is not looked for within
    // the call itself.
    w.frames(1);
    EXPECT_EQ(w.engine->activeScene(), "02.Mode_Select");
}

TEST_F(MissionRun, AWrongQuizAnswerLocksForXTimeThenTheRightOneScores) {
    mm()->MissionPlay();
    int n = current();
    SceneObject* quiz = this->quiz()->quizList[n - 1].get();
    // The quiz is put up by hand, so the test does not depend on which mission was drawn or on how
    // its game is won.
    quiz->setActive(true);
    press(quiz->path() + "/X");
    EXPECT_TRUE(shown("Canvas/CountDown"));
    // The lock lasts five seconds. Two seconds and a frame in, the count reads 3, and three
    // seconds later the panel is gone.
    seconds(2);
    w.frames(1);
    EXPECT_EQ(at("Canvas/CountDown/Seconds")->get<Text>()->text, "3");
    seconds(3);
    EXPECT_FALSE(shown("Canvas/CountDown"));
    // The score is read after the lock, so the difference below is the right answer's alone.
    const int before = mm()->score;
    press(quiz->path() + "/Answer");
    // The cover stands for the second between the right answer and its points, then goes together
    // with the quiz.
    EXPECT_TRUE(shown("Canvas/TouchX"));
    seconds(1);
    EXPECT_EQ(mm()->score, before + mm()->pScore);
    EXPECT_FALSE(shown("Canvas/TouchX"));
    EXPECT_FALSE(quiz->activeSelf());
    EXPECT_TRUE(shown("Canvas/Result"));
    press("Canvas/Result/Next");
    EXPECT_TRUE(shown("Canvas/LeftMission"));
    // Clearing the started flag is what keeps the next boot from resuming a finished mission.
    EXPECT_EQ(w.prefs.getInt(keys::kMissionStarted[n - 1]), 0);
    EXPECT_FALSE(mm()->playing());
}

TEST_F(MissionRun, TheLastClearShowsTheEndPanelAndARestartShowsItAtOnce) {
    // The pool is rebuilt from the stored flags at boot, so emptying the list in memory is not
    // enough: the missions left in it must be stored as drawn too.
    for (auto& m : mm()->missionList)
        w.prefs.setInt(keys::kMissionDrawn[MissionManager::MissionNumber(m.get()) - 1], 1);
    mm()->missionList.clear();
    // 1801 is the lowest score that gives an A.
    mm()->score = 1801;
    mm()->Clear();
    EXPECT_TRUE(shown("Canvas/End"));
    EXPECT_EQ(w.prefs.getInt(keys::kMissionModeClear), 1);
    w.frames(1);
    EXPECT_EQ(at("Canvas/End/Rank")->get<Text>()->text, "A");
    // The text is kept from before the restart. It must read the same two seconds after it, which
    // shows that the finished run's clock was restored and stands still.
    const std::string time = at("Canvas/End/Time")->get<Text>()->text;
    boot();
    EXPECT_TRUE(shown("Canvas/End"));
    EXPECT_FALSE(mm()->clockRunning());
    seconds(2);
    EXPECT_EQ(at("Canvas/End/Time")->get<Text>()->text, time);
    EXPECT_EQ(mm()->curGame.get(), nullptr);
}

TEST_F(MissionRun, TheScannerViewHidesTheInterfaceAndTracking) {
    mm()->QRCodeScan();
    EXPECT_FALSE(lm()->gpsOn);
    // The whole canvas is hidden, not single panels, so the scanner has the screen to itself.
    EXPECT_FALSE(shown("Canvas"));
    EXPECT_TRUE(shown("QRScanner"));
    EXPECT_TRUE(w.qr.running());
    mm()->QRCodeScanOff();
    EXPECT_TRUE(lm()->gpsOn);
    // Closing the scanner brings back the walk's panel, because no mission is being played yet.
    EXPECT_TRUE(shown("Canvas/GPS"));
    EXPECT_FALSE(w.qr.running());
    mm()->MissionPlay();
    // Tracking is switched off by hand here, so that a Recovery that touched it would show.
    lm()->gpsOn = false;
    mm()->Recovery();
    EXPECT_FALSE(lm()->gpsOn);  // the recovery code's view leaves tracking as it was
    mm()->QRCodeScanOff();
    EXPECT_FALSE(shown("Canvas/GPS"));  // a mission is being played
}

TEST_F(MissionRun, TheToastStandsForOneAndAHalfSeconds) {
    mm()->ShowToast();
    EXPECT_TRUE(shown("Toast"));
    // 44 frames are about 1.47 seconds and the 45th makes 1.5, so the toast is checked on both
    // sides of its end.
    w.frames(44);
    EXPECT_TRUE(shown("Toast"));
    w.frames(1);
    EXPECT_FALSE(shown("Toast"));
}

}  // namespace
}  // namespace zt::test

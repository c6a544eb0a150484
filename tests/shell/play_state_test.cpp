// The play state, the sound player, the title screen and the singleton accessor.
#include <gtest/gtest.h>

#include "platform/engine/parts.h"
#include "shell/load_manager.h"
#include "shell/sound_manager.h"
#include "shell/title.h"
#include "tests/support/world.h"

namespace zt {
namespace {

// Builds the first scene of the game in miniature and checks the parts that live longer than a
// scene. LoadManager holds the play state and SoundManager the sounds; both are reached through
// Ins() and stay when another scene loads, while the title screen goes with its scene. Replies,
// position fixes and stored keys come from simulated devices, and the parts pick them up as frames
// are run. What a test sets before the first frame therefore matters, since several values are
// fixed in that frame.
constexpr const char* kShell = R"({"objects": [
    {"name": "LoadManager", "components": [{"type": "LoadManager"}]},
    {"name": "SoundManager", "components": [{"type": "SoundManager"}], "children": [
        {"name": "Click", "components": [{"type": "AudioSource"}]},
        {"name": "Group", "children": [{"name": "Click", "components": [{"type": "AudioSource"}]}]},
        {"name": "Paper", "active": false, "components": [{"type": "AudioSource"}]}]},
    {"name": "Canvas", "components": [{"type": "Title", "startButton": "Start"}],
     "children": [{"name": "Start", "active": false}]}]})";

class PlayState : public ::testing::Test {
protected:
    // Opens the scene but runs no frame, so tests can look at the state before the first one.
    void SetUp() override { w.open({{"title", kShell}, {"next", R"({"objects": []})"}}); }
    // Looks the object up on each call and dereferences it unchecked, so a test that changes
    // scenes asserts first that the object is still there.
    LoadManager& lm() { return *w.find("LoadManager")->get<LoadManager>(); }
    test::World w;
};

struct ReplyCase {
    bool error;
    const char* body;
    // The expected myDis; 1e18 is so large that distance no longer limits anything.
    float radius;
};

class ReleaseReply : public ::testing::TestWithParam<ReplyCase> {};

// Builds its own world, because "server" has to be set before the scene opens and the fixture
// opens it in SetUp.
TEST_P(ReleaseReply, FirstFieldZeroLiftsTheRadiusAnythingElseSetsTwenty) {
    test::World w;
    w.settings.set("server", "https://game.test/");
    w.open({{"title", kShell}});
    auto& lm = *w.find("LoadManager")->get<LoadManager>();
    w.frames(5);
    EXPECT_EQ(lm.myDis, 0.0f);  // no reply yet: nothing is in range
    ASSERT_EQ(w.http.sent(), std::vector<std::string>{"https://game.test/release/release_check_quillbrook.php"});
    // The reply is scripted only after five frames of silence, so the radius of 0 while waiting
    // can be checked first.
    w.http.script(HttpMethod::PostEmptyForm, "release/release_check_quillbrook.php", GetParam().error, GetParam().body);
    w.frames(2);
    EXPECT_EQ(lm.myDis, GetParam().radius);
    w.frames(5);
    EXPECT_EQ(w.http.sent().size(), 1u);  // once per play-state creation
}

// The text before the first ';' must be exactly "0". So "0;;" lifts the radius, while "00", "0 "
// and "0\n" do not, and ";0" has an empty first field. In the last row the literal is split in two
// because a hex escape would otherwise take the following 0 as another digit.
INSTANTIATE_TEST_SUITE_P(Table, ReleaseReply,
                         ::testing::Values(ReplyCase{false, "0", 1e18f}, ReplyCase{false, "0;2026-12-01;x", 1e18f},
                                           ReplyCase{false, "1", 20}, ReplyCase{false, "0 ", 20},
                                           ReplyCase{false, "00", 20}, ReplyCase{false, "", 20},
                                           ReplyCase{false, ";0", 20}, ReplyCase{true, "", 20},
                                           ReplyCase{false, "error", 20}, ReplyCase{false, "0\n", 20},
                                           ReplyCase{false, "0;;", 1e18f},
                                           ReplyCase{false,
                                                     "\xef\xbb\xbf"
                                                     "0",
                                                     20}));

// The release endpoint's path is the park's setting; one that is no plain path is not asked for
// (the radius stays 20 m).
TEST(ReleasePath, TheSettingNamesThePathOnTheServer) {
    struct Row {
        const char* path;
        const char* sent;  // nothing when refused
    } rows[] = {{"api/release.txt", "https://game.test/api/release.txt"},
                {"release/release_check_quillbrook.php", "https://game.test/release/release_check_quillbrook.php"},
                {"../admin", nullptr},
                {"/abs", nullptr},
                {"x?y=1", nullptr},
                {"", nullptr}};
    for (const Row& r : rows) {
        test::World w;
        w.settings.set("server", "https://game.test/");
        w.settings.set("releasePath", r.path);
        w.open({{"title", kShell}});
        w.frames(3);
        auto& lm = *w.find("LoadManager")->get<LoadManager>();
        if (r.sent) {
            EXPECT_EQ(w.http.sent(), std::vector<std::string>{r.sent}) << r.path;
        } else {
            EXPECT_TRUE(w.http.sent().empty()) << r.path;
            EXPECT_EQ(lm.myDis, 20) << r.path;
        }
    }
}

TEST_F(PlayState, ArModeAndCompassAtTheFirstFrame) {
    EXPECT_FALSE(lm().arMode);
    w.frames(1);
    EXPECT_TRUE(lm().arMode);
    EXPECT_TRUE(w.compass.enabled());
}

TEST_F(PlayState, PositionIsCopiedEveryFrameOnlyWhileGpsOn) {
    w.frames(1);
    w.location.report(35.19, 129.04);
    w.frames(2);
    EXPECT_EQ(lm().myLat, 0.0);  // gpsOn is false: nothing asked, nothing copied
    EXPECT_EQ(w.location.startCalls, 0);
    lm().gpsOn = true;
    w.frames(1);
    EXPECT_EQ(lm().myLat, 35.19);  // in double precision, as the receiver gave it
    EXPECT_EQ(lm().myLon, 129.04);
    w.location.report(std::nan(""), 129.0);  // not a position: the last good fix stays
    w.location.report(91.0, 129.0);
    w.frames(1);
    EXPECT_EQ(lm().myLat, 35.19);
    lm().gpsOn = false;
    w.location.report(35.2, 129.05);
    w.frames(1);
    EXPECT_EQ(lm().myLat, 35.19);  // kept while off
    lm().gpsOn = true;
    w.frames(1);
    EXPECT_EQ(lm().myLat, 35.2);
    EXPECT_EQ(w.location.startCalls, 3);  // asked again on every frame while on
}

TEST_F(PlayState, APositionIsOneOnlyWhileTheServiceGivesIt) {
    w.frames(1);
    lm().gpsOn = true;
    w.frames(1);
    EXPECT_FALSE(lm().myFix) << "started, no fix yet";
    w.location.report(35.19, 129.04);
    w.frames(1);
    EXPECT_TRUE(lm().myFix);
    EXPECT_EQ(lm().myAccuracy, 5);
    // Switched off by the player: the last fix stays in the fields, but it is no position.
    w.location.enabledByUser = false;
    w.location.setStatus(LocationStatus::Stopped);
    w.frames(1);
    EXPECT_FALSE(lm().myFix);
    EXPECT_EQ(lm().myLat, 35.19);
    // A service that fails as it starts again: no position either.
    w.location.enabledByUser = true;
    w.location.failNextStart = true;
    w.frames(1);
    EXPECT_EQ(w.location.status(), LocationStatus::Failed);
    EXPECT_FALSE(lm().myFix);
}

TEST_F(PlayState, PlayStateAndSoundPlayerSurviveSceneChanges) {
    w.frames(1);
    lm().num2 = true;
    w.engine->loadScene("next");
    w.frames(1);
    ASSERT_NE(w.find("LoadManager"), nullptr);
    EXPECT_TRUE(lm().num2);
    EXPECT_NE(SoundManager::Ins(), nullptr);
    EXPECT_EQ(w.find("Canvas"), nullptr);
}

// Sources are gathered below the SoundManager at any depth, so the "Click" inside "Group" counts
// too. "Paper" is inactive when the list is made and showing it later does not add it.
TEST_F(PlayState, SoundsPlayByNameOverTheSourcesActiveAtTheFirstFrame) {
    w.frames(1);
    auto* sm = SoundManager::Ins();
    ASSERT_NE(sm, nullptr);
    int before = w.audio.plays;  // the title music has no source here: nothing played
    sm->Play("Click");
    EXPECT_EQ(w.audio.plays - before, 2);  // both sources of that name
    w.find("SoundManager/Paper")->setActive(true);
    sm->Play("Paper");  // activated after the first frame: never found
    sm->Play("Nothing");
    EXPECT_EQ(w.audio.plays - before, 2);
    sm->Stop("Click");
    EXPECT_EQ(w.audio.stops, 2);
}

// The first frame is at t = 0, so 60 frames end at 59 / 30 = 1.967 s and the 61st reaches 2 s.
TEST_F(PlayState, TitleCapsTheFrameRateAndShowsStartAfterTwoSeconds) {
    w.frames(1);
    EXPECT_EQ(w.engine->targetFrameRate(), 30);
    EXPECT_EQ(w.engine->reclaimCount(), 1);
    w.frames(59);  // t = 1.967 s
    EXPECT_FALSE(w.find("Canvas/Start")->activeSelf());
    w.frames(1);  // t = 2 s
    EXPECT_TRUE(w.find("Canvas/Start")->activeSelf());
}

// One key of each stored type is written, to show that the reset is not tied to a list of names or
// to one type.
TEST_F(PlayState, TitleResetDeletesEveryKeyAndReloadsTheFirstScene) {
    w.frames(1);
    w.prefs.setString("Rabbit Clear", "True");
    w.prefs.setInt("waring", 1);
    w.prefs.setFloat("endTime", 3.5f);
    lm().num1 = true;
    w.find("Canvas")->get<Title>()->StageReset();
    w.frames(1);
    EXPECT_FALSE(w.prefs.hasKey("Rabbit Clear"));
    EXPECT_FALSE(w.prefs.hasKey("waring"));
    EXPECT_FALSE(w.prefs.hasKey("endTime"));
    EXPECT_EQ(w.engine->activeScene(), "title");
    EXPECT_TRUE(lm().num1);                  // the play state is not reset
    EXPECT_EQ(w.engine->reclaimCount(), 2);  // the first title and the reset
    w.frames(1);
    EXPECT_EQ(w.engine->reclaimCount(), 3);  // the new title's first frame
    // The reloaded scene brings a LoadManager of its own while the old one survived, so the
    // duplicate has to go.
    int loadManagers = 0;
    for (auto* r : w.engine->roots()) loadManagers += r->name() == "LoadManager";
    EXPECT_EQ(loadManagers, 1);
}

// The calls alternate, so the journal shows that a failed lookup is neither remembered nor
// reported just once.
TEST(Singleton, LogsItsNotFoundMessageOnEveryCallWhenNothingIsLoaded) {
    test::World w;
    w.open({{"empty", R"({"objects": []})"}});
    EXPECT_EQ(LoadManager::Ins(), nullptr);
    EXPECT_EQ(SoundManager::Ins(), nullptr);
    EXPECT_EQ(LoadManager::Ins(), nullptr);
    EXPECT_EQ(w.journal(Event::Error),
              (std::vector<std::string>{"LoadManager Not Found", "SoundManager Not Found", "LoadManager Not Found"}));
}

}  // namespace
}  // namespace zt

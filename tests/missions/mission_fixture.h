#pragma once
// Mission Mode as shipped: the title scene (play state, sound player) and then "Mission Mode",
// with simulated devices, frames at 1/30 s and a preference store that outlives restarts.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "location/mission_mode_gps.h"
#include "missions/car_controller.h"
#include "missions/mission_animals.h"
#include "missions/mission_answers.h"
#include "missions/mission_cards.h"
#include "missions/mission_falling.h"
#include "missions/mission_manager.h"
#include "missions/mission_number.h"
#include "missions/mission_quiz.h"
#include "missions/mission_spots.h"
#include "missions/mission_stop_and_go.h"
#include "platform/engine/field_codecs.h"
#include "shell/load_manager.h"
#include "shell/pref_keys.h"
#include "tests/support/world.h"

namespace zt::test {

class MissionFixture : public ::testing::Test {
protected:
    void SetUp() override { boot(); }
    void TearDown() override { expectEveryDelayedStepExists(); }

    // A delayed step whose name is misspelt only logs; no test may leave one behind.
    void expectEveryDelayedStepExists() {
        if (!w.engine) return;
        for (auto& e : w.engine->journal().entries()) {
            if (e.kind == Event::Error) {
                EXPECT_EQ(e.text.find("callLater"), std::string::npos) << e.text;
            }
        }
    }

    // Starts the application again (keeping the preference store) and enters Mission Mode.
    // With `quit` the quit hooks run first, as when the player closes the game.
    void boot(bool quit = false) {
        expectEveryDelayedStepExists();
        if (w.engine && quit) w.engine->quit();
        w.engine.reset();
        if (!w.content) {
            auto opened = ContentLibrary::open(ZT_CONTENT_DIR);
            ASSERT_TRUE(opened) << opened.error();
            w.content = std::move(*opened);
        }
        w.start(seed);
        ASSERT_EQ(w.engine->activeScene(), "01.Title");
        w.frames(1);
        w.engine->loadScene("Mission Mode");
        w.engine->flushPendingLoad();
        lm()->missionMode = true;
        lm()->arMode = false;
        w.frames(1);
        ASSERT_NE(mm(), nullptr);
    }

    MissionManager* mm() { return w.engine->findFirst<MissionManager>(); }
    // The quiz and the games: parts on the run's object.
    QuizPanel* quiz() { return mm()->game<QuizPanel>(); }
    MissionCards* cards() { return mm()->game<MissionCards>(); }
    MissionSpots* spots() { return mm()->game<MissionSpots>(); }
    MissionAnswers* answers() { return mm()->game<MissionAnswers>(); }
    MissionFalling* falling() { return mm()->game<MissionFalling>(); }
    MissionStopAndGo* stopGo() { return mm()->game<MissionStopAndGo>(); }
    MissionAnimals* animals() { return mm()->game<MissionAnimals>(); }
    MissionNumberEntry* number() { return mm()->game<MissionNumberEntry>(); }
    LoadManager* lm() { return w.engine->findFirst<LoadManager>(); }
    SceneObject* at(const std::string& path) {
        SceneObject* o = w.find(path);
        EXPECT_NE(o, nullptr) << path;
        return o;
    }
    bool shown(const std::string& path) {
        SceneObject* o = at(path);
        return o && o->activeInHierarchy();
    }
    // The mission drawn now (1 ... 8).
    int current() { return MissionManager::MissionNumber(mm()->curGame.get()); }
    // Makes mission n the current one and starts it, as its code at its spot would.
    void play(int n) {
        w.prefs.deleteAll();
        w.prefs.setInt(keys::kMissionStarted[n - 1], 1);
        boot();
        ASSERT_EQ(current(), n);
        mm()->MissionPlay();
        w.frames(1);
    }
    void press(const std::string& path) {
        auto pressed = w.engine->queuePress(at(path));
        ASSERT_TRUE(pressed) << pressed.error();
        w.frames(1);
    }
    void seconds(double s) { w.frames(static_cast<int>(std::lround(s * 30))); }
    int count(Event kind, const std::string& text) {
        int n = 0;
        for (auto& e : w.engine->journal().entries())
            if (e.kind == kind && e.text == text) ++n;
        return n;
    }

    World w;
    uint64_t seed = 1;
};

}  // namespace zt::test

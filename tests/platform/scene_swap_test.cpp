// Changing scenes: the next scene is built before the current one leaves, so a scene file that
// fails to build leaves the player where they were, told so, never in an empty world.
#include <gtest/gtest.h>

#include "tests/support/world.h"

namespace zt {
namespace {

// Counts its hooks; shared so a test can read them after the object is gone.
struct Hooks {
    int awake = 0, enable = 0, disable = 0, destroy = 0, updates = 0;
};
Hooks gHooks;

class Counter : public Behaviour {
public:
    void awake() override { ++gHooks.awake; }
    void onEnable() override { ++gHooks.enable; }
    void onDisable() override { ++gHooks.disable; }
    void onDestroy() override { ++gHooks.destroy; }
    void update() override { ++gHooks.updates; }
    static void describe(ClassInfo<Counter>&) {}
};

class SceneSwap : public ::testing::Test {
protected:
    void SetUp() override {
        gHooks = {};
        w.classes.add<Counter>("Counter");
        w.open({{"title", R"({"objects": [{"name": "Here", "components": [{"type": "Counter"}]}]})"},
                // Builds its first object, then fails on the second: nothing of it may stay.
                {"broken", R"({"objects": [{"name": "Half", "components": [{"type": "Counter"}]},
                                          {"name": "Bad", "components": [{"type": "Nonesuch"}]}]})"},
                {"good", R"({"objects": [{"name": "There", "components": [{"type": "Counter"}]}]})"}});
        w.frames(1);
    }
    test::World w;
};

TEST_F(SceneSwap, AFailedBuildKeepsTheCurrentSceneRunningAndTellsThePlayer) {
    EXPECT_TRUE(w.engine->loadScene("broken"));
    w.frames(1);
    EXPECT_EQ(w.engine->activeScene(), "title");
    ASSERT_NE(w.find("Here"), nullptr);
    EXPECT_EQ(w.find("Half"), nullptr);
    // The current scene never left: no hook ran on it, none on the half-built one, and it goes on.
    EXPECT_EQ(gHooks.awake, 1);
    EXPECT_EQ(gHooks.disable, 0);
    EXPECT_EQ(gHooks.destroy, 0);
    int before = gHooks.updates;
    w.frames(3);
    EXPECT_EQ(gHooks.updates, before + 3);
    // The log has the fault; the player has a message in their language, for a while.
    auto errors = w.journal(Event::Error);
    ASSERT_FALSE(errors.empty());
    EXPECT_NE(errors.back().find("broken.json: object 'Bad'"), std::string::npos) << errors.back();
    EXPECT_FALSE(w.engine->notice().empty());
    w.frames(30 * 6);
    EXPECT_TRUE(w.engine->notice().empty());
}

TEST_F(SceneSwap, AGoodSceneReplacesTheCurrentOneWithItsHooksInOrder) {
    w.engine->loadScene("good");
    w.frames(1);
    EXPECT_EQ(w.engine->activeScene(), "good");
    EXPECT_EQ(w.find("Here"), nullptr);
    ASSERT_NE(w.find("There"), nullptr);
    EXPECT_EQ(gHooks.disable, 1);
    EXPECT_EQ(gHooks.destroy, 1);
    EXPECT_EQ(gHooks.awake, 2);
    EXPECT_EQ(gHooks.enable, 2);
    EXPECT_TRUE(w.engine->notice().empty());
    ASSERT_EQ(w.engine->roots().size(), 1u);
}

// On the phone a scene's file arrives over the network when the game first wants it: the change
// waits for it with the current scene running, asks for that file only, and happens once it is here.
TEST_F(SceneSwap, AChangeWaitsForItsFileWithTheCurrentSceneRunning) {
    std::vector<std::string> asked;
    bool here = false;
    w.engine->setSceneFileReady([&](const std::string& file) {
        asked.push_back(file);
        return here;
    });
    w.engine->loadScene("good");
    w.frames(3);
    EXPECT_EQ(w.engine->activeScene(), "title");
    EXPECT_EQ(w.engine->waitingScene(), "good");
    ASSERT_NE(w.find("Here"), nullptr);
    EXPECT_EQ(gHooks.destroy, 0);
    EXPECT_EQ(gHooks.updates, 4);
    ASSERT_FALSE(asked.empty());
    for (const auto& f : asked) EXPECT_EQ(f, w.engine->content().scenes()[2].file);
    EXPECT_TRUE(w.engine->notice().empty()) << "waiting is no failure";
    // A later request replaces the waiting one, as it would replace a pending one.
    w.engine->loadScene("broken");
    w.frames(1);
    EXPECT_EQ(asked.back(), w.engine->content().scenes()[1].file);
    w.engine->loadScene("good");
    here = true;
    w.frames(1);
    EXPECT_EQ(w.engine->activeScene(), "good");
    EXPECT_EQ(w.engine->waitingScene(), "");
    ASSERT_NE(w.find("There"), nullptr);
}

// A scene being built may name only objects that stay (the kept ones), never one of the scene
// that is about to leave, even while that one is still there.
TEST(SceneSwapNames, ANameOfTheLeavingSceneDoesNotResolve) {
    test::World w;
    w.open({{"title", R"({"objects": [{"name": "Old"}]})"},
            {"next", R"({"objects": [{"name": "B", "components": [{"type": "ScrollView", "content": "Old"}]}]})"}});
    w.frames(1);
    w.engine->loadScene("next");
    w.frames(1);
    EXPECT_EQ(w.engine->activeScene(), "title");
    auto errors = w.journal(Event::Error);
    ASSERT_FALSE(errors.empty());
    EXPECT_NE(errors.back().find("no object named 'Old'"), std::string::npos) << errors.back();
}

}  // namespace
}  // namespace zt

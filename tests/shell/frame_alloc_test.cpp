// The per-frame work of the stage map and of a station guidance scene allocates nothing in
// steady state; the map reads its seven keys from the store's memory every frame.
#include <gtest/gtest.h>

#include "location/station_gps.h"
#include "shell/stage_manager.h"
#include "tests/support/alloc_counter.h"
#include "tests/support/course_world.h"

namespace zt {
namespace {

// The shipped content, with the simulated devices of the test world.
struct ShippedGame : test::World {
    ShippedGame() {
        std::string err;
        http.script(HttpMethod::PostEmptyForm, "release_check_quillbrook.php", false, "1");
        EXPECT_TRUE(openShipped(err)) << err;
        frames(2);
    }
    void load(const std::string& scene) {
        engine->loadScene(scene);
        engine->flushPendingLoad();
    }
    long allocationsOver(int n) {
        long before = test::allocationCount();
        frames(n);
        return test::allocationCount() - before;
    }
};

TEST(FrameAllocations, TheCounterCounts) {
    long before = test::allocationCount();
    std::string* s = new std::string(100, 'x');  // the object and its text
    delete s;
    EXPECT_EQ(test::allocationCount() - before, 2);
}

TEST(FrameAllocations, StageMapAllocatesNothingPerFrame) {
    ShippedGame g;
    g.prefs.setString("Rabbit Clear", "True");
    g.prefs.setString("Panda Clear", "True");
    g.prefs.setString("Tiger Clear", "True");
    g.load("04.Stage_AR");
    ASSERT_NE(g.engine->findFirst<StageManager>(), nullptr);
    g.frames(30);
    EXPECT_EQ(g.allocationsOver(300), 0);
    EXPECT_FALSE(g.engine->findFirst<StageManager>()->locked(3));
}

TEST(FrameAllocations, GuidanceAllocatesNothingPerFrameInsideOrOutside) {
    ShippedGame g;
    LoadManager::Ins()->num1 = true;
    g.load("Gps_Tiger");
    g.location.report(35.18, 129.04);
    g.frames(30);
    EXPECT_EQ(g.allocationsOver(300), 0);  // far away
    auto* guide = g.engine->findFirst<StationGps>();
    ASSERT_NE(guide, nullptr);
    g.location.report(guide->target().targetLat, guide->target().targetLon);
    g.frames(2);  // the first alarm and its journal line
    ASSERT_TRUE(g.find("Canvas/SearchBtn")->activeInHierarchy());
    EXPECT_EQ(g.allocationsOver(60), 0);  // inside, between two alarms
}

}  // namespace
}  // namespace zt

// The engine's lifecycle, timed sequences, delayed calls, handles, tweens and contacts.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "platform/engine/field_codecs.h"
#include "platform/engine/flowchart.h"
#include "platform/engine/parts.h"
#include "tests/support/alloc_counter.h"
#include "tests/support/world.h"

namespace zt {
namespace {

// Records what happens to it, and runs sequences the tests start.
class Probe : public Behaviour {
public:
    std::vector<std::string> events;
    int ticks = 0;
    void awake() override { events.push_back("awake"); }
    void onEnable() override { events.push_back("enable"); }
    void onDisable() override { events.push_back("disable"); }
    void start() override { events.push_back("start"); }
    void update() override { ++ticks; }
    void onTriggerEnter2D(Collider2D& other) override { events.push_back("contact " + other.object().name()); }
    void Ping() { events.push_back("ping"); }
    // A step of its own, not in the operation table; counted where a destroyed probe leaves it.
    void Own() {
        events.push_back("own");
        ++ownRuns;
    }
    static inline int ownRuns = 0;
    Sequence Steps(int n, double each) {
        for (int i = 0; i < n; ++i) {
            events.push_back("step " + std::to_string(i));
            co_await wait(each);
        }
        events.push_back("done");
    }
    Sequence HideSelf() {
        events.push_back("hiding");
        object().setActive(false);
        co_await nextFrame();
        events.push_back("never");
    }
    static void describe(ClassInfo<Probe>& c) { c.op("Ping", &Probe::Ping); }
};

class EngineTest : public ::testing::Test {
protected:
    void SetUp() override {
        w.classes.add<Probe>("Probe");
        w.open({{"main", R"({"objects": [
            {"name": "A", "components": [{"type": "Probe"}]},
            {"name": "Hidden", "active": false, "components": [{"type": "Probe"}]},
            {"name": "Flow", "components": [{"type": "Flowchart", "blocks": [
                {"name": "Talk", "steps": [{"call": "Probe.Ping", "on": "A"}, {"wait": 1}, {"call": "Probe.Ping", "on": "A"}]},
                {"name": "Quick", "steps": [{"hide": "A"}]}]}]}]})"},
                {"other", R"({"objects": [{"name": "B", "components": [{"type": "Probe"}]}]})"}});
        a = w.find("A")->get<Probe>();
    }
    test::World w;
    Probe* a = nullptr;
};

TEST_F(EngineTest, LifecycleRunsInOrderAndInactiveObjectsWaitForActivation) {
    auto* hidden = w.find("Hidden")->get<Probe>();
    EXPECT_EQ(a->events, (std::vector<std::string>{"awake", "enable"}));
    EXPECT_TRUE(hidden->events.empty());
    w.frames(2);
    EXPECT_EQ(a->events.back(), "start");
    EXPECT_EQ(a->ticks, 2);
    w.find("Hidden")->setActive(true);
    EXPECT_EQ(hidden->events, (std::vector<std::string>{"awake", "enable"}));
    w.find("A")->setActive(false);
    w.frames(1);
    EXPECT_EQ(a->events.back(), "disable");
    EXPECT_EQ(a->ticks, 2);  // no update while hidden
}

TEST_F(EngineTest, SequenceRunsFirstStepAtOnceAndWaitsAddUpExactly) {
    w.frames(1);
    a->startSequence(a->Steps(10, 0.1));
    EXPECT_EQ(a->events.back(), "step 0");
    w.frames(29);  // 0.9667 s later: nine waits of 0.1 done
    EXPECT_EQ(a->events.back(), "step 9");
    w.frames(1);  // exactly 1.0 s
    EXPECT_EQ(a->events.back(), "done");
    EXPECT_EQ(a->runningSequences(), 0u);
}

TEST_F(EngineTest, SequencesStopWithTheirObjectAndOneByOne) {
    w.frames(1);
    SequenceId first = a->startSequence(a->Steps(3, 1));
    a->startSequence(a->Steps(3, 1));
    a->stopSequence(first);
    w.frames(31);
    EXPECT_EQ(std::count(a->events.begin(), a->events.end(), "step 1"), 1);
    a->startSequence(a->HideSelf());  // a sequence that hides its own object ends safely
    w.frames(3);
    EXPECT_EQ(a->runningSequences(), 0u);
    EXPECT_EQ(std::count(a->events.begin(), a->events.end(), "never"), 0);
}

TEST_F(EngineTest, DelayedCallRunsByNameAndIsDroppedWhenItsTargetDies) {
    w.frames(1);
    EXPECT_TRUE(a->callLater("Ping", 0.5f));
    EXPECT_FALSE(a->callLater("Pong", 0.5f));
    w.frames(15);
    EXPECT_EQ(a->events.back(), "ping");
    EXPECT_TRUE(a->callLater("Ping", 0.5f));
    Ref<SceneObject> ref(w.find("A"));
    w.engine->destroy(w.find("A"));
    w.frames(30);  // no crash: the call is dropped
    EXPECT_FALSE(ref);
    EXPECT_EQ(w.engine->find("A"), nullptr);
}

TEST_F(EngineTest, TypedDelayedStepNeedsNoOperationEntryKeepsOrderAndDiesWithItsTarget) {
    ASSERT_EQ(a->info()->op("Own"), nullptr);
    w.frames(1);
    a->callLater(&Probe::Own, 0.5f);
    EXPECT_TRUE(a->callLater("Ping", 0.5f));  // due at the same moment: calls run in the order they were made
    a->callLater(&Probe::Own, 1.0f);
    w.frames(14);
    EXPECT_EQ(a->events.back(), "start");
    w.frames(1);
    ASSERT_GE(a->events.size(), 2u);
    EXPECT_EQ((std::vector<std::string>(a->events.end() - 2, a->events.end())),
              (std::vector<std::string>{"own", "ping"}));
    // A hidden target still takes its step, as a call by name does.
    w.find("A")->setActive(false);
    w.frames(15);
    EXPECT_EQ(a->events.back(), "own");
    w.find("A")->setActive(true);
    a->callLater(&Probe::Own, 0.5f);
    const int runs = Probe::ownRuns;
    w.engine->destroy(w.find("A"));
    w.frames(30);  // no crash and no call: the target is gone
    EXPECT_EQ(w.engine->find("A"), nullptr);
    EXPECT_EQ(Probe::ownRuns, runs);
}

TEST_F(EngineTest, FlowchartRefusesARunningBlockAndLogsUnknownOnes) {
    auto* f = w.find("Flow")->get<Flowchart>();
    EXPECT_TRUE(f->ExecuteBlock("Talk"));
    EXPECT_FALSE(f->ExecuteBlock("Talk"));
    EXPECT_FALSE(f->ExecuteBlock("Nope"));
    EXPECT_EQ(w.journal(Event::Error).back(), "flowchart 'Flow': no block named 'Nope'");
    EXPECT_EQ(std::count(a->events.begin(), a->events.end(), "ping"), 1);
    w.frames(31);
    EXPECT_EQ(std::count(a->events.begin(), a->events.end(), "ping"), 2);
    EXPECT_TRUE(f->ExecuteBlock("Talk"));  // finished blocks may run again
    EXPECT_EQ(w.journal(Event::BlockStarted), (std::vector<std::string>{"Talk", "Talk"}));
}

TEST_F(EngineTest, SceneLoadReplacesObjectsButKeepsKeptOnes) {
    w.engine->keepAcrossLoads(w.find("Flow"));
    w.engine->loadScene("other");
    EXPECT_NE(w.find("A"), nullptr);  // loads wait for the end of the frame
    w.frames(1);
    EXPECT_EQ(w.find("A"), nullptr);
    EXPECT_NE(w.find("B"), nullptr);
    EXPECT_NE(w.find("Flow"), nullptr);
    EXPECT_EQ(w.engine->activeScene(), "other");
    w.engine->loadScene("main");
    w.frames(1);
    // The kept object is not made a second time.
    int flows = 0;
    for (auto* r : w.engine->roots()) flows += r->name() == "Flow";
    EXPECT_EQ(flows, 1);
    EXPECT_FALSE(w.engine->loadScene("missing"));
}

TEST_F(EngineTest, DirectScaleSetEndsARunningTween) {
    SceneObject* o = w.find("A");
    w.frames(1);
    w.engine->tweenScale(o, {2, 2, 2}, 1.0f);
    w.frames(15);
    EXPECT_NEAR(o->local().scale.x, 1.5f, 0.01f);
    o->setLocalScale({1, 1, 1});
    w.frames(30);
    EXPECT_EQ(o->local().scale.x, 1.0f);
    w.engine->tweenRotation(o, Quat::fromEuler({0, 0, 90}), 0.3f);
    w.frames(10);
    EXPECT_NEAR(o->local().rotation.toEuler().z, 90.0f, 0.01f);
}

TEST(EngineContacts, TriggerContactFiresOnEachEntryForMovedColliders) {
    test::World w;
    w.classes.add<Probe>("Probe");
    w.open({{"s", R"({"objects": [
        {"name": "Car", "position": [0, 0], "components": [{"type": "Probe"}, {"type": "Collider2D", "size": [10, 10]},
            {"type": "Body2D", "isKinematic": true}]},
        {"name": "Goal", "position": [100, 0], "components": [{"type": "Collider2D", "size": [10, 10]}]}]})"}});
    auto* car = w.find("Car");
    auto* probe = car->get<Probe>();
    auto contacts = [&] { return std::count(probe->events.begin(), probe->events.end(), "contact Goal"); };
    w.frames(1);
    car->setLocalPosition({100, 0, 0});
    w.frames(3);
    EXPECT_EQ(contacts(), 1);  // once while it stays
    car->setLocalPosition({0, 0, 0});
    w.frames(1);
    car->setLocalPosition({98, 2, 0});
    w.frames(1);
    EXPECT_EQ(contacts(), 2);
}

// The contact sweep finds exactly the pairs the rule names (two active boxes overlapping, one a
// trigger, one with a body, on different objects), frame by frame, over boxes that move, touch
// edge to edge, share their left edges and nest, against every pair checked one by one.
TEST(EngineContacts, TheSweepFindsExactlyTheOverlappingPairs) {
    test::World w;
    w.classes.add<Probe>("Probe");
    constexpr int kBoxes = 40;
    Random rng(11);
    nlohmann::json objects = nlohmann::json::array();
    struct Box {
        float x, y, w, h;
        bool trigger, body, active;
    };
    std::vector<Box> boxes;
    for (int i = 0; i < kBoxes; ++i) {
        Box b{float(rng.range(0, 30) * 10),
              float(rng.range(0, 30) * 10),
              float(rng.range(1, 7) * 10),
              float(rng.range(1, 7) * 10),
              rng.range(0, 2) == 0,
              rng.range(0, 2) == 0,
              true};
        boxes.push_back(b);
        nlohmann::json comps = {{{"type", "Probe"}},
                                {{"type", "Collider2D"}, {"size", {b.w, b.h}}, {"isTrigger", b.trigger}}};
        if (b.body) comps.push_back({{"type", "Body2D"}, {"isKinematic", true}});
        objects.push_back({{"name", "B" + std::to_string(i)}, {"position", {b.x, b.y}}, {"components", comps}});
    }
    w.open({{"s", nlohmann::json{{"objects", objects}}.dump()}});
    auto overlapping = [&](int i, int j) {
        const Box &a = boxes[i], &b = boxes[j];
        if (!a.active || !b.active || !(a.trigger || b.trigger) || !(a.body || b.body)) return false;
        return std::fabs(a.x - b.x) <= (a.w + b.w) / 2 && std::fabs(a.y - b.y) <= (a.h + b.h) / 2;
    };
    std::vector<std::vector<bool>> before(kBoxes, std::vector<bool>(kBoxes, false));
    int reported = 0;
    for (int frame = 0; frame < 60; ++frame) {
        std::vector<std::vector<std::string>> expected(kBoxes);
        for (int i = 0; i < kBoxes; ++i)
            for (int j = i + 1; j < kBoxes; ++j) {
                bool now = overlapping(i, j);
                if (now && !before[i][j]) {
                    expected[i].push_back("contact B" + std::to_string(j));
                    expected[j].push_back("contact B" + std::to_string(i));
                }
                before[i][j] = now;
            }
        for (int i = 0; i < kBoxes; ++i) w.find("B" + std::to_string(i))->get<Probe>()->events.clear();
        w.frames(1);
        for (int i = 0; i < kBoxes; ++i) {
            std::vector<std::string> got;
            for (auto& e : w.find("B" + std::to_string(i))->get<Probe>()->events)
                if (e.rfind("contact", 0) == 0) got.push_back(e);
            std::sort(got.begin(), got.end());
            std::sort(expected[i].begin(), expected[i].end());
            EXPECT_EQ(got, expected[i]) << "B" << i << " on frame " << frame;
            reported += static_cast<int>(got.size());
        }
        // Some boxes move by whole steps (edges meet exactly), some are hidden or shown again.
        for (int k = 0; k < 6; ++k) {
            int i = rng.range(0, kBoxes);
            Box& b = boxes[i];
            if (rng.range(0, 4) == 0) {
                b.active = !b.active;
                w.find("B" + std::to_string(i))->setActive(b.active);
            } else {
                b.x = float(rng.range(0, 30) * 10), b.y = float(rng.range(0, 30) * 10);
                w.find("B" + std::to_string(i))->setLocalPosition({b.x, b.y, 0});
            }
        }
    }
    EXPECT_GT(reported, 40);  // the layout does make contacts
}

// Counts its contacts without allocating.
class ContactCounter : public Behaviour {
public:
    int contacts = 0;
    void onTriggerEnter2D(Collider2D&) override { ++contacts; }
    static void describe(ClassInfo<ContactCounter>&) {}
};

// A scene's very first contact, and a frame meeting more contacts at once than any before it,
// allocate nothing: the room for them was made with the colliders.
TEST(EngineContacts, AFrameMeetingMoreContactsThanEverAllocatesNothing) {
    test::World w;
    w.classes.add<ContactCounter>("ContactCounter");
    nlohmann::json objects = {{{"name", "Car"},
                               {"position", {0, 0}},
                               {"components",
                                {{{"type", "ContactCounter"}},
                                 {{"type", "Collider2D"}, {"size", {100, 10}}},
                                 {{"type", "Body2D"}, {"isKinematic", true}}}}}};
    for (int i = 0; i < 8; ++i)
        objects.push_back({{"name", "Goal" + std::to_string(i)},
                           {"position", {500 + 10 * i, 0}},
                           {"components", {{{"type", "Collider2D"}, {"size", {10, 10}}, {"isTrigger", true}}}}});
    w.open({{"s", nlohmann::json{{"objects", objects}}.dump()}});
    w.frames(2);
    auto* car = w.find("Car");
    const auto* counter = car->get<ContactCounter>();
    long allocations = 0;
    // Over one goal, then over three, then over all eight.
    for (float x : {460.0f, 480.0f, 535.0f}) {
        car->setLocalPosition({x, 0, 0});
        long before = test::allocationCount();
        w.frames(1);
        allocations += test::allocationCount() - before;
    }
    EXPECT_EQ(counter->contacts, 8);
    EXPECT_EQ(allocations, 0);
}

// With a limit, a long run keeps the latest entries, never more than twice the limit, and says
// how many went before them; without one, everything is kept.
TEST(EngineJournal, ALimitKeepsTheLatestEntriesAndCountsTheRest) {
    for (size_t limit : {size_t{0}, size_t{1}, size_t{3}, size_t{100}}) {
        Journal j;
        j.setLimit(limit);
        for (int i = 0; i < 1000; ++i) {
            j.add(Event::Log, std::to_string(i), static_cast<uint64_t>(i));
            if (limit) {
                EXPECT_LE(j.entries().size(), 2 * limit) << limit;
                EXPECT_GE(j.entries().size(), std::min<size_t>(limit, static_cast<size_t>(i) + 1)) << limit;
            }
            ASSERT_EQ(j.dropped() + j.entries().size(), static_cast<size_t>(i) + 1) << limit;
            EXPECT_EQ(j.entries().back().text, std::to_string(i));
            EXPECT_EQ(j.entries().front().text, std::to_string(j.dropped()));
        }
        if (!limit) {
            EXPECT_EQ(j.entries().size(), 1000u);
        }
    }
}

TEST(EngineBodies, NonKinematicBodyFallsUnderGravity) {
    test::World w;
    w.open({{"s", R"({"objects": [{"name": "Stone", "position": [0, 0],
        "components": [{"type": "Collider2D"}, {"type": "Body2D", "isKinematic": false, "gravityScale": 100}]}]})"}});
    w.frames(30);
    EXPECT_LT(w.find("Stone")->worldPosition().y, -400.0f);
}

// An object's world placement through parents that are turned, scaled unevenly or neither: the
// walk down from the root gives what placing level by level gives, and setting a world position
// puts the object back where it was asked to be.
TEST(EnginePlacement, WorldPositionThroughTurnedAndScaledParents) {
    test::World w;
    w.open({{"s", R"({"objects": [{"name": "Root", "position": [10, -4, 2], "rotation": [0, 0, 30], "scale": [2, 1, 1],
        "children": [{"name": "Mid", "position": [3, 5, 0], "scale": [1, 3, 1],
          "children": [{"name": "Arm", "position": [-2, 1, 1], "rotation": [15, 0, 45],
            "children": [{"name": "Tip", "position": [4, 0, -1]}]}]}]}]})"}});
    w.frames(1);
    SceneObject* tip = w.find("Root/Mid/Arm/Tip");
    ASSERT_NE(tip, nullptr);
    // Level by level, from the local placements alone: a child sits at its parent's world
    // position, turned and scaled by it.
    struct Ref {
        static Quat rot(const SceneObject* o) {
            return o->parent() ? rot(o->parent()) * o->local().rotation : o->local().rotation;
        }
        static Vec3 scale(const SceneObject* o) {
            return o->parent() ? scale(o->parent()) * o->local().scale : o->local().scale;
        }
        static Vec3 pos(const SceneObject* o) {
            const SceneObject* p = o->parent();
            return p ? pos(p) + rot(p).rotate(o->local().position * scale(p)) : o->local().position;
        }
    };
    auto byLevels = [](const SceneObject* o) { return Ref::pos(o); };
    for (const char* name : {"Root", "Root/Mid", "Root/Mid/Arm", "Root/Mid/Arm/Tip"}) {
        SceneObject* o = w.find(name);
        ASSERT_NE(o, nullptr) << name;
        Vec3 got = o->worldPosition(), want = byLevels(o);
        EXPECT_NEAR(got.x, want.x, 1e-4f) << name;
        EXPECT_NEAR(got.y, want.y, 1e-4f) << name;
        EXPECT_NEAR(got.z, want.z, 1e-4f) << name;
    }
    // The root's 30° turn with its 2× width moves Mid's (3, 5) to (3·2·cos30 − 5·sin30, 3·2·sin30 + 5·cos30).
    const float kRad30 = 30 * 3.14159265f / 180;
    Vec3 mid = w.find("Root/Mid")->worldPosition();
    EXPECT_NEAR(mid.x, 10 + 6 * std::cos(kRad30) - 5 * std::sin(kRad30), 1e-4f);
    EXPECT_NEAR(mid.y, -4 + 6 * std::sin(kRad30) + 5 * std::cos(kRad30), 1e-4f);
    tip->setWorldPosition({1, 2, 3});
    Vec3 back = tip->worldPosition();
    EXPECT_NEAR(back.x, 1, 1e-3f);
    EXPECT_NEAR(back.y, 2, 1e-3f);
    EXPECT_NEAR(back.z, 3, 1e-3f);
}

TEST(EngineRandom, SameSeedSameSequence) {
    Random a(7), b(7), c(8);
    bool differs = false;
    for (int i = 0; i < 100; ++i) {
        int x = a.range(0, 8);
        EXPECT_EQ(x, b.range(0, 8));
        EXPECT_GE(x, 0);
        EXPECT_LT(x, 8);
        differs = differs || x != c.range(0, 8);
    }
    EXPECT_TRUE(differs);
    EXPECT_EQ(a.range(3, 3), 3);
}

}  // namespace
}  // namespace zt

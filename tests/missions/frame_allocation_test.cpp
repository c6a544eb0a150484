// Mission Mode's per-frame work (texts, clock, bomb timer, falling objects, stop and go) must
// not allocate once it runs: the phone's garbage-free frame is what keeps it smooth.
#include "tests/missions/mission_fixture.h"
#include "tests/support/alloc_counter.h"

namespace zt::test {
namespace {

class MissionFrameAllocations : public MissionFixture {
protected:
    // Allocations made by `n` frames after `warmup` frames.
    long during(int n, int warmup = 10) {
        w.frames(warmup);
        long before = allocationCount();
        w.frames(n);
        return allocationCount() - before;
    }
};

TEST_F(MissionFrameAllocations, WalkingToAMission) {
    w.location.report(35.1905, 129.0410);
    EXPECT_EQ(during(60), 0);
}

TEST_F(MissionFrameAllocations, TheQuizCountDown) {
    quiz()->MissionQuiz(at("Canvas/Quiz1/X"));
    EXPECT_EQ(during(60, 2), 0);
}

TEST_F(MissionFrameAllocations, TheBombTimer) {
    play(3);
    answers()->Mission32Play();
    EXPECT_EQ(during(60), 0);
}

TEST_F(MissionFrameAllocations, FallingButtonsAndStones) {
    play(4);
    falling()->Mission4();
    EXPECT_EQ(during(120, 300), 0);  // after the first objects have come round again
}

TEST_F(MissionFrameAllocations, StopAndGoWhileWalking) {
    play(5);
    stopGo()->Mission5Start();
    EXPECT_EQ(during(60, 5), 0);
}

}  // namespace
}  // namespace zt::test

// Mission Mode's per-frame work (texts, clock, bomb timer, falling objects, stop and go) must
// not allocate once it runs: the phone's garbage-free frame is what keeps it smooth.
#include <atomic>
#include <cstdlib>
#include <new>

#include "tests/missions/mission_fixture.h"

namespace {
std::atomic<long> gAllocations{0};
}  // namespace

void* operator new(std::size_t n) {
    ++gAllocations;
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace zt::test {
namespace {

class FrameAllocations : public MissionFixture {
protected:
    // Allocations made by `n` frames after `warmup` frames.
    long during(int n, int warmup = 10) {
        w.frames(warmup);
        long before = gAllocations.load();
        w.frames(n);
        return gAllocations.load() - before;
    }
};

TEST_F(FrameAllocations, WalkingToAMission) {
    w.location.report(35.1905, 129.0410);
    EXPECT_EQ(during(60), 0);
}

TEST_F(FrameAllocations, TheQuizCountDown) {
    mm()->MissionQuiz(at("Canvas/Quiz1/X"));
    EXPECT_EQ(during(60, 2), 0);
}

TEST_F(FrameAllocations, TheBombTimer) {
    play(3);
    mm()->Mission32Play();
    EXPECT_EQ(during(60), 0);
}

TEST_F(FrameAllocations, FallingButtonsAndStones) {
    play(4);
    mm()->Mission4();
    EXPECT_EQ(during(120, 300), 0);  // after the first objects have come round again
}

TEST_F(FrameAllocations, StopAndGoWhileWalking) {
    play(5);
    mm()->Mission5Start();
    EXPECT_EQ(during(60, 5), 0);
}

}  // namespace
}  // namespace zt::test

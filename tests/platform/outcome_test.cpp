#include "platform/engine/outcome.h"

#include "platform/engine/content_check.h"

#include <memory>
#include <string>

#include <gtest/gtest.h>

namespace zt {
namespace {

Outcome<std::unique_ptr<int>> made(bool works) {
    if (!works) return fault("made.json: field 'n': must be a number");
    return std::make_unique<int>(7);
}

Outcome<> passedOn(bool works) {
    auto m = made(works);
    if (!m) return m.fault("scene 'A': ");
    return {};
}

// A failure passes on with its message whole, the caller's place in front; a value moves out.
TEST(Outcome, CarriesTheValueOrTheMessageThrough) {
    auto ok = made(true);
    ASSERT_TRUE(ok);
    EXPECT_EQ(ok.error(), "");
    std::unique_ptr<int> v = std::move(*ok);
    EXPECT_EQ(*v, 7);
    EXPECT_TRUE(passedOn(true));
    auto bad = passedOn(false);
    EXPECT_FALSE(bad);
    EXPECT_EQ(bad.error(), "scene 'A': made.json: field 'n': must be a number");
}

// Several checks report the first fault in the order they are written, as the chains of `&&`
// did before: the content's messages name the same field.
TEST(OutcomeChecks, AllReportsTheFirstFaultInOrder) {
    EXPECT_TRUE(check::all(check::positive(1, "a"), check::notEmpty("x", "b")));
    auto r = check::all(check::positive(1, "a"), check::notNegative(-1, "b"), check::positive(0, "c"));
    EXPECT_EQ(r.error(), "b: must be 0 or more");
    EXPECT_EQ(check::all(check::positive(0, "c"), check::notNegative(-1, "b")).error(), "c: must be greater than 0");
}

// Reading the value of a failure is a fault in the program: it stops, in every build, rather
// than run on with whatever the storage held.
TEST(OutcomeDeathTest, ReadingTheValueOfAFailureStops) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH(static_cast<void>(*made(false)), "broken invariant: the value of a failed outcome");
}

}  // namespace
}  // namespace zt

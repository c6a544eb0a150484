// Number formatting of the texts that change every frame.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/util/format.h"

namespace zt {
namespace {

// The digits are a minimum width filled with zeros: 123 at width 2 stays whole, and the minus sign
// is not counted, so -3 becomes -03. A value that rounds to zero loses its sign.
TEST(Format, WholeNumbersRoundHalfAwayFromZeroAndPad) {
    struct Case {
        double value;
        int digits;
        const char* text;
    };
    for (Case c : {Case{0, 1, "0"},
                   {4.49, 1, "4"},
                   {4.5, 1, "5"},
                   {-4.5, 1, "-5"},
                   {-0.4, 1, "0"},
                   {7, 2, "07"},
                   {59.49, 2, "59"},
                   {59.5, 2, "60"},
                   {123, 2, "123"},
                   {0.2, 2, "00"},
                   {-3, 2, "-03"}}) {
        // The leading x shows that the text is appended and does not replace what is there.
        std::string out = "x";
        fmt::appendWhole(out, c.value, c.digits);
        EXPECT_EQ(out, std::string("x") + c.text) << c.value;
    }
}

// Rounding comes before grouping: 999.5 first becomes 1000 and only then gets its comma.
TEST(Format, N0GroupsThousands) {
    struct Case {
        double value;
        const char* text;
    };
    for (Case c : {Case{0, "0"},
                   {5, "5"},
                   {4.6, "5"},
                   {999.5, "1,000"},
                   {12345.4, "12,345"},
                   {-1234567, "-1,234,567"},
                   {100000, "100,000"}}) {
        std::string out;
        fmt::appendN0(out, c.value);
        EXPECT_EQ(out, c.text) << c.value;
    }
}

TEST(Format, IntegersAndValuesThatCannotBeShown) {
    std::string out;
    // The lowest 32-bit integer has no positive counterpart in 32 bits, so negating it there would
    // overflow.
    fmt::appendInt(out, -2147483648LL);
    EXPECT_EQ(out, "-2147483648");
    out.clear();
    // All three calls write to the same string, which must stay empty: not a number, infinity, and
    // a finite value far too large for a 64-bit integer.
    fmt::appendWhole(out, std::numeric_limits<double>::quiet_NaN(), 2);
    fmt::appendN0(out, std::numeric_limits<double>::infinity());
    fmt::appendWhole(out, 1e300, 1);
    EXPECT_EQ(out, "");
}

TEST(Format, AssignIfChangedKeepsTheCapacity) {
    std::string target;
    target.reserve(64);
    // Forty characters fit the 64 reserved, so an assignment in place keeps this address, while
    // taking over the temporary's buffer would change it.
    const char* data = target.data();
    fmt::assignIfChanged(target, std::string(40, 'a'));
    EXPECT_EQ(target, std::string(40, 'a'));
    EXPECT_EQ(target.data(), data);
}

}  // namespace
}  // namespace zt

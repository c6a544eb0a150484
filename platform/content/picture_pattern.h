#pragma once
// The patterns of the picture table (pictures.json), matched against whole picture paths in time
// proportional to the path's length times the pattern's: a pattern that backtracks badly in a
// backtracking matcher ("(a*)*b") costs no more than any other. The site build reads the same
// patterns as JavaScript regular expressions; the part of that syntax the table uses is all that
// is accepted: characters, "\d" "\w" "\s" and escaped punctuation, ".", "[...]" (ranges,
// "^" to negate), groups "(...)" and "(?:...)", "|", the repeats "*" "+" "?", and "^" / "$" at
// the very start and end (a pattern matches the whole path either way).
#include <bitset>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/outcome.h"

namespace zt {

class PicturePattern {
public:
    static constexpr size_t kMaxLength = 1000;  // bytes of a pattern
    static constexpr int kMaxGroups = 50;       // groups inside each other

    // The pattern, or why it is refused ("at byte 7: a repeat needs something before it").
    static Outcome<PicturePattern> compile(std::string_view pattern);
    bool matches(std::string_view text) const;

    struct Step {
        enum Op { Byte, Split, Jump, Done } op = Done;
        int x = 0, y = 0;  // relative targets of Split (both) and Jump (x)
        std::bitset<256> bytes;
    };

private:
    std::vector<Step> program_;
};

}  // namespace zt

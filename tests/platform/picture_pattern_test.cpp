// The picture table's patterns: what they match (the same as a regular expression library on
// every shipped pattern), what is refused, and that no pattern backtracks.
#include <gtest/gtest.h>

#include <cctype>
#include <fstream>
#include <regex>
#include <set>

#include <nlohmann/json.hpp>

#include "platform/content/picture_pattern.h"

namespace zt {
namespace {

TEST(PicturePattern, MatchesWholePathsAsARegularExpressionWould) {
    std::ifstream in(std::string(ZT_CONTENT_DIR) + "/pictures.json");
    auto table = nlohmann::json::parse(in);
    std::vector<std::string> patterns = {"^a.c$",       "^[A-Za-z_]+/x\\d?$", "^(?:ab|c)+$", "^[^/]*$",
                                         "^a\\.b\\-c$", "^(x|y)*z$",          "^[\\d-]+$",   "^[a\\]]+$"};
    for (auto& r : table["pictures"]) patterns.push_back(r["match"].get<std::string>());
    // Every shipped picture name the table is meant for, and near misses of them.
    std::set<std::string> texts = {"",      "a",     "abc", "a/c", "ab",   "cab", "x/x1", "A_b/x",
                                   "a.b-c", "axb-c", "xyz", "z",   "12-3", "a]a", "a/b"};
    for (auto& r : table["pictures"]) {
        std::string p = r["match"].get<std::string>();
        std::string plain;
        for (char c : p)
            if (std::isalnum(static_cast<unsigned char>(c)) || c == '/' || c == '_') plain += c;
        texts.insert(plain);
        texts.insert(plain + "x");
        texts.insert(plain.substr(0, plain.size() / 2));
    }
    for (const char* s : {"AR/Rabbit", "AR/Giraffe_Cleared", "Card/Tiger_3", "Puzzle/Panda_12", "Mission/Arrow",
                          "Mission/ArrowUp", "Mission/Panel3b", "UI/SpeechBubble", "StageMap/Stage4Clear"})
        texts.insert(s);
    for (const std::string& p : patterns) {
        auto mine = PicturePattern::compile(p);
        ASSERT_TRUE(mine) << p << ": " << mine.error();
        std::regex reference(p);
        for (const std::string& t : texts)
            EXPECT_EQ(mine->matches(t), std::regex_match(t, reference)) << p << " on '" << t << "'";
    }
}

TEST(PicturePattern, RefusesWhatItDoesNotReadSayingWhere) {
    const std::vector<std::pair<std::string, std::string>> rows = {
        {"^(a)\\1$", "at byte 6: the escape '\\1' is not accepted"},
        {"^a{2}$", "at byte 3: counted repeats ({n,m}) are not accepted"},
        {"^(?=a)b$", "at byte 3: only plain groups and (?:...) are accepted"},
        {"^a**$", "at byte 4: a repeat of a repeat is not accepted"},
        {"^*a$", "at byte 2: a repeat needs something before it"},
        {"^a(b$", "at byte 5: a group is not closed"},
        {"^ab)$", "at byte 4: a ')' closes no group"},
        {"^a^b$", "at byte 3: '^' and '$' are accepted only at the very start and end"},
        {"^[z-a]$", "at byte 6: a range runs backwards"},
        {"^ab\\", "at byte 5: a pattern cannot end with '\\'"},
        {std::string(60, '(') + "a" + std::string(60, ')'), "at byte 51: groups nested deeper than 50"},
        {std::string(1001, 'a'), "longer than 1000 bytes"},
    };
    for (const auto& [p, why] : rows) {
        auto c = PicturePattern::compile(p);
        ASSERT_FALSE(c) << p;
        EXPECT_EQ(c.error(), why) << p;
    }
}

// These take a backtracking matcher 2^n steps on n letters; here each letter costs at most the
// pattern's length, so a path of ten thousand letters is judged at once.
TEST(PicturePattern, APatternThatBacktracksBadlyElsewhereCostsNoMoreHere) {
    const std::string letters(10000, 'a');
    for (const char* p : {"^(a*)*b$", "^(a|aa)+c$", "^(a|a)*$", "^(.*a){12}x$"}) {
        auto c = PicturePattern::compile(p);
        if (!c) continue;  // counted repeats are refused anyway
        EXPECT_EQ(c->matches(letters), std::string(p) == "^(a|a)*$") << p;
    }
}

}  // namespace
}  // namespace zt

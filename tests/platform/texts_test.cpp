// The text tables: placeholders and the grammar around them, the checks between the tables,
// the player's language (texts on screen change at once, the choice is remembered).
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/content/lint.h"
#include "platform/text/language.h"
#include "platform/text/texts.h"
#include "platform/ui/controls.h"
#include "platform/ui/language_switch.h"
#include "tests/support/world.h"

namespace zt {
namespace {

// Each row gives the pattern either form of a particle and expects the form the value's last sound
// needs. 기린 ends in a consonant, so a written 를 comes out as 을; 토끼 ends in a vowel, so a written 을
// comes out as 를. A table's author may therefore write either form.
TEST(TextFormat, KoreanParticlesFollowTheValuesLastSound) {
    struct Case {
        const char* pattern;
        const char* value;  // of the placeholder the pattern names
        const char* want;
    };
    const Case cases[] = {
        {"{name}를 만나 보세요", "기린", "기린을 만나 보세요"},
        {"{name}을 만나 보세요", "토끼", "토끼를 만나 보세요"},
        {"{name}가 기다려요", "악어", "악어가 기다려요"},
        {"{name}이 기다려요", "판다", "판다가 기다려요"},
        {"{name}는 어디에?", "곰", "곰은 어디에?"},
        {"{name}와 함께", "돌단풍", "돌단풍과 함께"},
        {"{name}으로 가요", "토끼", "토끼로 가요"},
        {"{name}로 가요", "기린", "기린으로 가요"},
        {"{name}으로 가요", "물", "물로 가요"},  // after ㄹ: 로
        {"{name}예요.", "기린", "기린이에요."},
        {"{name}이에요.", "토끼", "토끼예요."},
        {"미션 {n}을 시작해요", "2", "미션 2를 시작해요"},  // 2 is read 이
        {"미션 {n}를 시작해요", "3", "미션 3을 시작해요"},  // 3 is read 삼
        {"{name}이름", "토끼", "토끼이름"},                 // a longer word: no particle
        {"{name}를 찾아요", "QR", "QR를 찾아요"},           // no Hangul ending: left as written
        {"{m}미터", "33", "33미터"},
    };
    for (const Case& c : cases) {
        // A pattern must hold exactly one placeholder: the set is read at its first name without a
        // check for empty, and a second name would be left without a value.
        const std::string name = *placeholdersOf(c.pattern).begin();
        EXPECT_EQ(formatText("ko", c.pattern, {{name, c.value}}), c.want) << c.pattern << " with " << c.value;
    }
}

TEST(TextFormat, EnglishArticlesAndPluralsAndPlaceholdersWithoutValues) {
    EXPECT_EQ(formatText("en", "Meet {name:a}!", {{"name", "elephant"}}), "Meet an elephant!");
    EXPECT_EQ(formatText("en", "Meet {name:a}!", {{"name", "rabbit"}}), "Meet a rabbit!");
    // Only the value picks the form: "1" takes the word before the bar, while 3 and also 0 take
    // the one after it.
    EXPECT_EQ(formatText("en", "{n} {n:stamp|stamps} left", {{"n", "1"}}), "1 stamp left");
    EXPECT_EQ(formatText("en", "{n} {n:stamp|stamps} left", {{"n", "3"}}), "3 stamps left");
    EXPECT_EQ(formatText("en", "{n} {n:stamp|stamps} left", {{"n", "0"}}), "0 stamps left");
    // Korean particles are a Korean table's business; English text is left as written.
    EXPECT_EQ(formatText("en", "{name}를", {{"name", "기린"}}), "기린를");
    // A placeholder with no value, a lone brace and an odd name stand as written.
    EXPECT_EQ(formatText("ko", "{missing} { x } {a-b} {", {}), "{missing} { x } {a-b} {");
    // The result is a set of bare names: the second use of name is merged, the part after a colon
    // is dropped, and {x y} does not count because of its space.
    EXPECT_EQ(placeholdersOf("{name}를 {n:a|b} {name:a} {x y}"), (std::set<std::string>{"name", "n"}));
}

// Builds a pair of tables for one test. The checks are EXPECT because gtest's ASSERT returns
// without a value, which a function returning Texts cannot do.
Texts tables(nlohmann::json ko, nlohmann::json en) {
    Texts t;
    EXPECT_TRUE(t.add("ko", "texts/ko.json", ko));
    EXPECT_TRUE(t.add("en", "texts/en.json", en));
    return t;
}

TEST(TextTables, EveryTableHasTheSourcesKeysAndPlaceholders) {
    // One fault for each key: a has name against animal, b is only in Korean, c has matching
    // placeholders but Hangul in the English text, and d is only in English. Korean is the source
    // the other table is measured against.
    Texts t = tables({{"a", "{name}를 만나요"}, {"b", "안녕"}, {"c", "{n}미터"}},
                     {{"a", "Meet {animal}"}, {"c", "안녕 {n} m"}, {"d", "extra"}});
    auto problems = t.check();
    // Sorted so that the comparison rests on what check() reports and not on the order it reports
    // it in.
    std::sort(problems.begin(), problems.end());
    EXPECT_EQ(problems, (std::vector<std::string>{
                            "texts/en.json: key 'a': its placeholders differ from texts/ko.json's",
                            "texts/en.json: key 'b' is missing (texts/ko.json has it)",
                            "texts/en.json: key 'c': Hangul in a table of another language",
                            "texts/en.json: key 'd' is not in texts/ko.json",
                        }));
    // The same check on a matching pair reports nothing, so the four lines above come from the
    // faults and not from the mere presence of two tables.
    EXPECT_TRUE(tables({{"a", "{n}미터"}}, {{"a", "{n} m"}}).check().empty());
}

TEST(TextTables, ATableOfEmptyOrNonTextValuesIsRefusedNamingTheKey) {
    Texts t;
    auto empty = t.add("ko", "texts/ko.json", {{"title", ""}});
    ASSERT_FALSE(empty);
    EXPECT_EQ(empty.error(), "texts/ko.json: key 'title': the text is empty");
    auto number = t.add("ko", "texts/ko.json", {{"title", 3}});
    ASSERT_FALSE(number);
    EXPECT_EQ(number.error(), "texts/ko.json: key 'title': must be a text");
    // The table itself must be an object of keys; an array is refused even when it is empty.
    EXPECT_FALSE(t.add("ko", "texts/ko.json", nlohmann::json::array()));
}

TEST(TextTables, TheStartLanguageIsTheSavedChoiceElseThePhonesElseKorean) {
    Texts t = tables({{"a", "가"}}, {{"a", "a"}});
    MemoryPrefs prefs;
    // Neither fr nor de has a table, so the phone's list yields nothing and Korean is the last
    // resort.
    EXPECT_EQ(startLanguage(t, prefs, "fr-FR,de"), "ko");
    EXPECT_EQ(startLanguage(t, prefs, ""), "ko");
    // The list is taken in order: fr-FR has no table, en-GB matches en by its language part, and
    // ko after it is not reached.
    EXPECT_EQ(startLanguage(t, prefs, "fr-FR, en-GB,ko"), "en");
    // Neither letter case nor an underscore in place of the hyphen prevents the match.
    EXPECT_EQ(startLanguage(t, prefs, "EN_us"), "en");
    // From here a saved choice is present, and it wins over a phone that asks for English.
    prefs.setString(kLanguagePref, "ko");
    EXPECT_EQ(startLanguage(t, prefs, "en-GB"), "ko");
    prefs.setString(kLanguagePref, "xx");  // a table the content no longer has
    EXPECT_EQ(startLanguage(t, prefs, "en-GB"), "en");
}

// A scene whose label and input field read keys, with both tables.
struct WordsWorld : test::World {
    // Both tables must be in the content before start(), because the first scene is built there
    // and its keys are looked up as it is built. The tests read the labels without running a frame
    // first.
    explicit WordsWorld(const std::string& scene) {
        content = ContentLibrary::fromScenes({{"title", "title.json", nlohmann::json::parse(scene)}}, documents);
        EXPECT_TRUE(content->texts().add("ko", "texts/ko.json", {{"hello", "안녕하세요"}, {"name", "이름"}}));
        EXPECT_TRUE(content->texts().add("en", "texts/en.json", {{"hello", "Hello"}, {"name", "Name"}}));
        start();
    }
};

// Hidden is inactive from the start, to show that a language change also reaches objects that are
// not on screen. Switch carries the component whose operations the test calls by name.
constexpr const char* kScene = R"({"objects": [
    {"name": "Label", "components": [{"type": "Text", "key": "hello"}]},
    {"name": "Hidden", "active": false, "components": [{"type": "Text", "key": "hello"}]},
    {"name": "Field", "components": [{"type": "InputField", "placeholderKey": "name"}]},
    {"name": "Switch", "components": [{"type": "LanguageSwitch"}]}]})";

TEST(PlayerLanguage, TextsOnScreenChangeAtOnceAndTheChoiceIsRemembered) {
    WordsWorld w(kScene);
    // Looks the object up again on every call, so each check sees the text as it is now. It
    // expects the object and its Text to exist.
    auto label = [&](const char* n) { return w.find(n)->get<Text>()->text; };
    EXPECT_EQ(label("Label"), "안녕하세요");
    EXPECT_EQ(w.find("Field")->get<InputField>()->placeholder, "이름");
    ASSERT_TRUE(
        w.engine->call(*w.find("Switch")->get<LanguageSwitch>(), "Choose", OpArg{ArgKind::String, "en", 0, nullptr}));
    EXPECT_EQ(w.engine->language(), "en");
    EXPECT_EQ(label("Label"), "Hello");
    EXPECT_EQ(label("Hidden"), "Hello") << "a hidden part reads the new language too";
    EXPECT_EQ(w.find("Field")->get<InputField>()->placeholder, "Name");
    // The choice is stored under the same key startLanguage reads, which is how it carries over to
    // the next start.
    EXPECT_EQ(w.prefs.getString(kLanguagePref), "en");
    // A language the content has no table for changes nothing.
    EXPECT_FALSE(w.engine->setLanguage("fr"));
    EXPECT_EQ(label("Label"), "Hello");
    // Next goes round the languages.
    ASSERT_TRUE(w.engine->call(*w.find("Switch")->get<LanguageSwitch>(), "Next"));
    // English is the current language and there are two tables, so one step wraps round to Korean.
    EXPECT_EQ(label("Label"), "안녕하세요");
}

TEST(PlayerLanguage, AKeyNoTableHasFailsTheSceneNamingObjectAndField) {
    WordsWorld w(R"({"objects": [{"name": "Label", "components": [{"type": "Text", "key": "helo"}]}]})");
    // One bad key stops the whole scene from being built, so the label is absent rather than shown
    // with an empty text.
    EXPECT_EQ(w.find("Label"), nullptr);
    const auto& entries = w.engine->journal().entries();
    ASSERT_FALSE(entries.empty());
    EXPECT_EQ(entries.back().text, "title.json: object 'Label': field 'Text.key': no text 'helo' in the text tables");
}

TEST(PlayerLanguage, TheContentCheckFindsUnusedKeysAndKeysTheCodeAsksForThatAreMissing) {
    WordsWorld w(R"({"objects": [{"name": "Label", "components": [{"type": "Text", "key": "hello"}]}]})");
    auto problems = lintContent(w.classes, *w.content);
    // True only if the exact line occurs once, so a problem reported twice fails the test as well
    // as one not reported.
    auto has = [&](const std::string& p) { return std::count(problems.begin(), problems.end(), p) == 1; };
    EXPECT_TRUE(has("texts/ko.json: key 'name' is used by no scene and no code"));
    EXPECT_FALSE(has("texts/ko.json: key 'hello' is used by no scene and no code"));
    // Neither table of this world has the key and no scene names it; the report comes from the
    // keys the code itself needs.
    EXPECT_TRUE(has("texts/ko.json: key 'engine.sceneFailed' is missing (the code asks for it)"));
}

TEST(PlayerLanguage, TheLayoutIsCheckedInEveryLanguage) {
    // "이름" fits its box; the English "Name" is replaced by a text far too long for it.
    test::World w;
    // Set up by hand because WordsWorld brings its own tables, and this test needs an English text
    // that overflows: 41 characters at size 30 in a box of 120 by 50.
    w.content = ContentLibrary::fromScenes(
        {{"title", "title.json", nlohmann::json::parse(R"({"objects": [{"name": "Canvas", "position": [360, 640],
            "size": [720, 1280], "children": [{"name": "Label", "size": [120, 50],
            "components": [{"type": "Text", "key": "name", "fontSize": 30}]}]}]})")}},
        w.documents);
    ASSERT_TRUE(w.content->texts().add("ko", "texts/ko.json", {{"name", "이름"}}));
    ASSERT_TRUE(w.content->texts().add("en", "texts/en.json", {{"name", "Your name as the park's guide will say it"}}));
    w.start();
    auto problems = lintContent(w.classes, *w.content);
    // Counts the problems that begin with the given words, leaving out the measurements that
    // follow. Since the match must be at position 0, a line starting with "[en] " is not counted
    // by the first check below.
    auto in = [&](const std::string& start) {
        return std::count_if(problems.begin(), problems.end(), [&](auto& p) { return p.rfind(start, 0) == 0; });
    };
    EXPECT_EQ(in("title.json: object 'Canvas/Label': text needs"), 0) << "the Korean text fits";
    // A problem found in a language other than the source's carries that language in front, so the
    // one overflow is reported for English alone.
    EXPECT_EQ(in("[en] title.json: object 'Canvas/Label': text needs"), 1);
}

}  // namespace
}  // namespace zt

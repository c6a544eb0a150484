// The typed-answer checker: lower-casing, the main answer's key, hints, multi mode, and the
// remembered answers filled in on the next visit.
#include <gtest/gtest.h>

#include "platform/ui/controls.h"
#include "platform/ui/touch_input.h"
#include "stages/answer_checker.h"
#include "tests/support/world.h"

namespace zt {
namespace {

// One scene with two checkers: "Single" compares one field with a flat answer list and shows "Ok",
// while "Multi" pairs each field with the answer list at the same position and starts block
// "Done". Both show the same "No" object on failure. The %s is a plain marker that open() replaces
// with extra JSON for "Single"; it is not a printf format.
const char* kScene = R"({"objects": [
    {"name": "F", "components": [{"type": "Flowchart", "blocks": [{"name": "Done", "steps": []}]}]},
    {"name": "In", "components": [{"type": "InputField"}]},
    {"name": "A", "components": [{"type": "InputField"}]}, {"name": "B", "components": [{"type": "InputField"}]},
    {"name": "C", "components": [{"type": "InputField"}]},
    {"name": "Ok", "active": false}, {"name": "No", "active": false},
    {"name": "Single", "components": [{"type": "InputFieldAnserChecker", "_flowchart": "F", "_inputField": "In",
        "answers": ["abc", "def"], "complete": "Ok", "failed": "No", "StageName": "Stage1"%s}]},
    {"name": "Multi", "components": [{"type": "InputFieldAnserChecker", "_flowchart": "F", "isMulti": true,
        "multiInput": ["A", "B", "C"], "isBlock": true, "completeBlock": "Done", "failed": "No", "StageName": "S9",
        "answerList": [{"multiAnswers": ["one", "1"]}, {"multiAnswers": ["two"]}, {"multiAnswers": ["three"]}]}]}]})";

class CheckerTest : public ::testing::Test {
protected:
    // Preferences that a test wants remembered must be set before this call, because the checkers
    // have loaded and run their first frame by the time it returns. The extra JSON lands straight
    // after the StageName value, so it must begin with a comma.
    void open(const std::string& singleExtra = "") {
        std::string scene = kScene;
        scene.replace(scene.find("%s"), 2, singleExtra);
        w.open({{"q", scene}});
        for (auto& e : w.journal(Event::Error)) ADD_FAILURE() << e;
        w.frames(1);
        single = w.find("Single")->get<InputFieldAnserChecker>();
        multi = w.find("Multi")->get<InputFieldAnserChecker>();
    }
    // Writes the field's text directly, bypassing TouchInput::commitText, so spaces at the ends
    // reach the checker untrimmed.
    void typeInto(const char* field, const char* text) { w.find(field)->get<InputField>()->text = text; }
    std::string textOf(const char* field) { return w.find(field)->get<InputField>()->text; }
    bool shown(const char* o) { return w.find(o)->activeSelf(); }
    // Hides the result objects so that one check's outcome cannot satisfy the next expectation.
    // Field texts and preferences are left as they are.
    void reset() {
        w.find("Ok")->setActive(false);
        w.find("No")->setActive(false);
    }
    test::World w;
    InputFieldAnserChecker* single = nullptr;
    InputFieldAnserChecker* multi = nullptr;
};

// The phone's text field hands over what the visitor typed without the space the keyboard put at
// its ends ("abc " after a word); the checker itself still compares exactly.
TEST_F(CheckerTest, TheKeyboardsSpaceAtTheEndsIsNotPartOfTheAnswer) {
    struct Case {
        const char* typed;
        const char* handed;
        bool right;
    };
    open();
    // The byte escapes are UTF-8 for the no-break space (U+00A0) and the ideographic space
    // (U+3000). The latter's literal is split before "def" because d, e and f are hex digits and
    // would be read as part of the escape. "ABC\n" is handed over still in capitals: lower-casing
    // happens in the check, not in the commit.
    for (Case c : {Case{"abc ", "abc", true}, Case{" abc", "abc", true}, Case{"ABC\n", "ABC", true},
                   Case{"abc\xC2\xA0", "abc", true}, Case{"\xE3\x80\x80" "def\t ", "def", true},
                   Case{"a bc", "a bc", false}, Case{"   ", "", false}, Case{"", "", false}}) {
        reset();
        ASSERT_TRUE(TouchInput::commitText(*w.engine, *w.find("In"), c.typed)) << c.typed;
        EXPECT_EQ(textOf("In"), c.handed) << c.typed;
        single->AnswerCheck();
        EXPECT_EQ(shown("Ok"), c.right) << c.typed;
        EXPECT_EQ(shown("No"), !c.right) << c.typed;
    }
    // Set directly, past the keyboard, a trailing space still fails.
    reset();
    typeInto("In", "abc ");
    single->AnswerCheck();
    EXPECT_TRUE(shown("No"));
}

TEST_F(CheckerTest, SingleModeLowerCasesAndRemembersTheMainAnswer) {
    struct Case {
        const char* typed;
        bool right;
    };
    open();
    for (Case c : {Case{"ABC", true}, Case{"def", true}, Case{"Def", true}, Case{" abc", false}, Case{"", false},
                   Case{"abcd", false}}) {
        reset();
        // Without this, the "True" stored by "ABC" would still be there for " abc", which expects
        // no stored value.
        w.prefs.deleteAll();
        typeInto("In", c.typed);
        single->AnswerCheck();
        EXPECT_EQ(shown("Ok"), c.right) << c.typed;
        EXPECT_EQ(shown("No"), !c.right) << c.typed;
        // The key is the first listed answer plus StageName, whichever answer was typed: "def"
        // also stores abcStage1, never defStage1.
        EXPECT_EQ(w.prefs.getString("abcStage1"), c.right ? "True" : "") << c.typed;
        EXPECT_FALSE(w.prefs.hasKey("defStage1"));
    }
}

TEST_F(CheckerTest, HintAnswersAreNotRemembered) {
    open(R"(, "isHint": true)");
    typeInto("In", "abc");
    single->AnswerCheck();
    EXPECT_TRUE(shown("Ok"));
    EXPECT_FALSE(w.prefs.hasKey("abcStage1"));
}

TEST_F(CheckerTest, MultiModeKeepsFieldsCorrectOnceAnswered) {
    open();
    typeInto("A", "One");
    typeInto("B", "two");
    typeInto("C", "tree");
    multi->MultiAnswerCheck();
    EXPECT_TRUE(shown("No"));
    EXPECT_TRUE(w.journal(Event::BlockStarted).empty());
    // Each correct field is stored even though the check as a whole failed. "One" matches after
    // lower-casing and is stored under its list's first entry, giving oneS9.
    EXPECT_EQ(w.prefs.getString("oneS9"), "True");
    EXPECT_EQ(w.prefs.getString("twoS9"), "True");
    EXPECT_FALSE(w.prefs.hasKey("threeS9"));
    reset();
    // This text matches neither "one" nor "1", so the second check can pass only if A's earlier
    // success is kept.
    typeInto("A", "changed meanwhile");
    typeInto("C", "THREE");
    multi->MultiAnswerCheck();
    EXPECT_FALSE(shown("No"));
    EXPECT_EQ(w.journal(Event::BlockStarted), (std::vector<std::string>{"Done"}));
}

TEST_F(CheckerTest, RememberedAnswersAreFilledInButNotShownCorrect) {
    // Stored before open() so that the values exist when the checkers start.
    w.prefs.setString("abcStage1", "True");
    w.prefs.setString("twoS9", "True");
    w.prefs.setString("threeS9", "true");  // not "True": not remembered
    open();
    EXPECT_EQ(textOf("In"), "abc");
    EXPECT_EQ(textOf("A"), "");
    EXPECT_EQ(textOf("B"), "two");
    EXPECT_EQ(textOf("C"), "");
    EXPECT_FALSE(shown("Ok"));
}

// With no fields there is no wrong answer to find, yet the check must still count as failed rather
// than pass by default.
TEST(CheckerEmpty, MultiModeWithNoFieldsFails) {
    test::World w;
    w.open({{"q", R"({"objects": [{"name": "No", "active": false},
        {"name": "M", "components": [{"type": "InputFieldAnserChecker", "isMulti": true, "failed": "No"}]}]})"}});
    w.frames(1);
    w.find("M")->get<InputFieldAnserChecker>()->MultiAnswerCheck();
    EXPECT_TRUE(w.find("No")->activeSelf());
}

}  // namespace
}  // namespace zt

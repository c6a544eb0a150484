// Scene values the stages and the sliding puzzle need are checked when the scene loads: the
// load fails naming the file, the object and the field, instead of failing at play time.
#include <gtest/gtest.h>

#include "tests/support/world.h"

namespace zt {
namespace {

// One row of the table. `components` is raw JSON pasted into the scene text, so it must be a whole
// array by itself, and `message` has to equal the journal's error in full: rewording a check means
// rewording its row.
struct BadValue {
    const char* components;  // the components of object "Q", next to a flowchart on "F"
    const char* message;
};

class StageContentChecks : public ::testing::TestWithParam<BadValue> {};

TEST_P(StageContentChecks, BadValueFailsTheLoadNamingFileObjectAndField) {
    test::World w;
    // The scene supplies what the rows wire to: "F", the input field "In" and two templates of
    // which only "Tile" has an ST_PuzzleTile. With those in place the bad value of "Q" decides the
    // outcome.
    std::string scene = std::string(R"({"objects": [{"name": "F", "components": [{"type": "Flowchart"}]},
        {"name": "In", "components": [{"type": "InputField"}]},
        {"name": "Q", "components": )") +
                        GetParam().components + R"(}],
        "templates": [{"name": "Tile", "components": [{"type": "ST_PuzzleTile"}]},
                      {"name": "Plain", "components": [{"type": "Renderer"}]}]})";
    // "title" stands first because open builds the first scene at once; "bad" is then requested
    // from a running engine, and the frame after the request gives the load its turn.
    w.open({{"title", R"({"objects": []})"}, {"bad", scene}});
    w.engine->loadScene("bad");
    w.frames(1);
    auto errors = w.journal(Event::Error);
    ASSERT_FALSE(errors.empty());
    EXPECT_EQ(errors.back(), GetParam().message);
    // A refused load must not leave the rejected scene active.
    EXPECT_NE(w.engine->activeScene(), "bad");
}

// A field left out is judged like a zero: both StartTIme rows expect the same message. Sizes have
// two bounds, so Height -2 falls under 1 and Width 4000 goes over 16. Brackets in a field path
// count from 0: in ["abc", "Abc"] the second answer is the wrong one, hence answers[1]. The row
// with two multiInput fields has a single answerList entry, so the counts differ.
INSTANTIATE_TEST_SUITE_P(
    Table, StageContentChecks,
    ::testing::Values(
        BadValue{R"([{"type": "RabbitOXQuiz", "flowchart": "F", "StartTIme": 0}])",
                 "bad.json: object 'Q': field 'RabbitOXQuiz.StartTIme': must be > 0"},
        BadValue{R"([{"type": "RabbitOXQuiz", "flowchart": "F"}])",
                 "bad.json: object 'Q': field 'RabbitOXQuiz.StartTIme': must be > 0"},
        BadValue{R"([{"type": "ST_PuzzleDisplay", "flowchart": "F", "Tile": "Tile", "Width": 0}])",
                 "bad.json: object 'Q': field 'ST_PuzzleDisplay.Width': must be >= 1"},
        BadValue{R"([{"type": "ST_PuzzleDisplay", "flowchart": "F", "Tile": "Tile", "Height": -2}])",
                 "bad.json: object 'Q': field 'ST_PuzzleDisplay.Height': must be >= 1"},
        BadValue{R"([{"type": "ST_PuzzleDisplay", "flowchart": "F", "Tile": "Tile", "Width": 4000}])",
                 "bad.json: object 'Q': field 'ST_PuzzleDisplay.Width': must be <= 16"},
        BadValue{R"([{"type": "ST_PuzzleDisplay", "flowchart": "F", "Tile": "Plain"}])",
                 "bad.json: object 'Q': field 'ST_PuzzleDisplay.Tile': the template 'Plain' has no ST_PuzzleTile"},
        BadValue{R"([{"type": "InputFieldAnserChecker", "_inputField": "In", "answers": []}])",
                 "bad.json: object 'Q': field 'InputFieldAnserChecker.answers': needs at least one accepted answer"},
        BadValue{R"([{"type": "InputFieldAnserChecker", "_inputField": "In", "answers": ["abc", "Abc"]}])",
                 "bad.json: object 'Q': field 'InputFieldAnserChecker.answers[1]': 'Abc' must be lower case to ever "
                 "match"},
        BadValue{R"([{"type": "InputFieldAnserChecker", "isMulti": true, "multiInput": ["In", "In"],
                      "answerList": [{"multiAnswers": ["a"]}]}])",
                 "bad.json: object 'Q': field 'InputFieldAnserChecker.answerList': has 1 entries for 2 fields of "
                 "multiInput"},
        BadValue{R"([{"type": "InputFieldAnserChecker", "isMulti": true, "multiInput": ["In"],
                      "answerList": [{"multiAnswers": []}]}])",
                 "bad.json: object 'Q': field 'InputFieldAnserChecker.answerList[0].multiAnswers': needs at least one "
                 "accepted answer"},
        BadValue{R"([{"type": "Quiz_Timer", "fc": "F", "BlockName": "Up"}])",
                 "bad.json: object 'Q': field 'Quiz_Timer.SL': must be wired to the timer's slider"},
        BadValue{R"([{"type": "RabbitStage"}])",
                 "bad.json: object 'Q': field 'RabbitStage.flowchart': must be wired to the scene's flowchart"}));

}  // namespace
}  // namespace zt

/*
 * Checks typed answers against accepted ones and remembers right ones in the preferences.
 * checkContent() tests the wiring and the lists, start() refills fields answered on an earlier
 * visit, and AnswerCheck() or MultiAnswerCheck() does the comparing and ends in succeed() or the
 * failed object. Saving and refilling share one key, the field's first accepted answer plus
 * StageName, so changing either of these loses what was remembered.
 */
#include "stages/answer_checker.h"

#include "platform/engine/field_codecs.h"
#include "platform/services/prefs.h"
#include "shell/pref_keys.h"

namespace zt {
namespace {

// Changes A to Z alone; other bytes, such as those of accented UTF-8 letters, stay as they are.
// "Tiger 2" becomes "tiger 2".
std::string lowerCased(std::string s) {
    for (char& ch : s)
        if (ch >= 'A' && ch <= 'Z') ch = static_cast<char>(ch - 'A' + 'a');
    return s;
}

// The typed text is lower-cased before it is compared, so an accepted answer with capitals
// could never be matched.
Outcome<> checkAnswers(const std::vector<std::string>& list, const std::string& field) {
    if (list.empty()) return fault(field + ": needs at least one accepted answer");
    for (size_t i = 0; i < list.size(); ++i)
        if (lowerCased(list[i]) != list[i])
            return fault(field + "[" + std::to_string(i) + "]: '" + list[i] + "' must be lower case to ever match");
    return {};
}

}  // namespace

void InputFieldAnserChecker::_multiAnswers::describe(ClassInfo<_multiAnswers>& c) {
    c.field("multiAnswers", &_multiAnswers::multiAnswers);
}

// Single mode looks at _inputField and answers, multi mode at multiInput and answerList, so
// leftovers of the unused mode are not reported. Extra answerList entries are allowed but too few
// are not, since field i is checked against entry i.
Outcome<> InputFieldAnserChecker::checkContent() const {
    if (isBlock && !_flowchart) return fault("_flowchart: must be wired when isBlock is set");
    if (isBlock && completeBlock.empty()) return fault("completeBlock: must name a block when isBlock is set");
    if (!isMulti) {
        if (!_inputField) return fault("_inputField: must be wired in single mode");
        return checkAnswers(answers, "answers");
    }
    if (answerList.size() < multiInput.size())
        return fault("answerList: has " + std::to_string(answerList.size()) + " entries for " +
                     std::to_string(multiInput.size()) + " fields of multiInput");
    for (size_t i = 0; i < multiInput.size(); ++i) {
        if (!multiInput[i]) return fault("multiInput[" + std::to_string(i) + "]: must be wired to an input field");
        if (auto c = checkAnswers(answerList[i].multiAnswers, "answerList[" + std::to_string(i) + "].multiAnswers"); !c)
            return c;
    }
    return {};
}

void InputFieldAnserChecker::start() {
    multiIsCorrect.assign(multiInput.size(), 0);
    PrefStore& prefs = engine().prefs();
    if (isMulti) {
        // Stops at the shorter list, so the indexes stay in range even when the two lists differ
        // in length.
        for (size_t i = 0; i < multiInput.size() && i < answerList.size(); ++i) {
            const auto& list = answerList[i].multiAnswers;
            if (!list.empty() && multiInput[i] && isTrue(prefs, rememberedKey(list[0]))) multiInput[i]->text = list[0];
        }
    } else if (!answers.empty() && _inputField && isTrue(prefs, rememberedKey(answers[0]))) {
        _inputField->text = answers[0];
    }
}

// A block takes the place of the complete object: with isBlock set, complete is not shown.
void InputFieldAnserChecker::succeed() {
    if (isBlock) {
        if (_flowchart) _flowchart->ExecuteBlock(completeBlock);
    } else {
        setShown(complete, true);
    }
}

void InputFieldAnserChecker::AnswerCheck() {
    if (!_inputField || answers.empty()) return;
    const std::string typed = lowerCased(_inputField->text);
    for (const std::string& a : answers) {
        if (typed != a) continue;
        isCorrect = true;
        // Stored under the first answer whichever one was typed, because start() looks up that key
        // alone. With answers "lion" and "lions" and StageName "Zoo", typing Lions sets lionZoo. A
        // hint question is not remembered.
        if (!isHint) engine().prefs().setString(rememberedKey(answers[0]), keys::kTrue);
        succeed();
        break;
    }
    // isCorrect lasts for one check: it is reset after a success so that a later wrong text shows
    // failed.
    if (!isCorrect)
        setShown(failed, true);
    else
        isCorrect = false;
}

void InputFieldAnserChecker::MultiAnswerCheck() {
    multiIsCorrect.resize(multiInput.size(), 0);
    x = 0;
    for (size_t i = 0; i < multiInput.size(); ++i) {
        const std::vector<std::string> none;
        const auto& list = i < answerList.size() ? answerList[i].multiAnswers : none;
        const std::string typed = multiInput[i] ? lowerCased(multiInput[i]->text) : std::string();
        for (const std::string& a : list) {
            if (typed != a) continue;
            multiIsCorrect[i] = 1;
            // Each right field is remembered by itself, even when others in the row are still
            // wrong.
            engine().prefs().setString(rememberedKey(list[0]), keys::kTrue);
        }
        x += multiIsCorrect[i];
        engine().log(std::to_string(x));
        // A field adds at most 1 to x, so the total can be reached only at the last one: with
        // three fields, x is 3 at i = 2 and no earlier.
        if (x == static_cast<int>(multiInput.size())) {
            tempMultiCurrect = true;
            succeed();
        }
    }
    if (!tempMultiCurrect) setShown(failed, true);
}

void InputFieldAnserChecker::describe(ClassInfo<InputFieldAnserChecker>& c) {
    c.field("_flowchart", &InputFieldAnserChecker::_flowchart).field("isMulti", &InputFieldAnserChecker::isMulti);
    c.field("_inputField", &InputFieldAnserChecker::_inputField);
    c.field("multiInput", &InputFieldAnserChecker::multiInput).field("answers", &InputFieldAnserChecker::answers);
    c.field("answerList", &InputFieldAnserChecker::answerList);
    c.field("isBlock", &InputFieldAnserChecker::isBlock).field("isHint", &InputFieldAnserChecker::isHint);
    c.field("complete", &InputFieldAnserChecker::complete);
    c.field("completeBlock", &InputFieldAnserChecker::completeBlock).namesBlock("completeBlock", "_flowchart");
    c.field("failed", &InputFieldAnserChecker::failed).field("StageName", &InputFieldAnserChecker::StageName);
    c.op("AnswerCheck", &InputFieldAnserChecker::AnswerCheck);
    c.op("MultiAnswerCheck", &InputFieldAnserChecker::MultiAnswerCheck);
}

}  // namespace zt

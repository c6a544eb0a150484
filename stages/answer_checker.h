#pragma once
// A question answered by typing: compares what the player typed (lower-cased) with the accepted
// answers, reports success by a block or an object, failure by another object, and remembers a
// correctly answered question so the answer is filled in again on the next visit. Single mode
// checks one field; multi mode a row of fields that must all be answered.
#include <string>
#include <vector>

#include "platform/engine/engine.h"
#include "platform/engine/flowchart.h"
#include "platform/ui/controls.h"

namespace zt {

class InputFieldAnserChecker : public Behaviour {
public:
    // The accepted answers of one field of a multi-mode question; the first is its main answer.
    struct _multiAnswers {
        std::vector<std::string> multiAnswers;
        static void describe(ClassInfo<_multiAnswers>& c);
    };

    Ref<Flowchart> _flowchart;
    bool isMulti = false;
    Ref<InputField> _inputField;
    std::vector<Ref<InputField>> multiInput;
    std::vector<std::string> answers;
    std::vector<_multiAnswers> answerList;
    bool isBlock = false;
    bool isHint = false;
    Ref<SceneObject> complete;
    std::string completeBlock;
    Ref<SceneObject> failed;
    std::string StageName;

    void start() override;
    Outcome<> checkContent() const override;
    void AnswerCheck();
    void MultiAnswerCheck();

    static void describe(ClassInfo<InputFieldAnserChecker>& c);

private:
    std::string rememberedKey(const std::string& mainAnswer) const { return mainAnswer + StageName; }
    void succeed();
    bool isCorrect = false;
    std::vector<int> multiIsCorrect;
    int x = 0;
    bool tempMultiCurrect = false;
};

}  // namespace zt

#pragma once
// The quiz after each mission: the right answer leads to the result panel, a wrong one locks
// the quiz for a count-down.
#include <string>
#include <vector>

#include "missions/mission_game.h"

namespace zt {

class QuizPanel : public MissionGame {
public:
    std::vector<Ref<SceneObject>> quizList;  // entry N−1: the quiz of mission N
    Ref<SceneObject> touchX;                 // blocks input once the answer is right
    Ref<SceneObject> coundDonwBG;            // the count-down overlay after a wrong answer
    Ref<Text> curTimeText;
    float xTime = 0;                   // seconds of the lock; wraps back to 5
    std::vector<std::string> whyList;  // entry N−1: why quiz N's wrong answer is wrong
    Ref<Text> whyText;                 // where the lock shows it

    void MissionQuiz(SceneObject* button);
    void Open(int entry);  // shows the quiz of mission entry + 1
    void Close();          // hides every quiz
    bool locked() const { return countDown; }

    void update() override;
    Outcome<> checkContent() const override;
    static void describe(ClassInfo<QuizPanel>& c);

private:
    Sequence CountDown();
    void Answered();
    std::string whyOf(const SceneObject& control) const;
    bool countDown = false;
    std::string scratch_;
};

}  // namespace zt

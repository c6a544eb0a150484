#pragma once
// Mission 3: six typed plant names judged together, then six timed questions answered with
// shuffled buttons before the bomb timer runs out.
#include <string>
#include <vector>

#include "missions/mission_game.h"

namespace zt {

class MissionAnswers : public MissionGame {
public:
    // the typed names
    std::vector<Ref<InputField>> inputFieldList;
    std::vector<Ref<SceneObject>> oList;  // the right mark of each field
    std::vector<Ref<SceneObject>> xList;  // the wrong mark of each field
    std::vector<Ref<Button>> m3ButtonList;
    Ref<SceneObject> mission31;
    Ref<SceneObject> guide32;
    Ref<Button> checkButton;        // "확인": judges the names; off once all six are right
    Ref<SceneObject> m31WrongText;  // says the names marked X were wrong and emptied, for a moment
    // the timed answers
    std::vector<Ref<SceneObject>> qImageList;  // the questions still to answer
    std::vector<Ref<SceneObject>> posList;     // the places the answer buttons are dealt to
    std::vector<Ref<SceneObject>> buttonList;
    std::vector<Ref<SceneObject>> buttonTextList;
    Ref<SceneObject> question;  // the question on screen
    Ref<SceneObject> textParent;
    Ref<SceneObject> bombEffect2;
    Ref<SceneObject> m32failed;
    float bombTime = 0;
    float maxBombTime = 0;
    Ref<Image> bar;
    bool answer1 = false, answer2 = false, answer3 = false, answer4 = false, answer5 = false, answer6 = false;
    bool mission32Start = false;  // the bomb timer runs

    void Answer();
    void Mission32Play();
    void AnswerClick(SceneObject* button);
    void Mission32ReStart();
    // The hearts are back: the bomb timer runs again if the timed answers are under way.
    void Revived();
    int rightAnswers() const { return mission3Score; }

    void update() override;
    Outcome<> checkContent() const override;
    static void describe(ClassInfo<MissionAnswers>& c);

private:
    void Missio31Clear();
    void Mission32();
    void BombTimer();
    void DrawQuestion();
    std::string typedNames() const;  // the six fields as they stand, for telling a repeat apart
    Sequence ButtonEnable();

    int mission3Score = 0;
    bool namesRight_ = false;         // all six names right: the first half is done
    bool secondHalfRunning_ = false;  // the timed answers dealt and not yet all right
};

}  // namespace zt

#pragma once
// Mission 8: the number the panel leads the player to; only "73" is right.
#include <vector>

#include "missions/mission_game.h"

namespace zt {

class MissionNumberEntry : public MissionGame {
public:
    Ref<InputField> m8InputField;
    std::vector<Ref<SceneObject>> m8buttonList;  // the panel's buttons, all hidden after a wrong number
    Ref<Button> submitButton;                    // "확인": off once the number is right
    std::vector<Ref<SceneObject>> m8FaceList;    // what each button hides, entry by entry
    Ref<SceneObject> m8WrongText;                // says the number was wrong, for a moment

    void M8Btn(SceneObject* button);
    void M8AnswerCheck();

    Outcome<> checkContent() const override;
    static void describe(ClassInfo<MissionNumberEntry>& c);

private:
    void M8Clear();
    bool solved_ = false;
};

}  // namespace zt

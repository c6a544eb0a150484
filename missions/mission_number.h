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

    void M8Btn(SceneObject* button);
    void M8AnswerCheck();

    static void describe(ClassInfo<MissionNumberEntry>& c);

private:
    void M8Clear();
    bool solved_ = false;
};

}  // namespace zt

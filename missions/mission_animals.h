#pragma once
// Mission 7: pick the right animal, then press the six arrows of the boxes in the right order.
#include <vector>

#include "missions/mission_game.h"

namespace zt {

class MissionAnimals : public MissionGame {
public:
    std::vector<Ref<SceneObject>> m7FailList;  // the failure pictures of the five wrong animals
    std::vector<Ref<SceneObject>> animalList;  // entries 0 ... 4 the wrong animals, 5 the right one
    std::vector<Ref<SceneObject>> box1, box2, box3, box4, box5, box6;  // marks: up, down, left, right
    Ref<SceneObject> mission71, mission72;                             // the panels of the two halves
    Ref<SceneObject> m7TouchX;
    Ref<SceneObject> errorText;
    Ref<AudioSource> iron;
    Ref<AudioSource> animalSound;  // the voice of the animal to find

    void PlayAnimalSound();  // at the start (the intro block) and from "소리 다시 듣기"
    void Mission7(SceneObject* button);
    void M71Clear();
    void M72(SceneObject* button);
    int presses() const { return boxCount; }  // arrow presses since the last reset

    Outcome<> checkContent() const override;
    static void describe(ClassInfo<MissionAnimals>& c);

private:
    Sequence FailBtn(int entry);
    void IronPlay();
    void Mission72();
    Sequence m7TouchOff();
    void BoxClear();
    void M72Clear();

    bool m7answer1 = false, m7answer2 = false, m7answer3 = false, m7answer4 = false, m7answer5 = false,
         m7answer6 = false;
    int boxCount = 0;
    bool animalFound_ = false;  // the right animal was picked: the first half's buttons are off
    bool failing_[5] = {};      // that wrong animal's failure is on the screen
};

}  // namespace zt

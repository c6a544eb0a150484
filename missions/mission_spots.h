#pragma once
// Mission 2: four right spots to touch without a wrong one in between.
#include <vector>

#include "missions/mission_game.h"

namespace zt {

class MissionSpots : public MissionGame {
public:
    std::vector<Ref<Button>> mission2ButtonList;  // every spot, enabled again after a wrong one
    std::vector<Ref<SceneObject>> m2ImageList;    // the marks of the four right spots

    void FindX(SceneObject* button);
    int found() const { return answerScore; }  // right spots in the current streak

    Outcome<> checkContent() const override;
    static void describe(ClassInfo<MissionSpots>& c);

private:
    void Missio2Clear();
    int answerScore = 0;
};

}  // namespace zt

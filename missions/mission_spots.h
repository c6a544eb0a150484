#pragma once
// Mission 2: four right spots to touch without a wrong one in between.
#include <string>
#include <vector>

#include "missions/mission_game.h"

namespace zt {

class MissionSpots : public MissionGame {
public:
    std::vector<Ref<Button>> mission2ButtonList;  // every spot, enabled again after a wrong one
    std::vector<Ref<SceneObject>> m2ImageList;    // the marks of the four right spots
    Ref<SceneObject> m2WrongText;                 // says a wrong spot was touched, for a moment
    Ref<Text> m2FoundText;                        // how many right spots are found so far
    std::string m2FoundFormat;                    // its line, "{n}" standing for the number

    void FindX(SceneObject* button);
    int found() const { return answerScore; }  // right spots in the current streak

    Outcome<> checkContent() const override;
    static void describe(ClassInfo<MissionSpots>& c);

private:
    void Missio2Clear();
    std::string foundLine(int found) const;
    int answerScore = 0;
};

}  // namespace zt

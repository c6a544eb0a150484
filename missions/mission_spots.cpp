/*
 * Judges each touch on a spot by the button's name and keeps the streak of right ones in
 * answerScore. A right spot adds one, marks itself and stops taking touches; an "X" sets the
 * streak back to zero and reopens every spot. The fourth right spot in a row leads, after a
 * second, to the banner. The content check holds the scene to the names FindX understands.
 */
#include "missions/mission_spots.h"

#include "platform/engine/field_codecs.h"
#include "shell/sound_manager.h"

namespace zt {
namespace {

// The right spots and the entry of m2ImageList that marks each.
constexpr const char* kRightSpots[4] = {"Answer1", "Answer2", "Answer3", "Answer5"};

}  // namespace

void MissionSpots::FindX(SceneObject* button) {
    if (!button || outOfHearts()) return;
    if (button->name() == "X") {
        // Wrong spots share the name "X", so the path tells them apart.
        std::string spot = button->path();
        // A repeat ends here, before the damage and the reset.
        if (sameWrongMove(spot)) return;
        wrongMove(m2WrongText, 1.5, std::move(spot));
        answerScore = 0;
        playSound("wrongAnswer");
        engine().vibrate();
        damage();
        for (auto& mark : m2ImageList) setShown(mark, false);
        for (auto& spot : mission2ButtonList)
            if (spot) spot->interactable = true;
        if (m2FoundText) m2FoundText->text = foundLine(0);
        return;
    }
    for (int i = 0; i < 4; ++i) {
        // The mark follows the place in kRightSpots, not the digit in the name: "Answer5" is index
        // 3 and shows m2ImageList[3].
        if (button->name() != kRightSpots[i]) continue;
        playSound("RightAnswer");
        answerScore += 1;
        // Without this a second touch on the same spot would count again towards the four.
        if (auto* b = button->get<Button>()) b->interactable = false;
        if (i < static_cast<int>(m2ImageList.size())) setShown(m2ImageList[i], true);
        setShown(m2WrongText, false);
        if (m2FoundText) m2FoundText->text = foundLine(answerScore);
        if (answerScore == 4) callLater(&MissionSpots::Missio2Clear, 1.0f);
        return;
    }
}

std::string MissionSpots::foundLine(int found) const {
    std::string line = m2FoundFormat;
    // Only the first "{n}" is replaced, so "{n} / 4" with 2 found reads "2 / 4"; a format without
    // it is shown unchanged.
    if (auto at = line.find("{n}"); at != std::string::npos) line.replace(at, 3, std::to_string(found));
    return line;
}

void MissionSpots::Missio2Clear() { banner(MissionManager::Banner::Spots); }

Outcome<> MissionSpots::checkContent() const {
    if (auto c = check::all(MissionGame::checkContent(), needEntries("m2ImageList", m2ImageList.size(), 4)); !c)
        return c;
    // Every spot answers a touch: a right one by its name, any other as "X". A spot named
    // otherwise would take the touch and do nothing.
    for (const auto& spot : mission2ButtonList) {
        // Empty entries pass, as FindX skips them too when it reopens the spots.
        if (!spot) continue;
        const std::string& name = spot->object().name();
        bool known = name == "X";
        for (const char* right : kRightSpots) known = known || name == right;
        if (!known)
            return fault("mission2ButtonList: the spot '" + spot->object().path() +
                         "' is neither a right spot (Answer1, Answer2, Answer3, Answer5) nor a wrong one (X)");
    }
    return {};
}

void MissionSpots::describe(ClassInfo<MissionSpots>& c) {
    c.field("mission2ButtonList", &MissionSpots::mission2ButtonList).field("m2ImageList", &MissionSpots::m2ImageList);
    c.field("m2WrongText", &MissionSpots::m2WrongText).field("m2FoundText", &MissionSpots::m2FoundText);
    c.field("m2FoundFormat", &MissionSpots::m2FoundFormat);
}

}  // namespace zt

#include "puzzle/puzzle_game_manager.h"

#include "platform/engine/field_codecs.h"
#include "platform/services/prefs.h"
#include "shell/pref_keys.h"

namespace zt {

bool PuzzleGameManager::checkContent(std::string& err) const {
    if (!stp) return err = "stp: must be wired to the puzzle board", false;
    if (!fc) return err = "fc: must be wired to the scene's flowchart", false;
    return true;
}

void PuzzleGameManager::update() {
    if (isEnded || !stp || !stp->Complete) return;
    isEnded = true;
    engine().prefs().setString(keys::kPandaGame2, keys::kTrue);
    if (fc) fc->ExecuteBlock("Clear");
}

void PuzzleGameManager::describe(ClassInfo<PuzzleGameManager>& c) {
    c.field("stp", &PuzzleGameManager::stp).field("fc", &PuzzleGameManager::fc);
    c.usesBlock("Clear");
}

}  // namespace zt

/*
 * Polls the board's Complete flag on update and reacts the first time it is true, saving the
 * result before the flowchart block runs.
 */
#include "puzzle/puzzle_game_manager.h"

#include "platform/engine/field_codecs.h"
#include "platform/services/prefs.h"
#include "shell/pref_keys.h"

namespace zt {

Outcome<> PuzzleGameManager::checkContent() const {
    if (!stp) return fault("stp: must be wired to the puzzle board");
    if (!fc) return fault("fc: must be wired to the scene's flowchart");
    return {};
}

void PuzzleGameManager::update() {
    if (isEnded || !stp || !stp->Complete) return;
    // Complete stays true afterwards, so without this latch the save and the block would repeat on
    // each update.
    isEnded = true;
    engine().prefs().setString(keys::kPandaGame2, keys::kTrue);
    if (fc) fc->ExecuteBlock("Clear");
}

void PuzzleGameManager::describe(ClassInfo<PuzzleGameManager>& c) {
    c.field("stp", &PuzzleGameManager::stp).field("fc", &PuzzleGameManager::fc);
    c.usesBlock("Clear");
}

}  // namespace zt

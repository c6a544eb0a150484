/*
 * Enters the puzzle's board, tile and game manager classes in the class registry under their type
 * names, in one call.
 */
#include "platform/engine/reflect.h"
#include "puzzle/puzzle_display.h"
#include "puzzle/puzzle_game_manager.h"
#include "puzzle/puzzle_tile.h"

namespace zt {

void registerPuzzleClasses(ClassRegistry& r) {
    r.add<ST_PuzzleDisplay>("ST_PuzzleDisplay");
    r.add<ST_PuzzleTile>("ST_PuzzleTile");
    r.add<PuzzleGameManager>("PuzzleGameManager");
}

}  // namespace zt

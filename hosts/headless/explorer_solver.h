#pragma once
// The explorer's one learned skill: solving the panda's sliding puzzle as a patient player
// would, one tile next to the hole at a time, along a shortest way home.
#include <optional>
#include <string>

namespace zt {

class Engine;

// The tile (by path) to touch next on the live sliding puzzle, or nothing when there is no
// board to solve now (none shown, still scrambling, or whole).
std::optional<std::string> slidingPuzzleMove(Engine& e);

}  // namespace zt

#pragma once
// The explorer's one learned skill: solving a sliding puzzle (any board of up to nine cells) as
// a patient player would, one tile next to the hole at a time, along a shortest way home.
#include <optional>
#include <string>

namespace zt {

class Engine;

// The tile (by path) to touch next on the live sliding puzzle; an empty name when every tile
// stands home and the board has yet to see it (the tiles still gliding there: a player waits
// rather than touching one off again); nothing when there is no board to solve now (none
// shown, still scrambling, or whole).
std::optional<std::string> slidingPuzzleMove(Engine& e);

}  // namespace zt

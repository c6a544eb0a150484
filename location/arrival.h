#pragma once
// The one arrival rule of every guidance (the stations, Mission Mode, the standalone display):
// the player has arrived when the game has a position and its distance to the target is within
// the radius, both ends included. No position (none yet, location switched off, refused or
// failed, only fixes the filter would not take) is never an arrival, whatever the last fix said.

namespace zt {

// `radius` is single precision, as the play state's `myDis` and the display's `animalDis` are;
// its negation, the lower bound, is taken in single precision too. A distance that is not a
// number is never inside.
inline bool withinRadius(double metres, float radius) {
    const float below = -radius;
    return metres <= static_cast<double>(radius) && metres >= static_cast<double>(below);
}

inline bool arrived(double metres, float radius, bool hasPosition) {
    return hasPosition && withinRadius(metres, radius);
}

}  // namespace zt

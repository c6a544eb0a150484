#pragma once
// One tile of the sliding puzzle, a direct child of its board. It glides towards its target cell
// every frame and, on a touch, asks the board whether it may slide into the hole.
#include "platform/engine/engine.h"

namespace zt {

class ST_PuzzleTile : public Behaviour {
public:
    static constexpr const char* kTypeName = "ST_PuzzleTile";
    Vec3 TargetPosition;
    bool Active = true;  // false only for the hole
    bool CorrectLocation = false;
    Vec2 ArrayLocation;  // home cell (column, row)
    Vec2 GridLocation;   // the cell it stands in now

    void awake() override;
    void onPointerDown() override { ExecuteAdditionalMove(); }
    void ExecuteAdditionalMove();
    // Steps the tile towards TargetPosition once per frame until it arrives.
    Sequence UpdatePosition();

    static void describe(ClassInfo<ST_PuzzleTile>& c);
};

}  // namespace zt

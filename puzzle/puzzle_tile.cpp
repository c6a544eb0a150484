/*
 * Glides a tile to its target with a sequence, while the board decides what that target is.
 * GridLocation changes as soon as the board accepts a move, but CorrectLocation is refreshed only
 * on arrival.
 */
#include "puzzle/puzzle_tile.h"

#include "platform/engine/field_codecs.h"
#include "platform/engine/parts.h"
#include "puzzle/puzzle_display.h"

namespace zt {
namespace {
// Squared distance under which a tile counts as arrived (a distance below 1e-5).
constexpr float kArrived = 9.99999944e-11f;
}  // namespace

void ST_PuzzleTile::awake() {
    // Starting with the target at its own position makes the tile count as arrived until the board
    // assigns a cell.
    TargetPosition = object().local().position;
    startSequence(UpdatePosition());
}

void ST_PuzzleTile::ExecuteAdditionalMove() {
    SceneObject* parent = object().parent();
    auto* board = parent ? parent->get<ST_PuzzleDisplay>() : nullptr;
    if (!board) return;
    TargetPosition = board->GetTargetLocation(*this);
    startSequence(UpdatePosition());
}

Sequence ST_PuzzleTile::UpdatePosition() {
    for (;;) {
        Vec3 d = object().local().position - TargetPosition;
        if (d.x * d.x + d.y * d.y + d.z * d.z < kArrived) {
            Vec2 g = ArrayLocation - GridLocation;
            CorrectLocation = g.x * g.x + g.y * g.y < kArrived;
            // The hole is hidden and stops taking touches here, at the end of a glide.
            if (!Active) {
                if (auto* r = object().get<Renderer>()) r->setEnabled(false);
                if (auto* c = object().get<Collider3D>()) c->setEnabled(false);
            }
            co_return;
        }
        // Covers a share of the remaining distance: 20% for a 0.02 second frame. The clamp keeps
        // frames over 0.1 seconds from overshooting.
        object().setLocalPosition(lerp(object().local().position, TargetPosition, clamp01(10 * engine().deltaTime())));
        co_await nextFrame();
    }
}

void ST_PuzzleTile::describe(ClassInfo<ST_PuzzleTile>& c) {
    c.field("TargetPosition", &ST_PuzzleTile::TargetPosition).field("Active", &ST_PuzzleTile::Active);
    c.field("CorrectLocation", &ST_PuzzleTile::CorrectLocation);
    c.field("ArrayLocation", &ST_PuzzleTile::ArrayLocation).field("GridLocation", &ST_PuzzleTile::GridLocation);
}

}  // namespace zt

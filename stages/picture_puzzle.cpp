#include "stages/picture_puzzle.h"

#include "platform/engine/field_codecs.h"
#include "shell/sound_manager.h"
#include "stages/station_stage.h"

namespace zt {
namespace {

constexpr float kTurnSeconds = 0.15f;

// A piece's picture turned counter-clockwise by `turns` quarters: the tap turns it back clockwise.
Quat turned(int turns) { return Quat::fromEuler({0, 0, 90.0f * static_cast<float>(turns)}); }

}  // namespace

Outcome<> PicturePuzzle::checkContent() const {
    if (!stage) return fault("stage: must be wired to the object of the station's stage behaviour");
    if (pieces.empty()) return fault("pieces: must list the puzzle's pieces");
    return {};
}

void PicturePuzzle::start() {
    // Drawn from a copy of the game's sequence: the course's other draws (a guidance's target, an
    // opening) stay the same whether or not a puzzle was played on the way.
    Random scramble = engine().random();
    turns_.assign(pieces.size(), 0);
    for (size_t i = 0; i < pieces.size(); ++i) {
        turns_[i] = scramble.range(1, 4);
        if (SceneObject* p = pieces[i].get()) p->setLocalRotation(turned(turns_[i]));
    }
}

int PicturePuzzle::indexOf(const SceneObject* piece) const {
    for (size_t i = 0; i < pieces.size(); ++i)
        if (piece && pieces[i].get() == piece) return static_cast<int>(i);
    return -1;
}

int PicturePuzzle::turnsLeft(const SceneObject* piece) const {
    int i = indexOf(piece);
    return i < 0 || static_cast<size_t>(i) >= turns_.size() ? -1 : turns_[static_cast<size_t>(i)];
}

void PicturePuzzle::pulse(SceneObject& piece) {
    piece.setLocalScale({1.12f, 1.12f, 1});
    engine().tweenScale(&piece, {1, 1, 1}, 0.2f);
}

void PicturePuzzle::Turn(SceneObject* piece) {
    int i = indexOf(piece);
    if (i < 0 || static_cast<size_t>(i) >= turns_.size()) return;
    int& left = turns_[static_cast<size_t>(i)];
    if (left == 0) {  // already in place: it says so and stays
        pulse(*piece);
        return;
    }
    --left;
    engine().tweenRotation(piece, turned(left), kTurnSeconds);
    if (left > 0) return;
    pulse(*piece);
    playSound("Click");
    if (SceneObject* s = stage.get())
        if (auto* st = s->get<StationStage>()) st->PuzzleEND(piece);
}

void PicturePuzzle::describe(ClassInfo<PicturePuzzle>& c) {
    c.field("stage", &PicturePuzzle::stage).field("pieces", &PicturePuzzle::pieces);
    c.op("Turn", &PicturePuzzle::Turn);
}

}  // namespace zt

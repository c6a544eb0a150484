#pragma once
// The base of every game behaviour: lifecycle hooks, timed sequences and delayed calls.
#include <cstdint>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/engine/outcome.h"
#include "platform/engine/scene_object.h"
#include "platform/engine/sequence.h"
#include "platform/util/invariant.h"

namespace zt {

class Collider2D;

using SequenceId = uint64_t;

class Behaviour : public Component {
public:
    ~Behaviour() override;

    // Hooks, called by the engine in the documented frame order (see engine.h).
    virtual void awake() {}
    virtual void onEnable() {}
    virtual void onDisable() {}
    virtual void start() {}
    virtual void update() {}
    virtual void onTriggerEnter2D(Collider2D& /*other*/) {}
    virtual void onGUI() {}
    virtual void onApplicationQuit() {}
    virtual void onDestroy() {}
    // The primary pointer went down on this object's 3D collider.
    virtual void onPointerDown() {}
    // True for a behaviour whose screen must not go dark while it runs (one that walks the
    // player to a spot and sounds an alarm there); hosts with a screen lock ask the engine.
    virtual bool keepsScreenAwake() const { return false; }
    // True for a behaviour whose object's rectangle must leave the screen's texts and controls
    // uncovered (a small map laid beside them), shown or not: the layout check holds it to that.
    virtual bool keepsClear() const { return false; }

    // Starts a sequence; its first step runs before this returns.
    SequenceId startSequence(Sequence s);
    void stopSequence(SequenceId id);
    void stopAllSequences();
    size_t runningSequences() const { return sequences_.size(); }

    // Calls one of this behaviour's own operations by name after `seconds` (for content, which
    // names its steps; the game's own steps use the typed form below).
    // A fault (also logged) when the behaviour has no such operation.
    Outcome<> callLater(std::string_view operation, float seconds);
    // Calls one of this behaviour's own steps after `seconds`: callLater(&Car::MoveFalse, 0.15f).
    // The step needs no entry in the operation table, a rename is a compile error, and the call
    // is dropped quietly when the behaviour has been destroyed by then.
    using Step = void (Behaviour::*)();
    template <class T>
    void callLater(void (T::*step)(), float seconds) {
        static_assert(std::is_base_of_v<Behaviour, T>, "a delayed step belongs to a behaviour");
        ZT_ASSERT(dynamic_cast<T*>(this), "a behaviour delays only its own steps");
        callLaterStep(static_cast<Step>(step), seconds);
    }

private:
    friend class Engine;
    struct Running {
        SequenceId id;
        Sequence::Handle handle;
    };
    bool started_ = false;
    bool awoken_ = false;
    bool enabledCalled_ = false;
    std::vector<Running> sequences_;
    SequenceId nextId_ = 1;
    // A sequence may stop itself (or hide its own object) while it runs; it is destroyed only
    // once it has suspended again.
    Sequence::Handle resuming_{};
    bool killResuming_ = false;
    void resumeOne(Sequence::Handle h);
    bool resumeDue(Engine& e);
    void callLaterStep(Step step, float seconds);
};

}  // namespace zt

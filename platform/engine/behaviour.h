#pragma once
// The base of every game behaviour: lifecycle hooks, timed sequences and delayed calls.
#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/engine/scene_object.h"
#include "platform/engine/sequence.h"

namespace zt {

class Collider2D;

using SequenceId = uint64_t;

// What a by-name call did.
enum class CallResult { Called, UnknownOperation, BadArgument, TargetGone };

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

    // Starts a sequence; its first step runs before this returns.
    SequenceId startSequence(Sequence s);
    void stopSequence(SequenceId id);
    void stopAllSequences();
    size_t runningSequences() const { return sequences_.size(); }

    // Calls one of this behaviour's own operations by name after `seconds`.
    CallResult callLater(std::string_view operation, float seconds);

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
};

}  // namespace zt

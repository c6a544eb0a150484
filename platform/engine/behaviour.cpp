/*
 * Runs a behaviour's sequences across frames. A wait records in the sequence's promise when it may
 * go on: a time, the frame it suspended in and perhaps a request. resumeDue, called from
 * Engine::frame, tests these and passes sequences that are due to resumeOne, which also destroys
 * those that finished or were stopped. A stop made from inside the running sequence just sets
 * killResuming_, since a coroutine must not be destroyed while it executes.
 */
#include "platform/engine/behaviour.h"

#include <algorithm>

#include "platform/engine/engine.h"
#include "platform/services/http.h"

namespace zt {

void WaitSeconds::await_suspend(Sequence::Handle h) const noexcept {
    Engine& e = Engine::current();
    h.promise().resumeAt = e.time() + seconds;
    h.promise().suspendedFrame = e.frameCount();
}

// The time is already reached, so the frame number alone holds the sequence back until the next
// frame.
void WaitNextFrame::await_suspend(Sequence::Handle h) const noexcept {
    Engine& e = Engine::current();
    h.promise().resumeAt = e.time();
    h.promise().suspendedFrame = e.frameCount();
}

// A null or finished request does not suspend at all; the sequence carries on in the same frame.
bool WaitRequest::await_ready() const noexcept { return !request || request->isDone(); }

void WaitRequest::await_suspend(Sequence::Handle h) const noexcept {
    Engine& e = Engine::current();
    h.promise().resumeAt = e.time();
    h.promise().suspendedFrame = e.frameCount();
    h.promise().request = request;
}

Behaviour::~Behaviour() { stopAllSequences(); }

void Behaviour::resumeOne(Sequence::Handle h) {
    // The outer values are saved because a running sequence can start another one, which comes
    // through here again before the first has suspended.
    Sequence::Handle outer = resuming_;
    bool outerKill = killResuming_;
    resuming_ = h;
    killResuming_ = false;
    h.resume();
    bool kill = killResuming_ || h.done();
    resuming_ = outer;
    killResuming_ = outerKill;
    if (kill) {
        // The entry is looked up again by handle, because the resumed code may have added to or
        // cleared the list.
        for (auto& r : sequences_)
            if (r.handle == h) r.handle = {};
        h.destroy();
    }
}

SequenceId Behaviour::startSequence(Sequence s) {
    Sequence::Handle h = s.release();
    if (!h) return 0;
    SequenceId id = nextId_++;
    sequences_.push_back({id, h});
    // The sequence is already listed, so stopSequence can destroy it before its first step. The
    // caller still gets an id, though nothing runs under it.
    if (!isActiveAndEnabled()) {
        // Like a hidden object, a disabled behaviour runs no sequences.
        stopSequence(id);
        return id;
    }
    resumeOne(h);  // the first step runs at once
    return id;
}

void Behaviour::stopSequence(SequenceId id) {
    for (auto& r : sequences_) {
        if (r.id != id || !r.handle) continue;
        if (r.handle == resuming_)
            killResuming_ = true;
        else
            r.handle.destroy();
        // The entry stays with an empty handle; erasing it here would shift the indexes resumeDue
        // may be walking.
        r.handle = {};
    }
}

void Behaviour::stopAllSequences() {
    for (auto& r : sequences_) {
        if (!r.handle) continue;
        if (r.handle == resuming_)
            killResuming_ = true;
        else
            r.handle.destroy();
    }
    sequences_.clear();
}

// Resumes every sequence whose wait is over. Sequences started meanwhile join the list and are
// looked at from the next frame on (their first step already ran).
bool Behaviour::resumeDue(Engine& e) {
    constexpr double kTolerance = 1e-9;  // ten waits of 0.1 s add up to 1 s
    size_t n = sequences_.size();
    for (size_t i = 0; i < n && i < sequences_.size(); ++i) {
        Sequence::Handle h = sequences_[i].handle;
        if (!h) continue;
        auto& p = h.promise();
        // A sequence that suspended in this frame waits for a later one, even if its time has
        // come.
        if (p.suspendedFrame >= e.frameCount()) continue;
        if (p.request) {
            if (!p.request->isDone()) continue;
            p.request.reset();
        } else if (e.time() + kTolerance < p.resumeAt) {
            continue;
        }
        resumeOne(h);
        if (!isActiveAndEnabled()) return false;
    }
    sequences_.erase(std::remove_if(sequences_.begin(), sequences_.end(), [](const Running& r) { return !r.handle; }),
                     sequences_.end());
    return true;
}

Outcome<> Behaviour::callLater(std::string_view operation, float seconds) {
    const OpInfo* op = info() ? info()->op(operation) : nullptr;
    if (!op) {
        auto missing =
            fault(std::string(info() ? info()->name : "?") + " has no operation '" + std::string(operation) + "'");
        engine().logError("callLater: " + missing.message);
        return missing;
    }
    engine().callLater(*this, *op, {}, seconds);
    return {};
}

void Behaviour::callLaterStep(Step step, float seconds) { engine().callLater(*this, step, seconds); }

}  // namespace zt

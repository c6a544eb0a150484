#pragma once
// Timed sequences: C++20 coroutines owned by their behaviour and resumed only by the frame tick.
//
//   Sequence Title::ShowStart() { co_await wait(2.0f); startButton->setActive(true); }
//
// A sequence is a member function (never a capturing lambda: captures die at the first
// suspension). Its first step runs as soon as it is started.
#include <coroutine>
#include <cstdint>
#include <memory>
#include <utility>

#include "platform/util/invariant.h"

namespace zt {

class HttpRequest;

class Sequence {
public:
    struct promise_type {
        double resumeAt = 0;  // game time at which a wait ends
        uint64_t suspendedFrame = 0;
        std::shared_ptr<HttpRequest> request;  // set while waiting on a web request

        Sequence get_return_object() { return Sequence{std::coroutine_handle<promise_type>::from_promise(*this)}; }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        // The game's code does not throw; an exception out of a step is a fault in the program.
        void unhandled_exception() { brokenInvariant("an exception escaped a timed sequence", __FILE__, __LINE__); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Sequence() = default;
    explicit Sequence(Handle h) : h_(h) {}
    Sequence(Sequence&& o) noexcept : h_(std::exchange(o.h_, {})) {}
    Sequence& operator=(Sequence&& o) noexcept {
        if (this != &o) {
            reset();
            h_ = std::exchange(o.h_, {});
        }
        return *this;
    }
    Sequence(const Sequence&) = delete;
    ~Sequence() { reset(); }
    Handle release() { return std::exchange(h_, {}); }

private:
    void reset() {
        if (h_) h_.destroy();
        h_ = {};
    }
    Handle h_;
};

// Awaitables. They read the clock of the engine that is running the frame.
struct WaitSeconds {
    double seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Sequence::Handle h) const noexcept;
    void await_resume() const noexcept {}
};
struct WaitNextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Sequence::Handle h) const noexcept;
    void await_resume() const noexcept {}
};
struct WaitRequest {
    std::shared_ptr<HttpRequest> request;
    bool await_ready() const noexcept;
    void await_suspend(Sequence::Handle h) const noexcept;
    void await_resume() const noexcept {}
};

inline WaitSeconds wait(double seconds) { return {seconds}; }
inline WaitNextFrame nextFrame() { return {}; }
inline WaitRequest untilDone(std::shared_ptr<HttpRequest> r) { return {std::move(r)}; }

}  // namespace zt

#pragma once
// Timed sequences: coroutines owned by a component and resumed by the runtime.
//
//   ef::Sequence Door::open() {
//       co_await ef::waitSeconds(0.5f);   // game time; stands still at time scale 0
//       co_await ef::nextFrame();
//       co_await ef::endOfFrame();
//   }
//
// Started with Component::startSequence, a sequence runs at once up to its first
// wait. It ends without its later steps when its object is deactivated or
// destroyed, or when it is stopped.
#include <exception>
#include <utility>

#include "engine/core/coroutine.h"

namespace ef {

enum class WaitKind { None, NextFrame, Seconds, EndOfFrame };

struct WaitRequest {
    WaitKind kind = WaitKind::None;
    float seconds = 0;
};

class Sequence {
public:
    struct promise_type {
        WaitRequest wait;
        bool finished = false;
        Sequence get_return_object() { return Sequence(coro::coroutine_handle<promise_type>::from_promise(*this)); }
        coro::suspend_always initial_suspend() noexcept { return {}; }
        coro::suspend_always final_suspend() noexcept {
            finished = true;
            return {};
        }
        void return_void() {}
        void unhandled_exception() { std::terminate(); }
    };
    using Handle = coro::coroutine_handle<promise_type>;

    Sequence() = default;
    explicit Sequence(Handle h) : handle_(h) {}
    Sequence(Sequence&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
    Sequence& operator=(Sequence&& o) noexcept {
        if (this != &o) {
            reset();
            handle_ = std::exchange(o.handle_, {});
        }
        return *this;
    }
    Sequence(const Sequence&) = delete;
    Sequence& operator=(const Sequence&) = delete;
    ~Sequence() { reset(); }

    explicit operator bool() const { return static_cast<bool>(handle_); }
    Handle release() { return std::exchange(handle_, {}); }

private:
    void reset() {
        if (handle_) handle_.destroy();
        handle_ = {};
    }
    Handle handle_{};
};

struct WaitAwaiter {
    WaitRequest request;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Sequence::Handle h) const noexcept { h.promise().wait = request; }
    void await_resume() const noexcept {}
};

inline WaitAwaiter nextFrame() { return {{WaitKind::NextFrame, 0}}; }
inline WaitAwaiter waitSeconds(float seconds) { return {{WaitKind::Seconds, seconds}}; }
inline WaitAwaiter endOfFrame() { return {{WaitKind::EndOfFrame, 0}}; }

// Identifies a started sequence; stays valid (and harmless) after it ends.
struct SequenceHandle {
    unsigned long long id = 0;
    explicit operator bool() const { return id != 0; }
    bool operator==(const SequenceHandle&) const = default;
};

}  // namespace ef

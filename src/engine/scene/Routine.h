// Routines: C++20 coroutines started on a behaviour that resume on later frames. A routine suspends with
// co_await on NextFrame, EndOfFrame, WaitSeconds, WaitRealSeconds, WaitUntil, an AsyncOperation or
// another Routine; the player resumes it at the matching point of a frame.
//
// Awaiting another Routine runs it at once, as a nested routine, and resumes the parent when it has
// finished. An exception that leaves a nested routine is thrown again from the parent's co_await, as
// from a call: a parent that does not catch it ends with it too, and so on up. A started routine that
// ends with an exception logs it once ("Routine failed: <what>") and stops; nothing after the failed
// co_await runs. A routine stopped while it runs (by itself or with its object) ends at its next wait.
#pragma once
#include <coroutine>
#include <exception>
#include <functional>
#include <memory>
#include <utility>

#include "engine/scene/AsyncOperation.h"
#include "engine/scene/RoutineHandle.h"

namespace engine {

struct NextFrame {};
struct EndOfFrame {};
struct WaitSeconds {
    double seconds;
};
struct WaitRealSeconds {
    double seconds;
};
struct WaitUntil {
    std::function<bool()> condition;
};

class Routine {
public:
    enum class Wait { None, NextFrame, EndOfFrame, ScaledTime, RealTime, Condition, Child };

    struct promise_type {
        Wait wait = Wait::None;
        double until = 0;
        std::function<bool()> condition;
        std::coroutine_handle<promise_type> child;
        // The exception this routine ended with; while it resumes from a nested routine, the nested
        // one's, which its co_await throws again.
        std::exception_ptr error;

        // The co_await of a nested routine: throws the nested routine's exception, if it ended with one.
        struct ChildAwait {
            promise_type& parent;
            bool await_ready() const noexcept { return false; }
            void await_suspend(std::coroutine_handle<>) const noexcept {}
            void await_resume() const {
                if (auto e = std::exchange(parent.error, nullptr)) std::rethrow_exception(e);
            }
        };

        Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }

        std::suspend_always await_transform(NextFrame);
        std::suspend_always await_transform(EndOfFrame);
        std::suspend_always await_transform(WaitSeconds w);
        std::suspend_always await_transform(WaitRealSeconds w);
        std::suspend_always await_transform(WaitUntil w);
        std::suspend_always await_transform(const AsyncOperation& op);
        std::suspend_always await_transform(std::shared_ptr<AsyncOperation> op);
        ChildAwait await_transform(Routine&& child);
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : handle_(h) {}
    Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
    Routine& operator=(Routine&& other) noexcept {
        if (this != &other) {
            Reset();
            handle_ = std::exchange(other.handle_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() { Reset(); }

    explicit operator bool() const { return static_cast<bool>(handle_); }
    Handle Release() { return std::exchange(handle_, {}); }

private:
    void Reset() {
        if (handle_) handle_.destroy();
        handle_ = {};
    }
    Handle handle_;
};

} // namespace engine

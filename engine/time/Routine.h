#pragma once
#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <utility>

namespace engine {

/// Id of a running routine, for StopRoutine. 0 means "none".
using RoutineId = uint64_t;

/// What a suspended routine waits for before it is resumed.
struct RoutineWait {
    enum class Kind { None, Frame, FixedStep, GameSeconds, RealSeconds, Until, While };
    Kind kind = Kind::None;
    double until = 0;               // clock time to reach, for the seconds waits
    std::function<bool()> test;     // for Until / While
    uint64_t frame = 0;             // frame (or fixed step) number it was suspended in
};

/// A timed routine: a C++20 coroutine owned by a component and resumed by the engine, once per
/// frame at most, after Update. Write it as `Routine Foo() { co_await WaitSeconds(1); ... }`.
/// A routine may `co_await` another Routine, which then runs to completion first.
class Routine {
public:
    struct promise_type {
        RoutineWait wait;
        std::coroutine_handle<promise_type> child;   // nested routine being awaited
        std::coroutine_handle<promise_type> parent;  // set when this routine is a nested one
        std::exception_ptr error;

        Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : handle_(h) {}
    Routine(Routine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            Destroy();
            handle_ = std::exchange(o.handle_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() { Destroy(); }

    /// Gives up ownership of the coroutine frame (the scheduler takes it).
    Handle Release() { return std::exchange(handle_, {}); }
    bool valid() const { return static_cast<bool>(handle_); }

    // Awaiting a routine runs it nested; the awaiting routine resumes when it ends.
    bool await_ready() const noexcept { return !handle_ || handle_.done(); }
    void await_suspend(Handle awaiting) noexcept {
        handle_.promise().parent = awaiting;
        awaiting.promise().child = handle_;
        awaiting.promise().wait = {};
        owned_ = false;
    }
    void await_resume() noexcept {}

private:
    void Destroy() {
        if (handle_ && owned_) handle_.destroy();
        handle_ = {};
    }
    Handle handle_;
    bool owned_ = true;  // false once handed to an awaiting routine; the scheduler frees it
};

namespace detail {
struct WaitAwaiter {
    RoutineWait wait;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) noexcept;
    void await_resume() const noexcept {}
};
}  // namespace detail

/// Resumes in the next frame.
detail::WaitAwaiter WaitFrame();
/// Resumes after the next physics step (before that frame's Update).
detail::WaitAwaiter WaitFixedStep();
/// Resumes once `seconds` of game clock (scaled by the time scale) have passed.
detail::WaitAwaiter WaitSeconds(float seconds);
/// Resumes once `seconds` of real time (unscaled) have passed.
detail::WaitAwaiter WaitRealSeconds(float seconds);
/// Resumes in the first frame in which `condition` holds (tested once per frame).
detail::WaitAwaiter WaitUntil(std::function<bool()> condition);
/// Resumes in the first frame in which `condition` no longer holds.
detail::WaitAwaiter WaitWhile(std::function<bool()> condition);

}  // namespace engine

#pragma once
// Frame routines: C++20 coroutines run by the engine across frames. A routine is a
// member coroutine of a component returning Routine; it co_awaits one of the waits below.
// The engine resumes it in the matching phase of the frame (see docs/engine.md).

#include <coroutine>
#include <cstdint>
#include <functional>

#include "platform/core/RoutineFramePool.h"

namespace nw {

enum class WaitKind : std::uint8_t {
    None,        // runnable now
    NextFrame,   // the next frame's routine phase
    Seconds,     // game time reached a deadline (in a later frame)
    Realtime,    // unscaled time reached a deadline (in a later frame)
    EndOfFrame,  // this frame's end-of-frame phase
    FixedStep,   // the next physics step
    Until,       // a condition holds (checked each frame)
    RoutineEnd,  // another routine ended
};

class Routine {
public:
    struct promise_type {
        Routine get_return_object() {
            return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() noexcept {}
        // Hands the exception to the scheduler, which logs it and ends the routine.
        void unhandled_exception() noexcept;
        static void* operator new(std::size_t size) { return RoutineFramePool::Allocate(size); }
        static void operator delete(void* memory, std::size_t size) noexcept {
            RoutineFramePool::Free(memory, size);
        }

        // The wait the routine suspended on, written by the awaiter; the scheduler reads it
        // once the resume returns and queues the routine itself. What the wait is for
        // shares one field, so that the frame of a short routine fits in one cache line.
        WaitKind waitKind = WaitKind::None;
        union {
            double deadline = 0;        // Seconds / Realtime
            std::uint64_t waitRoutine;  // RoutineEnd
            // Until: the condition held by the awaiter, which lives in this frame meanwhile.
            const std::function<bool()>* condition;
        };
        std::uint64_t id = 0;  // set by the scheduler when started
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : handle_(h) {}
    Routine(Routine&& o) noexcept : handle_(o.handle_) { o.handle_ = nullptr; }
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            if (handle_) handle_.destroy();
            handle_ = o.handle_;
            o.handle_ = nullptr;
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() {
        if (handle_) handle_.destroy();
    }
    bool IsValid() const { return static_cast<bool>(handle_); }
    // Hands the coroutine to the scheduler, which then owns it.
    Handle Release() {
        Handle h = handle_;
        handle_ = nullptr;
        return h;
    }

    // co_await of a routine runs it as a child of the awaiting routine: it starts at once,
    // the parent resumes when it ends, and stopping the parent stops it too.
    bool await_ready() const noexcept { return !handle_; }
    bool await_suspend(Handle parent);
    void await_resume() const noexcept {}

private:
    Handle handle_;
};

// Handle of a started routine; stale handles are harmless. co_await handle waits until
// that routine ends (at once when it already has).
class RoutineHandle {
public:
    RoutineHandle() = default;
    explicit RoutineHandle(std::uint64_t id) : id_(id) {}
    std::uint64_t GetId() const { return id_; }
    bool IsValid() const { return id_ != 0; }
    // True while the routine has neither ended nor been stopped.
    bool IsRunning() const;
    bool operator==(const RoutineHandle&) const = default;

    bool await_ready() const { return !IsRunning(); }
    void await_suspend(Routine::Handle h) const {
        h.promise().waitRoutine = id_;
        h.promise().waitKind = WaitKind::RoutineEnd;
    }
    void await_resume() const noexcept {}

private:
    std::uint64_t id_ = 0;
};

// Waits the given seconds of game time. One object may be shared by any number of routines.
class WaitForSeconds {
public:
    explicit WaitForSeconds(float seconds) : seconds_(seconds) {}
    float GetSeconds() const { return seconds_; }
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}

private:
    float seconds_;
};

// Waits the given seconds of unscaled time.
class WaitForSecondsRealtime {
public:
    explicit WaitForSecondsRealtime(float seconds) : seconds_(seconds) {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}

private:
    float seconds_;
};

// Waits until the next frame.
struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const { h.promise().waitKind = WaitKind::NextFrame; }
    void await_resume() const noexcept {}
};

// Waits until the end of the current frame.
struct WaitForEndOfFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const { h.promise().waitKind = WaitKind::EndOfFrame; }
    void await_resume() const noexcept {}
};

// Waits until the next physics step.
struct WaitForFixedUpdate {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const { h.promise().waitKind = WaitKind::FixedStep; }
    void await_resume() const noexcept {}
};

// Waits until condition() is true, checked once per frame from the next frame on.
class WaitUntil {
public:
    explicit WaitUntil(std::function<bool()> condition) : condition_(std::move(condition)) {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const {
        h.promise().condition = &condition_;
        h.promise().waitKind = WaitKind::Until;
    }
    void await_resume() const noexcept {}

private:
    std::function<bool()> condition_;
};

}  // namespace nw

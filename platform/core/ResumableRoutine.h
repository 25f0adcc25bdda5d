#pragma once

#include "platform/core/SlotTable.h"

#include <coroutine>
#include <cstdint>
#include <memory>
#include <type_traits>
#include <utility>

namespace platform {

class RoutineScheduler;

/// Names one started routine; it can be stopped and awaited by another routine.
class RoutineHandle {
public:
    RoutineHandle() = default;
    RoutineHandle(RoutineScheduler* scheduler, SlotKey key) : _scheduler(scheduler), _key(key) {}

    /// True while the routine has neither ended nor been stopped.
    [[nodiscard]] bool IsRunning() const;
    /// True when the handle names a routine (running or not).
    [[nodiscard]] bool IsSet() const { return _scheduler != nullptr; }
    /// Stops the routine where it stands; its frame is destroyed (or, when it is running, as soon as it yields).
    void Stop();
    /// Forgets the routine without stopping it.
    void Reset() { *this = RoutineHandle(); }
    /// The routine's slot in its scheduler.
    [[nodiscard]] SlotKey Key() const { return _key; }

    /// Awaiting a handle waits until that routine has ended; the waiter resumes right after it, in the same phase.
    [[nodiscard]] bool await_ready() const { return !IsRunning(); }
    template <typename Promise>
    void await_suspend(std::coroutine_handle<Promise> waiter) const;
    void await_resume() const {}

private:
    void AwaitFromRoutine(SlotKey waiter) const;
    void AwaitFromOther(std::coroutine_handle<> waiter) const;

    RoutineScheduler* _scheduler = nullptr;
    SlotKey _key;
};

/// A coroutine started on a component (Component::StartRoutine); resumed by the engine's routine phase.
///
/// Inside one, `co_await` a WaitFrame, a WaitSeconds (game time), a WaitUntil (tested at once, then once
/// per later frame) or a RoutineHandle. The routine ends when it returns, is stopped, or its component is
/// destroyed or its entity switched off.
class [[nodiscard]] ResumableRoutine {
public:
    struct promise_type {
        enum class Wait : std::uint8_t { None, Frame, Seconds, Condition };

        RoutineScheduler* scheduler = nullptr;
        SlotKey key; // the routine's slot in its scheduler
        bool resuming = false;      // running now; a stop waits until it yields
        bool stopRequested = false; // stopped while running
        // The listed wait the routine began last, kept in its own frame so that a wait touches nothing else;
        // read only while the routine's key is in the waiting lists (a wait for another routine is not listed).
        Wait wait = Wait::None;
        std::uint64_t frame = 0; // the frame the wait began in
        double until = 0.0;
        void* condition = nullptr; // lives in the frame through the wait (see WaitUntil)
        bool (*test)(void*) = nullptr;

        ResumableRoutine get_return_object()
        {
            return ResumableRoutine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();
    };
    using Handle = std::coroutine_handle<promise_type>;

    ResumableRoutine(ResumableRoutine&& other) noexcept : _handle(std::exchange(other._handle, {})) {}
    ResumableRoutine& operator=(ResumableRoutine&&) = delete;
    ~ResumableRoutine()
    {
        if (_handle) _handle.destroy();
    }

    /// Hands the coroutine frame to the scheduler.
    Handle Release() { return std::exchange(_handle, {}); }

private:
    explicit ResumableRoutine(Handle handle) : _handle(handle) {}
    Handle _handle;
};

template <typename Promise>
void RoutineHandle::await_suspend(std::coroutine_handle<Promise> waiter) const
{
    if constexpr (std::is_same_v<Promise, ResumableRoutine::promise_type>) AwaitFromRoutine(waiter.promise().key);
    else AwaitFromOther(waiter);
}

// The awaiters below own nothing that needs freeing: a compiler may destroy a temporary awaiter twice.

/// Waits until the routine phase of the next frame.
struct WaitFrame {
    bool await_ready() const { return false; }
    void await_suspend(ResumableRoutine::Handle routine) const;
    void await_resume() const {}
};

/// Waits until the routine phase of the first frame whose game time is at least now plus `seconds`.
struct WaitSeconds {
    double seconds;
    bool await_ready() const { return false; }
    void await_suspend(ResumableRoutine::Handle routine) const;
    void await_resume() const {}
};

/// Waits until the condition holds: tested at once (a condition that holds does not suspend), then once in
/// the routine phase of each later frame, never twice in one frame.
///
/// The awaiter and the wait only point at the condition, which lives through the wait: a temporary made in
/// the `co_await` expression (`co_await WaitUntil{[&] { ... }}`) lasts until that expression ends, a named
/// one as long as its scope. A temporary condition must be trivially destructible (it captures references
/// or plain values): GCC 12 destroys the temporaries of a `co_await` expression twice. Name one that owns
/// something.
class WaitUntil {
public:
    template <typename Condition>
        requires std::is_invocable_r_v<bool, std::remove_reference_t<Condition>&>
    WaitUntil(Condition&& condition) // NOLINT(google-explicit-constructor): made in the co_await expression
        : _condition(const_cast<void*>(static_cast<const void*>(std::addressof(condition)))),
          _test(&Test<std::remove_reference_t<Condition>>)
    {
        static_assert(std::is_lvalue_reference_v<Condition> || std::is_trivially_destructible_v<Condition>,
                      "a temporary condition must be trivially destructible; name a condition that owns something");
    }

    bool await_ready() const { return _test(_condition); }
    void await_suspend(ResumableRoutine::Handle routine) const;
    void await_resume() const {}

private:
    template <typename C>
    static bool Test(void* condition)
    {
        return (*static_cast<C*>(condition))();
    }

    void* _condition;
    bool (*_test)(void*);
};

} // namespace platform

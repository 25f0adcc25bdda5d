#pragma once

#include "platform/core/ResumableRoutine.h"
#include "platform/core/SlotTable.h"

#include <coroutine>
#include <cstdint>
#include <functional>
#include <vector>

namespace platform {

class Component;

/// Keeps every running routine and resumes them in the routine phase, in the order they began to wait.
///
/// Each routine's wait lives in its own coroutine frame; the waiting lists hold only slot keys, so a wait
/// costs no allocation once the lists have grown to the number of waiting routines.
class RoutineScheduler {
public:
    RoutineScheduler() = default;
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;
    ~RoutineScheduler();

    /// Starts a routine owned by `owner`; its first part runs inside this call.
    RoutineHandle Start(Component& owner, ResumableRoutine routine);
    /// Stops a routine; waiters on it resume as if it had ended.
    void Stop(SlotKey key);
    /// Stops a routine when `owner` owns it; a routine of another component is left running.
    void StopOwnedBy(SlotKey key, const Component& owner);
    /// Stops every routine owned by `owner`.
    void StopAllOwnedBy(const Component& owner);
    [[nodiscard]] bool IsRunning(SlotKey key) const;

    /// The routine phase of frame `frame` at game time `gameTime`.
    void ResumeDue(std::uint64_t frame, double gameTime);

    using Promise = ResumableRoutine::promise_type;
    void WaitFrame(Promise& routine);
    void WaitSeconds(Promise& routine, double seconds);
    /// A condition wait: `test` tests `condition`, which lives through the wait.
    void WaitUntil(Promise& routine, void* condition, bool (*test)(void*));
    /// A routine (`waiter` set) or another coroutine (`other`) waits for a routine to end.
    void WaitRoutine(SlotKey waiter, std::coroutine_handle<> other, SlotKey awaited);

    /// The frame and game time that new waits count from.
    void SetNow(std::uint64_t frame, double gameTime)
    {
        _frame = frame;
        _gameTime = gameTime;
    }

private:
    struct Routine {
        ResumableRoutine::Handle handle;
        Component* owner = nullptr;
    };

    /// A wait for a routine to end: a routine's (`routine`) or another coroutine's (`other`).
    struct EndWaiter {
        SlotKey routine;
        std::coroutine_handle<> other;
        SlotKey awaited; // unset once the waiter has resumed
    };

    void Resume(std::uint32_t slot);
    void Resume(std::uint32_t slot, ResumableRoutine::Handle handle);
    void Finish(std::uint32_t slot);
    void BeginWait(Promise& routine, Promise::Wait kind);
    /// Whether a routine's condition holds; false when it was tested in this frame already, or its test
    /// stopped the routine.
    [[nodiscard]] bool TestCondition(std::uint32_t slot);
    void ResumeWaitersOn(SlotKey finished);
    void MergeIncoming();

    SlotTable<Routine> _routines;
    // Frame, seconds and condition waits, by routine key; a stopped routine's entry reads as stale.
    std::vector<SlotKey> _waiting;  // older waits, in the order they began
    std::vector<SlotKey> _incoming; // waits begun since the last merge; kept apart so a phase never sees them
    std::vector<SlotKey> _walked;   // the list the routine phase walks
    std::vector<EndWaiter> _endWaiters; // in the order they began
    std::uint64_t _frame = 0;
    double _gameTime = 0.0;
};

} // namespace platform

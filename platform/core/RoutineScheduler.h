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
/// Each routine's wait lives in its own slot; the waiting lists hold only slot keys, so a wait costs no
/// allocation once the lists have grown to the number of waiting routines.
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

    void WaitFrame(std::uint32_t slot);
    void WaitSeconds(std::uint32_t slot, double seconds);
    /// A condition wait; `store` moves or copies the condition into the routine's slot.
    void WaitUntil(std::uint32_t slot, void* condition, void (*store)(void*, std::function<bool()>&));
    /// A routine (waiterSlot != 0) or another coroutine (`other`) waits for a routine to end.
    void WaitRoutine(std::uint32_t waiterSlot, std::coroutine_handle<> other, SlotKey awaited);

    /// The frame and game time that new waits count from.
    void SetNow(std::uint64_t frame, double gameTime)
    {
        _frame = frame;
        _gameTime = gameTime;
    }

private:
    enum class WaitKind : std::uint8_t { None, Frame, Seconds, Condition, Routine };

    struct Routine {
        ResumableRoutine::Handle handle;
        Component* owner = nullptr;
        std::uint32_t ticket = 0; // counts the routine's waits, so a list entry of an earlier wait reads as stale
        WaitKind wait = WaitKind::None;
        bool resuming = false;
        bool stopRequested = false;
        std::uint64_t frame = 0; // the frame the wait began in
        double until = 0.0;
        SlotKey awaited;
        std::function<bool()> condition;
    };

    /// One wait in a waiting list: a routine's (its details are in its slot) or another coroutine's.
    struct Waiter {
        SlotKey routine;
        std::uint32_t ticket = 0;
        std::coroutine_handle<> other; // a coroutine of no routine, waiting for `awaited` to end
        SlotKey awaited;
    };

    void Resume(std::uint32_t slot);
    void Finish(std::uint32_t slot);
    Routine& BeginWait(std::uint32_t slot, WaitKind kind);
    /// The waiting routine of a list entry, or nullptr when the entry is stale.
    [[nodiscard]] Routine* Waiting(const Waiter& waiter);
    [[nodiscard]] bool IsDue(Routine& routine) const;
    void ResumeWaitersOn(SlotKey finished, std::vector<Waiter>& list);
    void MergeIncoming();

    SlotTable<Routine> _routines;
    std::vector<Waiter> _waiting;  // older waits, in the order they began
    std::vector<Waiter> _incoming; // waits begun since the last merge; kept apart so a phase never sees them
    std::vector<Waiter> _walked;   // the list the routine phase walks
    std::size_t _routineWaits = 0; // entries that wait for a routine to end
    std::uint64_t _frame = 0;
    double _gameTime = 0.0;
};

} // namespace platform

#pragma once

#include "platform/core/ObjectId.h"
#include "platform/core/ResumableRoutine.h"

#include <coroutine>
#include <cstdint>
#include <functional>
#include <vector>

namespace platform {

class Component;

/// Keeps every running routine and resumes them in the routine phase, in the order they began to wait.
class RoutineScheduler {
public:
    RoutineScheduler() = default;
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;
    ~RoutineScheduler();

    /// Starts a routine owned by `owner`; its first part runs inside this call.
    RoutineHandle Start(Component& owner, ResumableRoutine routine);
    /// Stops a routine; waiters on it resume as if it had ended.
    void Stop(std::uint32_t slot, std::uint32_t generation);
    /// Stops every routine owned by `owner`.
    void StopAllOwnedBy(const Component& owner);
    [[nodiscard]] bool IsRunning(std::uint32_t slot, std::uint32_t generation) const;

    /// The routine phase of frame `frame` at game time `gameTime`.
    void ResumeDue(std::uint64_t frame, double gameTime);

    void WaitFrame(std::uint32_t slot, std::uint64_t currentFrame);
    void WaitSeconds(std::uint32_t slot, double until);
    void WaitUntil(std::uint32_t slot, std::function<bool()> condition);
    /// A routine (waiterSlot != 0) or another coroutine (`other`) waits for a routine to end.
    void WaitRoutine(std::uint32_t waiterSlot, std::coroutine_handle<> other, std::uint32_t awaitedSlot,
                     std::uint32_t awaitedGeneration);

    /// The frame and game time that new waits count from.
    void SetNow(std::uint64_t frame, double gameTime)
    {
        _frame = frame;
        _gameTime = gameTime;
    }
    [[nodiscard]] std::uint64_t Frame() const { return _frame; }
    [[nodiscard]] double GameTime() const { return _gameTime; }

private:
    enum class WaitKind { None, Frame, Seconds, Condition, Routine };

    struct Routine {
        ResumableRoutine::Handle handle;
        Component* owner = nullptr;
        std::uint32_t generation = 0;
        bool alive = false;
        bool resuming = false;
        bool stopRequested = false;
    };

    struct Waiting {
        WaitKind kind = WaitKind::None;
        std::uint32_t slot = 0;          // the waiting routine (Routine waits of other coroutines use `other`)
        std::uint32_t generation = 0;
        std::coroutine_handle<> other;   // a waiter that is not a routine of this scheduler
        std::uint64_t frame = 0;
        double until = 0.0;
        std::function<bool()> condition;
        std::uint32_t awaitedSlot = 0;
        std::uint32_t awaitedGeneration = 0;
        bool done = false;
    };

    void Resume(std::uint32_t slot);
    void Finish(std::uint32_t slot);
    void Enqueue(Waiting waiting);
    void MergeIncoming();
    void ResumeWaiting(Waiting& waiting);
    [[nodiscard]] bool IsDue(const Waiting& waiting, std::uint64_t frame, double gameTime) const;

    std::vector<Routine> _routines{Routine{}};
    std::vector<std::uint32_t> _free;
    std::vector<Waiting> _waiting;
    std::vector<Waiting> _incoming; // waits begun since the last merge; kept apart so _waiting never grows mid-phase
    std::uint64_t _frame = 0;
    double _gameTime = 0.0;
};

} // namespace platform

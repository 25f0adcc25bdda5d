#pragma once

#include "platform/core/Liveness.h"

#include <coroutine>
#include <deque>

namespace platform {

/// Serves requests one at a time, in the order they asked. `co_await queue.Take()` passes at once when no
/// request holds the turn, else waits for it; the Turn it gives hands the turn on when released or
/// destroyed, the next request resuming in the next task phase.
///
/// A queue destroyed while requests wait lets each of them resume, in the next task phase, with an empty
/// Turn (false): its holder is gone.
class TurnQueue {
public:
    /// The turn of one request; false when the queue was destroyed before the turn came.
    class [[nodiscard]] Turn {
    public:
        Turn() = default;
        Turn(Turn&& other) noexcept : _queue(other._queue), _alive(other._alive) { other._queue = nullptr; }
        Turn& operator=(Turn&&) = delete;
        ~Turn() { Release(); }

        explicit operator bool() const { return _queue != nullptr; }
        /// Hands the turn on; true when a waiting request takes it, false when the queue is free (or gone).
        bool Release();

    private:
        friend class TurnQueue;
        Turn(TurnQueue& queue, Ref<const Liveness> alive) : _queue(&queue), _alive(alive) {}

        TurnQueue* _queue = nullptr;
        Ref<const Liveness> _alive;
    };

    /// The awaiter of Take; holds only the queue's address and its liveness.
    struct Taking {
        TurnQueue* queue;
        Ref<const Liveness> alive;
        bool await_ready() const;
        void await_suspend(std::coroutine_handle<> waiter) const { queue->_waiting.push_back(waiter); }
        Turn await_resume() const { return alive ? Turn(*queue, alive) : Turn(); }
    };

    TurnQueue() = default;
    TurnQueue(const TurnQueue&) = delete;
    TurnQueue& operator=(const TurnQueue&) = delete;
    ~TurnQueue();

    [[nodiscard]] Taking Take() { return Taking{this, _liveness.Watch()}; }
    /// True while a request holds the turn.
    [[nodiscard]] bool IsHeld() const { return _held; }

private:
    bool _held = false;
    std::deque<std::coroutine_handle<>> _waiting; // in request order
    Liveness _liveness;
};

} // namespace platform

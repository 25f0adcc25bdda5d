/*
 * Passes one turn between coroutines: await_ready claims it when free, Release gives it to the
 * longest waiter, which the engine's tasks resume later.
 */
#include "platform/core/TurnQueue.h"

#include "platform/core/EngineCore.h"

namespace platform {

namespace {

void ResumeInNextTaskPhase(std::coroutine_handle<> waiter)
{
    if (EngineCore* engine = EngineCore::Running()) engine->Tasks().ResumeAt(engine->RealTime(), waiter);
}

} // namespace

bool TurnQueue::Taking::await_ready() const
{
    if (queue->_held) return false;
    queue->_held = true;
    return true;
}

bool TurnQueue::Turn::Release()
{
    TurnQueue* queue = std::exchange(_queue, nullptr);
    if (!queue || !_alive) return false;
    if (queue->_waiting.empty()) {
        queue->_held = false;
        return false;
    }
    // _held stays true, so a Take before the waiter resumes queues up.
    ResumeInNextTaskPhase(queue->_waiting.front()); // the turn passes straight to it
    queue->_waiting.pop_front();
    return true;
}

TurnQueue::~TurnQueue()
{
    // Resumption comes after _liveness is gone, hence the empty Turn.
    for (std::coroutine_handle<> waiter : _waiting) ResumeInNextTaskPhase(waiter);
}

} // namespace platform

#pragma once

#include "platform/core/ResumableRoutine.h"

#include <coroutine>
#include <memory>
#include <vector>

namespace platform {

/// An operation the engine carries out over frames (a scene load or unload, a freeing of assets): a
/// progress from 0 to 1 and a done flag. Copies name the same operation.
///
/// A task may `co_await` it: an operation that is done does not suspend; otherwise the task resumes in
/// the task phase of the first frame that begins after the operation is done.
class AsyncOperation {
public:
    /// A new operation, pending at progress 0.
    AsyncOperation() : _state(std::make_shared<State>()) {}

    /// How far the operation has come, from 0 to 1; 1 once it is done.
    [[nodiscard]] float Progress() const { return _state->progress; }
    [[nodiscard]] bool IsDone() const { return _state->done; }

    /// For the facility that runs the operation: its progress so far (kept within 0 to 1).
    void SetProgress(float progress);
    /// For the facility that runs the operation: marks it done at progress 1 and schedules its awaiters
    /// for the next task phase. A second call does nothing.
    void Complete();

    bool await_ready() const { return IsDone(); }
    void await_suspend(std::coroutine_handle<> awaiter) const { _state->awaiters.push_back(awaiter); }
    /// Routines wait for an operation with `WaitUntil{[op] { return op.IsDone(); }}`.
    void await_suspend(ResumableRoutine::Handle) const = delete;
    void await_resume() const {}

private:
    struct State {
        float progress = 0.0f;
        bool done = false;
        std::vector<std::coroutine_handle<>> awaiters;
    };
    std::shared_ptr<State> _state;
};

} // namespace platform

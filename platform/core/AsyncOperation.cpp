/*
 * Ends an operation once and queues its waiting tasks with the running engine, or resumes them
 * directly when none runs.
 */
#include "platform/core/AsyncOperation.h"

#include "platform/core/EngineCore.h"

#include <algorithm>
#include <utility>

namespace platform {

void AsyncOperation::SetProgress(float progress) { _state->progress = std::clamp(progress, 0.0f, 1.0f); }

void AsyncOperation::Complete()
{
    if (_state->done) return;
    _state->done = true;
    _state->progress = 1.0f;
    // Moved into a local, so the loop does not depend on the operation outliving a resumed
    // awaiter.
    std::vector<std::coroutine_handle<>> awaiters = std::exchange(_state->awaiters, {});
    EngineCore* engine = EngineCore::Running();
    for (std::coroutine_handle<> awaiter : awaiters) {
        if (engine) engine->Tasks().ResumeAt(engine->RealTime(), awaiter);
        else awaiter.resume();
    }
}

} // namespace platform

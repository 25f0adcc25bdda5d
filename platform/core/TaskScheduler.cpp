/*
 * Wakes coroutines that wait for real time and tracks task promises so that shutdown can end
 * unfinished ones. A promise registers on construction when an engine is running and unregisters
 * in its destructor. Delay files its awaiter in a sorted timer list, and ResumeDue takes the due
 * ones off the front.
 */
#include "platform/core/TaskScheduler.h"

#include "platform/core/EngineCore.h"
#include "platform/core/Log.h"
#include "platform/core/Task.h"

#include <algorithm>
#include <stdexcept>

namespace platform {

void detail::TaskPromiseBase::ReportUnobservedFault() const
{
    try {
        std::rethrow_exception(fault);
    } catch (const std::exception& error) {
        Log::Error(std::string("Unhandled fault in task: ") + error.what());
    } catch (...) {
        Log::Error("Unhandled fault in task");
    }
}

detail::TaskPromiseBase::TaskPromiseBase()
{
    if (EngineCore* engine = EngineCore::Running()) {
        scheduler = &engine->Tasks();
        scheduler->Track(*this);
    }
}

detail::TaskPromiseBase::~TaskPromiseBase()
{
    if (scheduler) scheduler->Untrack(*this);
}

void Delay::await_suspend(std::coroutine_handle<> awaiter) const
{
    EngineCore& engine = *EngineCore::Running();
    // Dividing by a double keeps fractions of a second: 250 gives 0.25, where integer division
    // would give 0.
    engine.Tasks().ResumeAt(engine.RealTime() + milliseconds / 1000.0, awaiter);
}

TaskScheduler::~TaskScheduler()
{
    AbandonSuspended();
    // Task objects may keep these promises beyond the scheduler, and their destructors must not
    // call Untrack on it then.
    for (detail::TaskPromiseBase* promise : _live) promise->scheduler = nullptr;
}

void TaskScheduler::AbandonSuspended()
{
    // Timers hold handles to frames that may be destroyed below, so they go first.
    _timers.clear();
    // Giving up the running coroutine's share may destroy frames that own other tasks, so start over
    // after each release.
    std::unordered_set<detail::TaskPromiseBase*> abandoned;
    for (bool released = true; released;) {
        released = false;
        for (detail::TaskPromiseBase* promise : _live) {
            if (promise->done || abandoned.contains(promise)) continue;
            abandoned.insert(promise);
            promise->done = true; // it will never finish; its Task reads as faulted, and nobody is told twice
            promise->fault = std::make_exception_ptr(
                std::runtime_error("the task was abandoned: the engine stopped before it finished"));
            promise->faultObserved = true;
            const std::coroutine_handle<> frame = promise->self;
            // With a Task still holding on, owners goes from 2 to 1 and the frame stays readable.
            // For a detached task it goes from 1 to 0 and the frame is destroyed here, which also
            // removes its promise from _live.
            if (--promise->owners == 0) {
                abandoned.erase(promise);
                frame.destroy();
            }
            released = true;
            break;
        }
    }
}

void TaskScheduler::ResumeAt(double dueTime, std::coroutine_handle<> continuation)
{
    Timer timer{dueTime, _sequence++, continuation};
    // Equal due times keep scheduling order: with two timers due at 2.0, sequence 6 goes in after
    // sequence 5.
    auto position = std::upper_bound(_timers.begin(), _timers.end(), timer, [](const Timer& a, const Timer& b) {
        return a.due < b.due || (a.due == b.due && a.sequence < b.sequence);
    });
    _timers.insert(position, timer);
}

void TaskScheduler::ResumeDue(double realTime)
{
    // Take the due timers out first: a continuation may schedule new ones.
    auto firstLater = std::find_if(_timers.begin(), _timers.end(), [realTime](const Timer& t) { return t.due > realTime; });
    _dueNow.assign(_timers.begin(), firstLater);
    _timers.erase(_timers.begin(), firstLater);
    // A timer added by a continuation waits for the next call, even when it is already due.
    for (const Timer& timer : _dueNow) timer.continuation.resume();
    _dueNow.clear();
}

} // namespace platform

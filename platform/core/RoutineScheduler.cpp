/*
 * Runs coroutines from their first step to the destruction of their frames. Start stores the frame
 * in a slot and resumes it at once; at each co_await the awaiter records the wait in the promise
 * and queues the routine's key, and ResumeDue later walks those keys and resumes what is due.
 * Every ending goes through Finish, which frees the slot and then resumes the coroutines awaiting
 * it. Keys may outlive their routines, so each one is looked up again before use.
 */
#include "platform/core/RoutineScheduler.h"

#include "platform/core/Component.h"
#include "platform/core/Log.h"

#include <exception>
#include <utility>

namespace platform {

bool RoutineHandle::IsRunning() const { return _scheduler && _scheduler->IsRunning(_key); }

void RoutineHandle::Stop()
{
    if (_scheduler) _scheduler->Stop(_key);
}

// _scheduler is set here: await_ready reports ready for a handle without one, so such an await
// never suspends.
void RoutineHandle::AwaitFromRoutine(SlotKey waiter) const { _scheduler->WaitRoutine(waiter, {}, _key); }

void RoutineHandle::AwaitFromOther(std::coroutine_handle<> waiter) const { _scheduler->WaitRoutine({}, waiter, _key); }

void ResumableRoutine::promise_type::unhandled_exception()
{
    try {
        // Rethrown only to learn its type. The exception ends here, so the routine reaches its
        // final suspend point and finishes as if it had returned, and its waiters resume.
        throw;
    } catch (const std::exception& fault) {
        Log::Error(std::string("Unhandled fault in routine: ") + fault.what());
    } catch (...) {
        Log::Error("Unhandled fault in routine");
    }
}

void WaitFrame::await_suspend(ResumableRoutine::Handle routine) const
{
    routine.promise().scheduler->WaitFrame(routine.promise());
}

void WaitSeconds::await_suspend(ResumableRoutine::Handle routine) const
{
    routine.promise().scheduler->WaitSeconds(routine.promise(), seconds);
}

void WaitUntil::await_suspend(ResumableRoutine::Handle routine) const
{
    routine.promise().scheduler->WaitUntil(routine.promise(), _condition, _test);
}

RoutineScheduler::~RoutineScheduler()
{
    // Destroys the frames only: waiters are not resumed and owners' counts are not touched.
    for (std::uint32_t slot = 1; slot < _routines.End(); ++slot)
        if (_routines.IsOccupied(slot)) _routines.At(slot).handle.destroy();
}

RoutineHandle RoutineScheduler::Start(Component& owner, ResumableRoutine routine)
{
    // Release empties the parameter, whose destructor would otherwise destroy the frame; from here
    // on the scheduler owns it.
    const ResumableRoutine::Handle handle = routine.Release();
    const SlotKey key = _routines.Add(Routine{handle, &owner});
    // Counted before the first resume, because a routine that never suspends reaches Finish, and
    // its decrement, inside this call.
    ++owner._routineCount;
    // Awaiters read both values from the promise, so they must be set before the body runs.
    handle.promise().scheduler = this;
    handle.promise().key = key;
    Resume(key.index);
    return RoutineHandle(this, key);
}

bool RoutineScheduler::IsRunning(SlotKey key) const
{
    const Routine* routine = _routines.Find(key);
    // A routine stopped while it runs counts as ended at once, though its frame lives until it
    // yields.
    return routine && !routine->handle.promise().stopRequested;
}

void RoutineScheduler::Stop(SlotKey key)
{
    Routine* routine = _routines.Find(key);
    if (!routine) return;
    Promise& promise = routine->handle.promise();
    if (promise.stopRequested) return;
    if (promise.resuming) {
        promise.stopRequested = true; // finished once it yields back to Resume
        return;
    }
    Finish(key.index);
}

void RoutineScheduler::StopOwnedBy(SlotKey key, const Component& owner)
{
    const Routine* routine = _routines.Find(key);
    if (routine && routine->owner == &owner) Stop(key);
}

void RoutineScheduler::StopAllOwnedBy(const Component& owner)
{
    // The count spares a scan of the whole table for a component without routines.
    if (owner._routineCount == 0) return;
    for (std::uint32_t slot = 1; slot < _routines.End(); ++slot)
        if (_routines.IsOccupied(slot) && _routines.At(slot).owner == &owner) Stop(_routines.KeyAt(slot));
}

void RoutineScheduler::Resume(std::uint32_t slot) { Resume(slot, _routines.At(slot).handle); }

// The promise stays valid after resume: a stop during the run is only recorded, and the final
// suspend keeps a finished frame alive until Finish destroys it.
void RoutineScheduler::Resume(std::uint32_t slot, ResumableRoutine::Handle handle)
{
    Promise& promise = handle.promise();
    promise.resuming = true;
    handle.resume();
    promise.resuming = false;
    if (handle.done() || promise.stopRequested) Finish(slot);
}

void RoutineScheduler::Finish(std::uint32_t slot)
{
    const SlotKey key = _routines.KeyAt(slot);
    Routine& routine = _routines.At(slot);
    routine.handle.destroy();
    --routine.owner->_routineCount;
    _routines.Free(key); // its own wait, if any, now reads as stale
    // Waiters run after the slot is freed, so they already see the awaited routine as not running.
    if (!_endWaiters.empty()) ResumeWaitersOn(key);
}

void RoutineScheduler::ResumeWaitersOn(SlotKey finished)
{
    // Waiters on the finished routine resume now, in the order they began to wait. Index loop with copies:
    // a resumed waiter may add to the list.
    for (std::size_t i = 0; i < _endWaiters.size(); ++i) {
        const EndWaiter waiter = _endWaiters[i];
        if (!(waiter.awaited == finished)) continue;
        // Cleared before resuming, so a nested Finish walking this list cannot resume the same
        // waiter twice. The entry stays in place, which keeps the indices of outer loops valid;
        // ResumeDue erases it later.
        _endWaiters[i].awaited = {};
        if (waiter.other) {
            waiter.other.resume();
        } else if (_routines.Contains(waiter.routine)) {
            Resume(waiter.routine.index);
        }
    }
}

void RoutineScheduler::BeginWait(Promise& routine, Promise::Wait kind)
{
    routine.wait = kind;
    routine.frame = _frame;
    _incoming.push_back(routine.key);
}

void RoutineScheduler::WaitFrame(Promise& routine) { BeginWait(routine, Promise::Wait::Frame); }

void RoutineScheduler::WaitSeconds(Promise& routine, double seconds)
{
    // At game time 10.0, a wait of 0.5 is due in the first phase at 10.5 or later. The frame
    // number plays no part.
    routine.until = _gameTime + seconds;
    BeginWait(routine, Promise::Wait::Seconds);
}

void RoutineScheduler::WaitUntil(Promise& routine, void* condition, bool (*test)(void*))
{
    routine.condition = condition;
    routine.test = test;
    BeginWait(routine, Promise::Wait::Condition);
}

void RoutineScheduler::WaitRoutine(SlotKey waiter, std::coroutine_handle<> other, SlotKey awaited)
{
    _endWaiters.push_back(EndWaiter{waiter, other, awaited});
}

bool RoutineScheduler::TestCondition(std::uint32_t slot)
{
    Promise& routine = _routines.At(slot).handle.promise();
    // A condition awaited in frame 7 was tested by await_ready, so a phase of frame 7 skips it and
    // frame 8 tests it again.
    if (_frame <= routine.frame) return false; // tested when the wait began, in this same frame
    // The condition may stop its own routine; the stop waits until the test is over.
    routine.resuming = true;
    const bool holds = routine.test(routine.condition);
    routine.resuming = false;
    if (routine.stopRequested) {
        Finish(slot);
        return false;
    }
    return holds;
}

void RoutineScheduler::ResumeDue(std::uint64_t frame, double gameTime)
{
    SetNow(frame, gameTime);
    if (!_endWaiters.empty())
        std::erase_if(_endWaiters, [this](const EndWaiter& waiter) {
            // A waiter that is not a routine has no key to check, so its entry stays until the
            // awaited routine ends.
            return !waiter.awaited.IsSet() || (!waiter.other && !_routines.Contains(waiter.routine));
        });
    MergeIncoming();
    // Waits begun during this phase land in _incoming and wait for a later frame; those not due are kept in
    // order in _waiting.
    _walked.swap(_waiting);
    // The last phase left _walked empty, so after the swap _waiting starts empty and collects the
    // waits that are kept.
    for (const SlotKey key : _walked) {
        const Routine* routine = _routines.Find(key);
        if (!routine) continue; // stopped while it waited
        // Copied out: a condition may start routines and so move the table.
        const ResumableRoutine::Handle handle = routine->handle;
        Promise& promise = handle.promise();
        bool due = false;
        switch (promise.wait) {
        case Promise::Wait::Frame: due = _frame > promise.frame; break;
        case Promise::Wait::Seconds: due = _gameTime >= promise.until; break;
        case Promise::Wait::Condition:
            due = TestCondition(key.index);
            // Finish has destroyed the frame by then, so promise and handle must not be touched
            // again.
            if (!_routines.Contains(key)) continue; // the condition stopped it
            break;
        case Promise::Wait::None: break;
        }
        if (!due) {
            _waiting.push_back(key);
            continue;
        }
        Resume(key.index, handle);
    }
    _walked.clear();
    // Waits begun during the walk are newer than those kept, so appending them preserves the order
    // in which waits began.
    MergeIncoming();
}

void RoutineScheduler::MergeIncoming()
{
    _waiting.insert(_waiting.end(), _incoming.begin(), _incoming.end());
    _incoming.clear();
}

} // namespace platform

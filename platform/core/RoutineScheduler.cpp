/*
 * Runs routines from a table of slots and keeps their waits in two lists. An awaiter turns its
 * wait into a record in _incoming. ResumeDue merges that list into _waiting, resumes what is due
 * and lets each resumed routine run to its next suspension. A routine that ends or is stopped goes
 * through Finish, which frees its slot and at once resumes whoever awaited it. A slot is reused,
 * so it is paired with a generation that tells its current routine from earlier ones.
 */
#include "platform/core/RoutineScheduler.h"

#include "platform/core/Component.h"
#include "platform/core/Log.h"

#include <algorithm>
#include <exception>

namespace platform {

bool RoutineHandle::IsRunning() const { return _scheduler && _scheduler->IsRunning(_slot, _generation); }

void RoutineHandle::Stop()
{
    if (_scheduler) _scheduler->Stop(_slot, _generation);
}

void RoutineHandle::AwaitFromRoutine(std::uint32_t waiterSlot) const
{
    // A scheduler is certain here: await_ready has already returned true for an empty handle, so
    // no suspension takes place.
    _scheduler->WaitRoutine(waiterSlot, {}, _slot, _generation);
}

void RoutineHandle::AwaitFromOther(std::coroutine_handle<> waiter) const
{
    // Slot 0 means that the waiter has no table entry, so it is resumed directly through its
    // handle.
    _scheduler->WaitRoutine(0, waiter, _slot, _generation);
}

void ResumableRoutine::promise_type::unhandled_exception()
{
    // Rethrowing gives access to the current exception. Since nothing leaves this function, the
    // coroutine moves on to its final suspension, and Resume finishes it like one that returned.
    try {
        throw;
    } catch (const std::exception& fault) {
        Log::Error(std::string("Unhandled fault in routine: ") + fault.what());
    } catch (...) {
        Log::Error("Unhandled fault in routine");
    }
}

void WaitFrame::await_suspend(ResumableRoutine::Handle routine) const
{
    auto& promise = routine.promise();
    promise.scheduler->WaitFrame(promise.slot, promise.scheduler->Frame());
}

void WaitSeconds::await_suspend(ResumableRoutine::Handle routine) const
{
    auto& promise = routine.promise();
    promise.scheduler->WaitSeconds(promise.slot, promise.scheduler->GameTime() + seconds);
}

void WaitUntil::await_suspend(ResumableRoutine::Handle routine)
{
    auto& promise = routine.promise();
    // await_ready has just found the condition false; from now on the scheduler owns and tests it.
    promise.scheduler->WaitUntil(promise.slot, std::move(condition));
}

RoutineScheduler::~RoutineScheduler()
{
    // Frames are destroyed without going through Finish, so no waiter is resumed during teardown.
    for (Routine& routine : _routines)
        if (routine.alive && routine.handle) routine.handle.destroy();
}

RoutineHandle RoutineScheduler::Start(Component& owner, ResumableRoutine routine)
{
    // New slots start at 1, because the table is created with a placeholder entry at 0.
    std::uint32_t slot = 0;
    if (!_free.empty()) {
        slot = _free.back();
        _free.pop_back();
    } else {
        slot = static_cast<std::uint32_t>(_routines.size());
        _routines.emplace_back();
    }
    Routine& entry = _routines[slot];
    entry.handle = routine.Release();
    entry.owner = &owner;
    entry.alive = true;
    entry.stopRequested = false;
    // Handles to an earlier routine in this slot stop matching here: after a second start the slot
    // holds generation 2, and a handle with 1 reports not running.
    ++entry.generation;
    entry.handle.promise().scheduler = this;
    entry.handle.promise().slot = slot;
    // The handle is built before the first resume, which may already finish the routine or grow
    // the table and leave entry dangling.
    const RoutineHandle handle(this, slot, entry.generation);
    Resume(slot);
    return handle;
}

bool RoutineScheduler::IsRunning(std::uint32_t slot, std::uint32_t generation) const
{
    return slot < _routines.size() && _routines[slot].alive && _routines[slot].generation == generation &&
           !_routines[slot].stopRequested;
}

void RoutineScheduler::Stop(std::uint32_t slot, std::uint32_t generation)
{
    if (!IsRunning(slot, generation)) return;
    Routine& routine = _routines[slot];
    // A coroutine's frame must not be destroyed while it executes, as when a routine stops itself.
    // The request is only noted, and IsRunning reports false from then on.
    if (routine.resuming) {
        routine.stopRequested = true; // finished once it yields back to Resume
        return;
    }
    Finish(slot);
}

void RoutineScheduler::StopAllOwnedBy(const Component& owner)
{
    // Stopping can resume waiters that start routines and grow the table, so the walk uses indices
    // and reads the size afresh.
    for (std::uint32_t slot = 1; slot < _routines.size(); ++slot)
        if (_routines[slot].alive && _routines[slot].owner == &owner) Stop(slot, _routines[slot].generation);
}

void RoutineScheduler::Resume(std::uint32_t slot)
{
    _routines[slot].resuming = true;
    ResumableRoutine::Handle handle = _routines[slot].handle;
    handle.resume();
    Routine& routine = _routines[slot]; // the table may have grown while the routine ran
    routine.resuming = false;
    if (handle.done() || routine.stopRequested) Finish(slot);
}

void RoutineScheduler::Finish(std::uint32_t slot)
{
    Routine& routine = _routines[slot];
    // The slot is released before waiters run, and one of them may start a new routine in it. The
    // saved generation keeps the comparisons below tied to the routine that ended.
    const std::uint32_t generation = routine.generation;
    routine.handle.destroy();
    routine.handle = {};
    routine.alive = false;
    routine.owner = nullptr;
    _free.push_back(slot);

    for (std::vector<Waiting>* list : {&_waiting, &_incoming})
        for (Waiting& waiting : *list)
            if (!waiting.done && waiting.slot == slot && waiting.generation == generation)
                waiting.done = true; // the finished routine's own wait

    // Waiters on this routine resume now, in the order they began to wait. Only _incoming can grow
    // meanwhile, so it is walked by index.
    auto isWaiter = [slot, generation](const Waiting& waiting) {
        return !waiting.done && waiting.kind == WaitKind::Routine && waiting.awaitedSlot == slot &&
               waiting.awaitedGeneration == generation;
    };
    for (std::size_t i = 0; i < _waiting.size(); ++i)
        if (isWaiter(_waiting[i])) ResumeWaiting(_waiting[i]);
    for (std::size_t i = 0; i < _incoming.size(); ++i)
        if (isWaiter(_incoming[i])) ResumeWaiting(_incoming[i]);
}

void RoutineScheduler::ResumeWaiting(Waiting& waiting)
{
    // Marking the wait first keeps a nested Finish from resuming it twice. The fields are copied
    // because the resumed code may begin a wait and reallocate _incoming, which may hold this
    // record.
    waiting.done = true;
    const std::coroutine_handle<> other = waiting.other;
    const std::uint32_t slot = waiting.slot;
    const std::uint32_t generation = waiting.generation;
    if (other) {
        other.resume();
        return;
    }
    if (slot < _routines.size() && _routines[slot].alive && _routines[slot].generation == generation) Resume(slot);
}

void RoutineScheduler::Enqueue(Waiting waiting)
{
    // The waiter's generation is stamped here, so a wait left by an ended routine cannot resume a
    // later one in the same slot.
    if (waiting.slot != 0) waiting.generation = _routines[waiting.slot].generation;
    _incoming.push_back(std::move(waiting));
}

void RoutineScheduler::WaitFrame(std::uint32_t slot, std::uint64_t currentFrame)
{
    Waiting waiting;
    waiting.kind = WaitKind::Frame;
    waiting.slot = slot;
    waiting.frame = currentFrame;
    Enqueue(std::move(waiting));
}

void RoutineScheduler::WaitSeconds(std::uint32_t slot, double until)
{
    Waiting waiting;
    waiting.kind = WaitKind::Seconds;
    waiting.slot = slot;
    waiting.until = until;
    Enqueue(std::move(waiting));
}

void RoutineScheduler::WaitUntil(std::uint32_t slot, std::function<bool()> condition)
{
    Waiting waiting;
    waiting.kind = WaitKind::Condition;
    waiting.slot = slot;
    waiting.condition = std::move(condition);
    Enqueue(std::move(waiting));
}

void RoutineScheduler::WaitRoutine(std::uint32_t waiterSlot, std::coroutine_handle<> other,
                                   std::uint32_t awaitedSlot, std::uint32_t awaitedGeneration)
{
    Waiting waiting;
    waiting.kind = WaitKind::Routine;
    waiting.slot = waiterSlot;
    waiting.other = other;
    waiting.awaitedSlot = awaitedSlot;
    waiting.awaitedGeneration = awaitedGeneration;
    Enqueue(std::move(waiting));
}

bool RoutineScheduler::IsDue(const Waiting& waiting, std::uint64_t frame, double gameTime) const
{
    switch (waiting.kind) {
    // A wait begun in frame 7 is due from frame 8 on.
    case WaitKind::Frame: return frame > waiting.frame;
    case WaitKind::Seconds: return gameTime >= waiting.until;
    case WaitKind::Condition: return waiting.condition();
    case WaitKind::None:
    // Routine waits are not polled; Finish resumes them.
    case WaitKind::Routine: return false;
    }
    return false;
}

void RoutineScheduler::ResumeDue(std::uint64_t frame, double gameTime)
{
    // The clock is set before anything resumes, so a WaitSeconds of 0.5 begun in this phase at
    // game time 10.0 gets the deadline 10.5.
    SetNow(frame, gameTime);
    MergeIncoming();
    // Waits begun during this phase land in _incoming and wait for a later frame.
    for (Waiting& waiting : _waiting)
        if (!waiting.done && IsDue(waiting, frame, gameTime)) ResumeWaiting(waiting);
    MergeIncoming();
}

void RoutineScheduler::MergeIncoming()
{
    // Old waits stay ahead of the appended ones, which preserves the order of waiting. Erasing
    // moves elements, so this must not run while _waiting is being walked.
    std::erase_if(_waiting, [](const Waiting& waiting) { return waiting.done; });
    for (Waiting& waiting : _incoming)
        if (!waiting.done) _waiting.push_back(std::move(waiting));
    _incoming.clear();
}

} // namespace platform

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

void RoutineHandle::AwaitFromRoutine(std::uint32_t waiterSlot) const { _scheduler->WaitRoutine(waiterSlot, {}, _key); }

void RoutineHandle::AwaitFromOther(std::coroutine_handle<> waiter) const { _scheduler->WaitRoutine(0, waiter, _key); }

void ResumableRoutine::promise_type::unhandled_exception()
{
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
    routine.promise().scheduler->WaitFrame(routine.promise().slot);
}

void WaitSeconds::await_suspend(ResumableRoutine::Handle routine) const
{
    routine.promise().scheduler->WaitSeconds(routine.promise().slot, seconds);
}

void WaitUntil::await_suspend(ResumableRoutine::Handle routine) const
{
    routine.promise().scheduler->WaitUntil(routine.promise().slot, _condition, _store);
}

RoutineScheduler::~RoutineScheduler()
{
    for (std::uint32_t slot = 1; slot < _routines.End(); ++slot)
        if (_routines.IsOccupied(slot)) _routines.At(slot).handle.destroy();
}

RoutineHandle RoutineScheduler::Start(Component& owner, ResumableRoutine routine)
{
    Routine entry;
    entry.handle = routine.Release();
    entry.owner = &owner;
    const SlotKey key = _routines.Add(std::move(entry));
    ++owner._routineCount;
    Routine& added = _routines.At(key.index);
    added.handle.promise().scheduler = this;
    added.handle.promise().slot = key.index;
    Resume(key.index);
    return RoutineHandle(this, key);
}

bool RoutineScheduler::IsRunning(SlotKey key) const
{
    const Routine* routine = _routines.Find(key);
    return routine && !routine->stopRequested;
}

void RoutineScheduler::Stop(SlotKey key)
{
    Routine* routine = _routines.Find(key);
    if (!routine || routine->stopRequested) return;
    if (routine->resuming) {
        routine->stopRequested = true; // finished once it yields back to Resume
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
    if (owner._routineCount == 0) return;
    for (std::uint32_t slot = 1; slot < _routines.End(); ++slot)
        if (_routines.IsOccupied(slot) && _routines.At(slot).owner == &owner) Stop(_routines.KeyAt(slot));
}

void RoutineScheduler::Resume(std::uint32_t slot)
{
    ResumableRoutine::Handle handle = _routines.At(slot).handle;
    _routines.At(slot).resuming = true;
    handle.resume();
    Routine& routine = _routines.At(slot); // the table may have grown while the routine ran
    routine.resuming = false;
    if (handle.done() || routine.stopRequested) Finish(slot);
}

void RoutineScheduler::Finish(std::uint32_t slot)
{
    const SlotKey key = _routines.KeyAt(slot);
    Routine& routine = _routines.At(slot);
    routine.handle.destroy();
    --routine.owner->_routineCount;
    _routines.Free(key); // its own wait, if any, now reads as stale

    // Waiters on this routine resume now, in the order they began to wait.
    if (_routineWaits == 0) return;
    ResumeWaitersOn(key, _waiting);
    ResumeWaitersOn(key, _walked);
    ResumeWaitersOn(key, _incoming);
}

void RoutineScheduler::ResumeWaitersOn(SlotKey finished, std::vector<Waiter>& list)
{
    // Index loop with copies: resuming a waiter may add to the list.
    for (std::size_t i = 0; i < list.size(); ++i) {
        const Waiter waiter = list[i];
        if (!(waiter.awaited == finished)) continue;
        if (waiter.other) {
            list[i].other = {};
            list[i].awaited = {};
            --_routineWaits;
            waiter.other.resume();
        } else if (Routine* routine = Waiting(waiter)) {
            routine->wait = WaitKind::None;
            list[i].awaited = {};
            --_routineWaits;
            Resume(waiter.routine.index);
        }
    }
}

RoutineScheduler::Routine& RoutineScheduler::BeginWait(std::uint32_t slot, WaitKind kind)
{
    Routine& routine = _routines.At(slot);
    routine.wait = kind;
    routine.frame = _frame;
    ++routine.ticket;
    _incoming.push_back(Waiter{_routines.KeyAt(slot), routine.ticket, {}, {}});
    return routine;
}

void RoutineScheduler::WaitFrame(std::uint32_t slot) { BeginWait(slot, WaitKind::Frame); }

void RoutineScheduler::WaitSeconds(std::uint32_t slot, double seconds)
{
    BeginWait(slot, WaitKind::Seconds).until = _gameTime + seconds;
}

void RoutineScheduler::WaitUntil(std::uint32_t slot, void* condition, void (*store)(void*, std::function<bool()>&))
{
    store(condition, BeginWait(slot, WaitKind::Condition).condition);
}

void RoutineScheduler::WaitRoutine(std::uint32_t waiterSlot, std::coroutine_handle<> other, SlotKey awaited)
{
    ++_routineWaits;
    if (waiterSlot == 0) {
        _incoming.push_back(Waiter{{}, 0, other, awaited});
        return;
    }
    BeginWait(waiterSlot, WaitKind::Routine);
    _incoming.back().awaited = awaited;
}

RoutineScheduler::Routine* RoutineScheduler::Waiting(const Waiter& waiter)
{
    Routine* routine = _routines.Find(waiter.routine);
    return routine && routine->ticket == waiter.ticket && routine->wait != WaitKind::None ? routine : nullptr;
}

bool RoutineScheduler::IsDue(Routine& routine) const
{
    switch (routine.wait) {
    case WaitKind::Frame: return _frame > routine.frame;
    case WaitKind::Seconds: return _gameTime >= routine.until;
    case WaitKind::Condition: return _frame > routine.frame && routine.condition();
    case WaitKind::None:
    case WaitKind::Routine: return false;
    }
    return false;
}

void RoutineScheduler::ResumeDue(std::uint64_t frame, double gameTime)
{
    SetNow(frame, gameTime);
    MergeIncoming();
    // Waits begun during this phase land in _incoming and wait for a later frame; those not due are kept in
    // order in _waiting.
    _walked.swap(_waiting);
    for (std::size_t i = 0; i < _walked.size(); ++i) {
        const Waiter waiter = std::exchange(_walked[i], Waiter{}); // a nested routine's end must not find it twice
        if (waiter.other) {
            if (waiter.awaited.IsSet()) _waiting.push_back(waiter);
            continue;
        }
        Routine* routine = Waiting(waiter);
        if (!routine) {
            if (waiter.awaited.IsSet()) --_routineWaits; // a stopped routine's wait for another
            continue;
        }
        if (!IsDue(*routine)) {
            _waiting.push_back(waiter);
            continue;
        }
        Routine& due = _routines.At(waiter.routine.index); // a condition may have grown the table
        if (due.wait == WaitKind::Condition) due.condition = nullptr;
        due.wait = WaitKind::None;
        Resume(waiter.routine.index);
    }
    _walked.clear();
    MergeIncoming();
}

void RoutineScheduler::MergeIncoming()
{
    _waiting.insert(_waiting.end(), _incoming.begin(), _incoming.end());
    _incoming.clear();
}

} // namespace platform

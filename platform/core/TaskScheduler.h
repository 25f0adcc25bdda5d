#pragma once

#include <coroutine>
#include <cstdint>
#include <unordered_set>
#include <vector>

namespace platform {

namespace detail {
struct TaskPromiseBase;
}

/// The continuations of tasks that wait for real time; resumed in the frame loop's task phase.
class TaskScheduler {
public:
    TaskScheduler() = default;
    TaskScheduler(const TaskScheduler&) = delete;
    TaskScheduler& operator=(const TaskScheduler&) = delete;
    ~TaskScheduler();

    /// Resumes `continuation` in the first task phase whose real time is at least `dueTime`.
    void ResumeAt(double dueTime, std::coroutine_handle<> continuation);
    /// The task phase: resumes every due continuation in order of due time, then of scheduling.
    void ResumeDue(double realTime);

    void Track(detail::TaskPromiseBase& promise) { _live.insert(&promise); }
    void Untrack(detail::TaskPromiseBase& promise) { _live.erase(&promise); }
    /// Frees the frames of tasks that will never resume (engine shutdown); their Task objects stay valid and
    /// read as faulted.
    void AbandonSuspended();

private:
    struct Timer {
        double due;
        std::uint64_t sequence;
        std::coroutine_handle<> continuation;
    };
    std::vector<Timer> _timers; // sorted by (due, sequence)
    std::vector<Timer> _dueNow;
    std::uint64_t _sequence = 0;
    std::unordered_set<detail::TaskPromiseBase*> _live;
};

} // namespace platform

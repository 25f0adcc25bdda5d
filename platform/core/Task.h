#pragma once

#include <coroutine>
#include <exception>
#include <optional>
#include <type_traits>
#include <utility>

namespace platform {

class TaskScheduler;

namespace detail {

/// Shared state of a task's coroutine frame: owned jointly by the running coroutine and its Task object.
struct TaskPromiseBase {
    TaskPromiseBase();
    TaskPromiseBase(const TaskPromiseBase&) = delete;
    TaskPromiseBase& operator=(const TaskPromiseBase&) = delete;
    ~TaskPromiseBase();

    TaskScheduler* scheduler = nullptr; // tracks the frame so engine shutdown can free it
    std::coroutine_handle<> self;
    std::coroutine_handle<> continuation;
    std::exception_ptr fault;
    int owners = 2; // the running coroutine and the Task object
    bool done = false;
    bool faultObserved = false;

    std::suspend_never initial_suspend() noexcept { return {}; }
    void unhandled_exception() noexcept { fault = std::current_exception(); }

    /// Reports a fault that no awaiter will see (one error line).
    void ReportUnobservedFault() const;
};

template <typename Promise>
struct TaskFinalAwaiter {
    bool await_ready() const noexcept { return false; }
    std::coroutine_handle<> await_suspend(std::coroutine_handle<Promise> self) noexcept
    {
        Promise& promise = self.promise();
        promise.done = true;
        const std::coroutine_handle<> next = promise.continuation;
        if (--promise.owners == 0) {
            if (promise.fault && !next) promise.ReportUnobservedFault();
            self.destroy();
        }
        return next ? next : std::noop_coroutine();
    }
    void await_resume() const noexcept {}
};

template <typename T>
struct TaskPromise : TaskPromiseBase {
    std::optional<T> value;
    template <typename U>
    void return_value(U&& result) { value.emplace(std::forward<U>(result)); }
};

template <>
struct TaskPromise<void> : TaskPromiseBase {
    void return_void() {}
};

} // namespace detail

/// An asynchronous operation as a coroutine that starts at once (its first part runs inside the call),
/// resumes on the main thread inside the frame loop, and can be awaited for its result or fault.
///
/// A fault (exception) ends the task and is rethrown to its awaiter; a fault that nobody awaits is
/// reported as one error line when the last owner lets go.
template <typename T = void>
class [[nodiscard]] Task {
public:
    struct promise_type : detail::TaskPromise<T> {
        Task get_return_object()
        {
            auto handle = std::coroutine_handle<promise_type>::from_promise(*this);
            this->self = handle;
            return Task(handle);
        }
        detail::TaskFinalAwaiter<promise_type> final_suspend() noexcept { return {}; }
    };

    Task(Task&& other) noexcept : _handle(std::exchange(other._handle, {})) {}
    Task& operator=(Task&& other) noexcept
    {
        if (this != &other) {
            Release();
            _handle = std::exchange(other._handle, {});
        }
        return *this;
    }
    ~Task() { Release(); }

    [[nodiscard]] bool IsDone() const { return _handle && _handle.promise().done; }
    [[nodiscard]] bool IsFaulted() const { return IsDone() && _handle.promise().fault != nullptr; }
    /// The result of a finished task; rethrows its fault (a task abandoned when the engine stopped holds one).
    decltype(auto) Result()
    {
        auto& promise = _handle.promise();
        if (promise.fault) {
            promise.faultObserved = true;
            std::rethrow_exception(promise.fault);
        }
        if constexpr (!std::is_void_v<T>) return std::move(*promise.value);
    }

    bool await_ready() const { return IsDone(); }
    void await_suspend(std::coroutine_handle<> awaiter) { _handle.promise().continuation = awaiter; }
    decltype(auto) await_resume() { return Result(); }

private:
    explicit Task(std::coroutine_handle<promise_type> handle) : _handle(handle) {}

    void Release()
    {
        if (!_handle) return;
        auto& promise = _handle.promise();
        if (--promise.owners == 0) {
            if (promise.fault && !promise.faultObserved) promise.ReportUnobservedFault();
            _handle.destroy();
        }
        _handle = {};
    }

    std::coroutine_handle<promise_type> _handle;
};

/// Lets a running task go on with nobody awaiting it (a handler's work, a first-frame load). It stays tied to
/// no component; a fault that ends it is reported as one error line.
template <typename T>
void Detach(Task<T> task)
{
    (void)task; // the coroutine keeps its own share of the frame
}

/// Resumes the awaiting coroutine after `milliseconds` of real time, in the frame loop's task phase.
struct Delay {
    int milliseconds;
    bool await_ready() const { return milliseconds <= 0; }
    void await_suspend(std::coroutine_handle<> awaiter) const;
    void await_resume() const {}
};

} // namespace platform

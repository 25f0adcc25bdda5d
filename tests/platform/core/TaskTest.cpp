/*
 * Checks tasks that wait on real-time delays, on other tasks and on turns in a queue. A task runs
 * at once up to its first wait, and Step then advances the engine so that due continuations resume
 * in the task phase. Results and faults travel to the awaiting task; a fault that nobody reads
 * becomes an error line instead. The later tests cover what happens when the engine, a queue or
 * another object goes away while a task is still suspended.
 */
#include "EngineFixture.h"

#include "platform/core/Liveness.h"
#include "platform/core/Task.h"
#include "platform/core/TurnQueue.h"

#include <memory>

#include <stdexcept>

namespace loto::test {
namespace {

using platform::Delay;
using platform::Task;
using Journal = std::vector<std::string>;

class TaskTest : public EngineFixture {
protected:
    void Mark(const std::string& label) { journal.push_back(label + "@" + std::to_string(engine.FrameCount())); }
};

TEST_F(TaskTest, ATaskRunsAtOnceUpToItsFirstWaitAndADelayCountsRealTime)
{
    auto run = [&]() -> Task<> {
        Mark("start");
        co_await Delay{100};
        Mark("after-100ms");
    };
    Task<> task = run();
    EXPECT_EQ(journal, (Journal{"start@0"}));
    engine.SetTimeScale(0.0f); // game time stands still; real time does not
    // 1/64 s is exact in binary, so the sums carry no rounding error: six frames give 93.75 ms,
    // short of 100, and the seventh gives 109.375 ms.
    Step(6, 1.0 / 64); // 93.75 ms
    EXPECT_FALSE(task.IsDone());
    Step(1, 1.0 / 64);
    EXPECT_EQ(journal, (Journal{"start@0", "after-100ms@7"}));
    EXPECT_TRUE(task.IsDone());
}

TEST_F(TaskTest, AnAwaiterResumesWithTheResultRightAfterItsTaskEnds)
{
    auto inner = [&]() -> Task<int> {
        co_await Delay{50};
        Mark("inner-done");
        co_return 42;
    };
    int result = 0;
    auto outer = [&]() -> Task<> {
        // The inner task is a temporary that lives until this statement ends, so it outlasts its
        // own wait. At 10 ms a frame, its 50 ms are over in frame 5.
        result = co_await inner();
        Mark("outer-resumed");
    };
    Task<> task = outer();
    Step(6, 0.01);
    EXPECT_EQ(journal, (Journal{"inner-done@5", "outer-resumed@5"}));
    EXPECT_EQ(result, 42);
}

TEST_F(TaskTest, DueContinuationsResumeInOrderOfDueTimeThenOfScheduling)
{
    auto after = [&](std::string name, int milliseconds) -> Task<> {
        co_await Delay{milliseconds};
        Mark(name);
    };
    Task<> late = after("late", 30);
    Task<> first = after("first", 10);
    Task<> second = after("second", 10);
    // One frame of 50 ms makes all three due together, so the journal shows the sorting: 10 ms
    // before 30 ms although late was scheduled first, and first before second at the same due
    // time.
    Step(1, 0.05);
    EXPECT_EQ(journal, (Journal{"first@1", "second@1", "late@1"}));
}

TEST_F(TaskTest, AFaultEndsTheTaskAndReachesItsAwaiter)
{
    auto failing = [&]() -> Task<int> {
        co_await Delay{10};
        throw std::runtime_error("load failed");
    };
    std::string caught;
    auto outer = [&]() -> Task<> {
        try {
            co_await failing();
        } catch (const std::runtime_error& fault) {
            caught = fault.what();
        }
    };
    Task<> task = outer();
    Step(2, 0.01);
    EXPECT_EQ(caught, "load failed");
    EXPECT_TRUE(task.IsDone());
    // outer caught the exception and ended normally, so the fault counts as handled and no error
    // line is logged.
    EXPECT_FALSE(task.IsFaulted());
    EXPECT_TRUE(Lines(platform::LogLevel::Error).empty());
}

TEST_F(TaskTest, AFaultThatNobodyAwaitsIsReportedAsOneErrorLine)
{
    auto failing = [&]() -> Task<> {
        co_await Delay{10};
        throw std::runtime_error("nobody listens");
    };
    platform::Detach(failing()); // nobody awaits it, like a handler's task
    Step(2, 0.01);
    EXPECT_EQ(Lines(platform::LogLevel::Error), (std::vector<std::string>{"Unhandled fault in task: nobody listens"}));
}

TEST_F(TaskTest, AFaultHeldByAnUnreadTaskIsReportedWhenTheTaskIsDropped)
{
    // The co_return after the throw is what makes this lambda a coroutine. Without it the
    // exception would go straight to the caller instead of being kept in the task.
    auto failing = [&]() -> Task<> { throw std::runtime_error("kept but unread"); co_return; };
    {
        Task<> task = failing();
        EXPECT_TRUE(task.IsFaulted());
        // Nothing is logged while the task still exists, since its owner could yet read the fault.
        // Leaving this scope drops it.
        EXPECT_TRUE(Lines(platform::LogLevel::Error).empty());
    }
    EXPECT_EQ(Lines(platform::LogLevel::Error).size(), 1u);
}

TEST_F(TaskTest, ATaskStillWaitingWhenTheEngineStopsIsFreed)
{
    struct Counted {
        int* alive;
        explicit Counted(int* counter) : alive(counter) { ++*alive; }
        ~Counted() { --*alive; }
    };
    int alive = 0;
    auto waiting = [&]() -> Task<> {
        Counted local(&alive);
        co_await Delay{1000};
    };
    (void)waiting();
    // The returned Task was dropped at once, yet the coroutine and its local live on for as long
    // as the delay is pending.
    EXPECT_EQ(alive, 1);
    engine.Tasks().AbandonSuspended();
    EXPECT_EQ(alive, 0);
}

TEST_F(TaskTest, ATaskAbandonedWhenTheEngineStopsReadsAsFaultedWithAFaultThatSaysSo)
{
    auto waiting = [&]() -> Task<int> {
        co_await Delay{1000};
        co_return 1;
    };
    Task<int> task = waiting();
    engine.Tasks().AbandonSuspended();
    ASSERT_TRUE(task.IsDone());
    EXPECT_TRUE(task.IsFaulted());
    // Reading the result of a faulted task throws the stored fault, so the line after Result()
    // must not be reached.
    try {
        (void)task.Result();
        ADD_FAILURE() << "the result of an abandoned task is a fault";
    } catch (const std::exception& fault) {
        EXPECT_STREQ(fault.what(), "the task was abandoned: the engine stopped before it finished");
    }
    EXPECT_TRUE(Lines(platform::LogLevel::Error).empty()) << "an abandonment is not an unhandled fault";
}

TEST_F(TaskTest, ATurnQueueServesRequestsOneAtATimeInTheOrderTheyAsked)
{
    platform::TurnQueue queue;
    auto request = [&](std::string name) -> Task<> {
        // The turn is held by this local and given back when the coroutine ends and destroys it.
        platform::TurnQueue::Turn turn = co_await queue.Take();
        Mark(name + "-turn");
        co_await Delay{10};
        Mark(name + "-done");
    };
    Task<> first = request("first");
    Task<> second = request("second");
    Task<> third = request("third");
    EXPECT_TRUE(queue.IsHeld());
    // Each request takes a frame for its 10 ms delay, and the turn passes one frame later: done in
    // 1, next turn in 2, done in 3, and so on to 5.
    Step(6, 0.01);
    EXPECT_EQ(journal, (Journal{"first-turn@0", "first-done@1", "second-turn@2", "second-done@3", "third-turn@4",
                                "third-done@5"}))
        << "the turn passes in the next task phase";
    EXPECT_FALSE(queue.IsHeld());
}

TEST_F(TaskTest, RequestsWaitingWhenTheirQueueIsDestroyedResumeWithAnEmptyTurn)
{
    // Held by pointer so that the queue can be destroyed while one request has the turn and
    // another waits for it.
    auto queue = std::make_unique<platform::TurnQueue>();
    std::vector<bool> turns;
    auto request = [&]() -> Task<> {
        platform::TurnQueue::Turn turn = co_await queue->Take();
        turns.push_back(static_cast<bool>(turn));
        // The holder waits past the destruction of the queue, so its Turn is released when the
        // queue no longer exists.
        if (turn) co_await Delay{10};
    };
    Task<> holding = request();
    Task<> waiting = request();
    queue.reset();
    Step(3, 0.01);
    EXPECT_TRUE(holding.IsDone());
    EXPECT_TRUE(waiting.IsDone());
    EXPECT_EQ(turns, (std::vector<bool>{true, false})) << "the holder's release touches no freed queue";
}

TEST_F(TaskTest, ALivenessWatchTellsATaskAfterItResumesWhetherItsHolderStillExists)
{
    struct Holder {
        platform::Liveness liveness;
    };
    auto holder = std::make_unique<Holder>();
    bool sawHolder = true;
    auto run = [&]() -> Task<> {
        // The watch is taken while the holder exists. After the delay the task reads just its own
        // copy, since holder is null by then.
        const auto alive = holder->liveness.Watch();
        co_await Delay{10};
        sawHolder = static_cast<bool>(alive);
    };
    Task<> task = run();
    holder.reset();
    Step(2, 0.01);
    EXPECT_TRUE(task.IsDone());
    EXPECT_FALSE(sawHolder);
}

} // namespace
} // namespace loto::test

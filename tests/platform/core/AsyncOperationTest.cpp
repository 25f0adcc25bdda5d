/*
 * Checks how an operation's progress and completion reach its copies and the coroutines that await
 * it. The awaiting tests write label@frame marks into the fixture's journal and compare the whole
 * list, so order and frame number are asserted together. Complete only makes waiting tasks ready;
 * the next Step resumes them.
 */
#include "EngineFixture.h"

#include "platform/core/AsyncOperation.h"
#include "platform/core/Task.h"

namespace loto::test {
namespace {

using platform::AsyncOperation;
using platform::Task;
using Journal = std::vector<std::string>;

class AsyncOperationTest : public EngineFixture {
protected:
    void Mark(const std::string& label) { journal.push_back(label + "@" + std::to_string(engine.FrameCount())); }
};

TEST_F(AsyncOperationTest, ProgressStaysWithinZeroAndOneAndCompletionSetsItToOneOnce)
{
    AsyncOperation operation;
    EXPECT_EQ(operation.Progress(), 0.0f);
    EXPECT_FALSE(operation.IsDone());
    for (const auto& [given, kept] : std::vector<std::pair<float, float>>{{0.25f, 0.25f}, {-1.0f, 0.0f}, {3.0f, 1.0f}}) {
        operation.SetProgress(given);
        EXPECT_EQ(operation.Progress(), kept) << given;
    }
    // The last case left progress at 1, so it is lowered here to show that Complete itself raises
    // it.
    operation.SetProgress(0.5f);
    // Taken before completion and still expected to see it: copies share one state.
    const AsyncOperation copy = operation;
    operation.Complete();
    operation.Complete();
    EXPECT_TRUE(copy.IsDone());
    EXPECT_EQ(copy.Progress(), 1.0f);
}

TEST_F(AsyncOperationTest, AnAwaitingTaskResumesInTheTaskPhaseOfTheFrameAfterTheOperationIsDone)
{
    AsyncOperation operation;
    auto waiting = [&]() -> Task<> {
        Mark("waiting");
        co_await operation;
        Mark("resumed");
    };
    Task<> task = waiting();
    Step(2);
    operation.Complete();
    // Complete was called between frames 2 and 3 and must not resume the task inline.
    EXPECT_EQ(journal, (Journal{"waiting@0"}));
    Step();
    EXPECT_EQ(journal, (Journal{"waiting@0", "resumed@3"}));
    EXPECT_TRUE(task.IsDone());
}

TEST_F(AsyncOperationTest, AwaitingAnOperationThatIsDoneDoesNotSuspend)
{
    AsyncOperation operation;
    operation.Complete();
    auto waiting = [&]() -> Task<> {
        co_await operation;
        Mark("passed");
    };
    Task<> task = waiting();
    EXPECT_EQ(journal, (Journal{"passed@0"}));
    EXPECT_TRUE(task.IsDone());
}

TEST_F(AsyncOperationTest, EveryAwaiterOfOneOperationResumesInTheOrderItBeganToWait)
{
    AsyncOperation operation;
    // Taken by value, because a coroutine keeps its parameters in its frame across the wait; a
    // reference to the caller's temporary would dangle.
    auto waiting = [&](std::string name) -> Task<> {
        co_await operation;
        Mark(name);
    };
    Task<> first = waiting("first");
    Task<> second = waiting("second");
    operation.Complete();
    Step();
    EXPECT_EQ(journal, (Journal{"first@1", "second@1"}));
}

} // namespace
} // namespace loto::test

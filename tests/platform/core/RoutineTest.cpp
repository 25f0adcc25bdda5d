/*
 * Runs coroutine routines through engine frames and checks when they start, wait, resume and end.
 * A routine is started on a probe component, runs at once up to its first unfinished wait, and is
 * then resumed from the routine phase of later frames. Step advances those frames, optionally with
 * a given frame time, while the routines write label@frame entries into a journal. The tests
 * compare that journal, counters and the RoutineHandle with the expected frame order.
 */
#include "EngineFixture.h"

#include "platform/core/ResumableRoutine.h"
#include "platform/core/SceneEntity.h"

namespace loto::test {
namespace {

using platform::ResumableRoutine;
using platform::RoutineHandle;
using platform::WaitFrame;
using platform::WaitSeconds;
using platform::WaitUntil;
using Journal = std::vector<std::string>;

class RoutineTest : public EngineFixture {
protected:
    // The comma operator calls LoadedScene() first and drops its result, because owner is a
    // reference and must be bound here, to an entity created after that call.
    RoutineTest() : owner((LoadedScene(), engine.CreateEntity("Owner").AddComponent<ProbeComponent>())) {}

    /// Records "<label>@<frame>" at each point the routine reaches.
    void Mark(const std::string& label) { journal.push_back(label + "@" + std::to_string(engine.FrameCount())); }

    ProbeComponent& owner;
};

TEST_F(RoutineTest, TheFirstPartRunsInsideStartAndAFrameWaitResumesInTheNextFramesRoutinePhase)
{
    // The closure stays in a named variable for the whole test: a lambda coroutine reads its
    // captures through the closure object, so a temporary one would be gone by the first resume.
    auto routine = [&]() -> ResumableRoutine {
        Mark("start");
        co_await WaitFrame{};
        Mark("after-frame");
        co_await WaitFrame{};
        Mark("end");
    };
    // One frame passes before the start, so the first entry reads frame 1; the two frame waits
    // then end in frames 2 and 3.
    Step();
    RoutineHandle handle = owner.StartRoutine(routine());
    EXPECT_EQ(journal, (Journal{"start@1"}));
    EXPECT_TRUE(handle.IsRunning());
    Step(2);
    EXPECT_EQ(journal, (Journal{"start@1", "after-frame@2", "end@3"}));
    EXPECT_FALSE(handle.IsRunning());
}

TEST_F(RoutineTest, ASecondsWaitResumesOnTheFirstFrameWhoseGameTimeReachesItsEnd)
{
    auto routine = [&]() -> ResumableRoutine {
        // The end lies between two frames of 0.1 s: at 0.2 the wait still holds, at 0.3 it is
        // over, hence frame 3.
        co_await WaitSeconds{0.25};
        Mark("done");
    };
    owner.StartRoutine(routine());
    Step(2, 0.1); // 0.1, 0.2
    EXPECT_TRUE(journal.empty());
    Step(1, 0.1); // 0.3
    EXPECT_EQ(journal, (Journal{"done@3"}));
}

TEST_F(RoutineTest, TimeScaleZeroHoldsSecondsWaitsWhileFrameWaitsGoOn)
{
    auto seconds = [&]() -> ResumableRoutine {
        co_await WaitSeconds{0.1};
        Mark("seconds");
    };
    auto frames = [&]() -> ResumableRoutine {
        co_await WaitFrame{};
        Mark("frame");
    };
    // At scale zero ten frames add nothing to game time, so the wait still needs its full 0.1 s
    // afterwards. The one frame at scale one supplies it, which is frame 11.
    engine.SetTimeScale(0.0f);
    owner.StartRoutine(seconds());
    owner.StartRoutine(frames());
    Step(10, 0.1);
    EXPECT_EQ(journal, (Journal{"frame@1"}));
    engine.SetTimeScale(1.0f);
    Step(1, 0.1);
    EXPECT_EQ(journal, (Journal{"frame@1", "seconds@11"}));
}

TEST_F(RoutineTest, AConditionThatHoldsDoesNotSuspendAndOneThatDoesNotIsTestedOncePerFrame)
{
    // Counts evaluations: one when the wait begins inside StartRoutine, then one in each of three
    // frames, which makes 4. The fifth, in frame 4, sees open set.
    int tests = 0;
    bool open = false;
    auto routine = [&]() -> ResumableRoutine {
        co_await WaitUntil{[] { return true; }};
        Mark("passed-at-once");
        co_await WaitUntil{[&] {
            ++tests;
            return open;
        }};
        Mark("opened");
    };
    owner.StartRoutine(routine());
    EXPECT_EQ(journal, (Journal{"passed-at-once@0"}));
    EXPECT_EQ(tests, 1);
    Step(3);
    EXPECT_EQ(tests, 4);
    open = true;
    Step();
    EXPECT_EQ(journal, (Journal{"passed-at-once@0", "opened@4"}));
}

TEST_F(RoutineTest, AConditionBegunBeforeTheRoutinePhaseIsTestedAgainOnlyFromTheNextFrame)
{
    int tests = 0;
    auto routine = [&]() -> ResumableRoutine {
        co_await WaitUntil{[&] {
            ++tests;
            return false;
        }};
    };
    ProbeComponent& starter = engine.CreateEntity("Starter").AddComponent<ProbeComponent>();
    // The callback starts the routine within frame 1, ahead of that frame's routine phase. One
    // test there and one in each of frames 2 and 3 add up to 3.
    starter.onFirstFrame = [&](ProbeComponent& self) { self.StartRoutine(routine()); };
    Step();
    EXPECT_EQ(tests, 1) << "tested when the wait begins, not again in the same frame's routine phase";
    Step(2);
    EXPECT_EQ(tests, 3);
}

TEST_F(RoutineTest, AConditionWithALargeCaptureIsKeptSafelyUntilItHolds)
{
    int a = 0;
    int b = 0;
    int c = 0;
    const std::string label = "a label too long for any small-buffer optimisation of the standard library";
    auto routine = [&]() -> ResumableRoutine {
        // More than the standard function's inline room: the condition is kept on the heap.
        co_await WaitUntil{[&a, &b, &c, &label] { return a + b + c == 3 && !label.empty(); }};
        Mark("held");
        auto owning = [&a, &b, &c, label] { return a + b + c == 6 && !label.empty(); };
        co_await WaitUntil{owning}; // a condition that owns something is named
        Mark("held-again");
    };
    // The sum is 0 in frame 1 and 3 in frame 2, which ends the first wait. The second condition is
    // tested at once, fails with 3, and holds in frame 3 when the sum is 6.
    owner.StartRoutine(routine());
    Step();
    a = b = c = 1;
    Step();
    a = b = c = 2;
    Step();
    EXPECT_EQ(journal, (Journal{"held@2", "held-again@3"}));
}

TEST_F(RoutineTest, AConditionMayStopItsOwnRoutineOrStartOthersWhileItIsTested)
{
    // Declared ahead of the lambda because the condition needs the handle, which StartRoutine
    // returns only after the routine has reached its first wait.
    RoutineHandle self;
    int started = 0;
    auto other = [&]() -> ResumableRoutine {
        ++started;
        co_await WaitFrame{};
    };
    auto stopping = [&]() -> ResumableRoutine {
        co_await WaitUntil{[&] {
            // The first test happens inside StartRoutine, before self is assigned. Answering false
            // there makes the routine suspend and leaves the stop to frame 1.
            if (engine.FrameCount() == 0) return false;
            for (int i = 0; i < 64; ++i) owner.StartRoutine(other()); // the routine table grows meanwhile
            self.Stop();
            return true;
        }};
        Mark("resumed");
    };
    self = owner.StartRoutine(stopping());
    Step(2);
    EXPECT_FALSE(self.IsRunning());
    // 64 and not 128, although two frames were stepped: the condition is not tested again once its
    // routine has been stopped.
    EXPECT_EQ(started, 64);
    EXPECT_TRUE(journal.empty()) << "a routine stopped by its own condition does not resume";
}

TEST_F(RoutineTest, AConditionThatStartsOthersWhileItIsTestedAndHoldsResumesItsRoutine)
{
    int started = 0;
    auto other = [&]() -> ResumableRoutine {
        ++started;
        co_await WaitFrame{};
    };
    auto starting = [&]() -> ResumableRoutine {
        co_await WaitUntil{[&] {
            // False at frame 0 forces a real suspension, so that the starts below happen during
            // the routine phase of frame 1.
            if (engine.FrameCount() == 0) return false;
            for (int i = 0; i < 64; ++i) owner.StartRoutine(other()); // the routine table grows meanwhile
            return true;
        }};
        Mark("resumed");
    };
    owner.StartRoutine(starting());
    Step();
    EXPECT_EQ(started, 64);
    EXPECT_EQ(journal, (Journal{"resumed@1"}));
}

TEST_F(RoutineTest, AComponentStopsOnlyItsOwnRoutines)
{
    auto routine = [&]() -> ResumableRoutine {
        while (true) co_await WaitFrame{};
    };
    // A second component on the same entity: sharing the entity gives no right to stop the other
    // component's routine.
    ProbeComponent& other = owner.Entity().AddComponent<ProbeComponent>();
    RoutineHandle handle = owner.StartRoutine(routine());
    other.StopRoutine(handle);
    EXPECT_TRUE(handle.IsRunning()) << "a foreign handle is ignored";
    owner.StopRoutine(handle);
    EXPECT_FALSE(handle.IsRunning());
}

TEST_F(RoutineTest, AWaiterResumesRightAfterTheNestedRoutineEndsInTheSamePhase)
{
    auto inner = [&]() -> ResumableRoutine {
        Mark("inner-start");
        co_await WaitFrame{};
        Mark("inner-end");
    };
    auto outer = [&]() -> ResumableRoutine {
        Mark("outer-start");
        // StartRoutine runs inner up to its own first wait before outer suspends on the returned
        // handle, so both start entries fall in frame 0.
        co_await owner.StartRoutine(inner());
        Mark("outer-resumed");
    };
    owner.StartRoutine(outer());
    Step();
    EXPECT_EQ(journal, (Journal{"outer-start@0", "inner-start@0", "inner-end@1", "outer-resumed@1"}));
}

TEST_F(RoutineTest, StoppingARoutineEndsItWhereItStandsButANestedRoutineItStartedRunsOn)
{
    // Two waits, so that inner is still halfway through when outer is stopped after one frame; it
    // then finishes in frame 2.
    auto inner = [&]() -> ResumableRoutine {
        co_await WaitFrame{};
        co_await WaitFrame{};
        Mark("inner-end");
    };
    auto outer = [&]() -> ResumableRoutine {
        co_await owner.StartRoutine(inner());
        Mark("outer-never");
    };
    RoutineHandle handle = owner.StartRoutine(outer());
    Step();
    handle.Stop();
    EXPECT_FALSE(handle.IsRunning());
    Step(3);
    EXPECT_EQ(journal, (Journal{"inner-end@2"}));
}

TEST_F(RoutineTest, RoutinesResumeInTheOrderTheyBeganToWait)
{
    // The name is taken by value because a coroutine copies its parameters into its frame; a
    // reference to the caller's temporary string would dangle after the first wait.
    auto make = [&](std::string name, int firstFrames) -> ResumableRoutine {
        for (int i = 0; i < firstFrames; ++i) co_await WaitFrame{};
        co_await WaitSeconds{0.05};
        Mark(name);
    };
    // b starts first but spends a frame waiting. a waits from 0 to 0.05 and ends in frame 1 at
    // 0.1; b waits from 0.1 to 0.15 and ends in frame 2 at 0.2.
    owner.StartRoutine(make("b", 1));
    owner.StartRoutine(make("a", 0));
    Step(1, 0.1); // a begins its seconds wait at 0; b begins it in this routine phase
    Step(1, 0.1);
    EXPECT_EQ(journal, (Journal{"a@1", "b@2"}));
}

TEST_F(RoutineTest, SwitchingTheEntityOffEndsItsRoutinesForGood)
{
    int resumed = 0;
    auto routine = [&]() -> ResumableRoutine {
        while (true) {
            co_await WaitFrame{};
            ++resumed;
        }
    };
    RoutineHandle handle = owner.StartRoutine(routine());
    Step(2);
    owner.Entity().SetActive(false);
    // Checked before any further step: the routine ends within SetActive itself. Switching the
    // entity on again does not revive it, so the count stays at 2.
    EXPECT_FALSE(handle.IsRunning());
    owner.Entity().SetActive(true);
    Step(3);
    EXPECT_EQ(resumed, 2);
}

TEST_F(RoutineTest, DisablingTheComponentAloneDoesNotEndItsRoutines)
{
    int resumed = 0;
    auto routine = [&]() -> ResumableRoutine {
        while (true) {
            co_await WaitFrame{};
            ++resumed;
        }
    };
    owner.StartRoutine(routine());
    // Unlike switching the entity off, this leaves the routine running, and both frames resume it.
    owner.SetEnabled(false);
    Step(2);
    EXPECT_EQ(resumed, 2);
}

TEST_F(RoutineTest, DestroyingTheComponentEndsItsRoutinesAtTheEndOfTheFrame)
{
    // Counts its living instances. As a local of a coroutine it shows whether the coroutine's
    // frame has been destroyed, which the handle alone would not prove.
    struct Counted {
        int* alive;
        explicit Counted(int* counter) : alive(counter) { ++*alive; }
        ~Counted() { --*alive; }
    };
    int alive = 0;
    auto routine = [&]() -> ResumableRoutine {
        Counted local(&alive);
        while (true) co_await WaitFrame{};
    };
    RoutineHandle handle = owner.StartRoutine(routine());
    EXPECT_EQ(alive, 1);
    // The destruction takes effect at the end of a frame, so one step is needed before the checks.
    engine.Destroy(owner);
    Step();
    EXPECT_EQ(alive, 0) << "the routine's frame and its locals are destroyed";
    EXPECT_FALSE(handle.IsRunning());
}

TEST_F(RoutineTest, ARoutineThatSwitchesItsOwnEntityOffEndsAtThatWait)
{
    auto routine = [&]() -> ResumableRoutine {
        // This runs inside StartRoutine, while the routine's own code is executing. The code
        // therefore carries on to its next co_await and ends there.
        owner.Entity().SetActive(false);
        Mark("continues-until-it-yields");
        co_await WaitFrame{};
        Mark("never");
    };
    owner.StartRoutine(routine());
    // Switched on again before any frame runs, to show that the routine is gone for good and not
    // merely paused.
    owner.Entity().SetActive(true);
    Step(2);
    EXPECT_EQ(journal, (Journal{"continues-until-it-yields@0"}));
}

TEST_F(RoutineTest, ARoutineCannotStartOnAnInactiveEntity)
{
    owner.Entity().SetActive(false);
    auto routine = [&]() -> ResumableRoutine {
        Mark("never");
        // Makes the lambda a coroutine although it has no wait; the body must not run at all here.
        co_return;
    };
    RoutineHandle handle = owner.StartRoutine(routine());
    EXPECT_FALSE(handle.IsRunning());
    EXPECT_TRUE(journal.empty());
    // The refusal is reported as one warning, and the caller gets a handle that is not running.
    EXPECT_EQ(Lines(platform::LogLevel::Warning).size(), 1u);
}

} // namespace
} // namespace loto::test

/*
 * Checks the loader that switches from one scene group to another, frame by frame. A switch starts
 * the group's missing loads inside the call, polls until they are done, unloads the scenes it no
 * longer needs, frees unused assets and then raises the group event. The fixture notes each event
 * with its frame number, so the expected journals fix both the order and the timing of these
 * steps. Loads by key keep handles in the loader between switches, which is why some tests run
 * several switches on one loader.
 */
#include "app/Systems/SceneManagement/SceneFlowFixture.h"

#include "Systems/SceneManagement/SceneGroupManager.h"

#include "platform/core/Task.h"

#include <memory>
#include <stdexcept>

namespace loto::test {
namespace {

using platform::AsyncOperation;
using platform::SceneLocator;
using platform::Task;
using Systems::SceneManagement::AsyncOperationGroup;
using Systems::SceneManagement::AsyncOperationHandleGroup;
using Systems::SceneManagement::ProgressSink;
using Systems::SceneManagement::SceneData;
using Systems::SceneManagement::SceneGroup;
using Systems::SceneManagement::SceneGroupManager;
using Systems::SceneManagement::SceneType;
using Texts = std::vector<std::string>;

// Keeps the reports in order and without merging equal ones, so their number also tells how many
// polls found work pending.
struct Recorder : ProgressSink {
    std::vector<float> reports;
    void Report(float value) override { reports.push_back(value); }
};

// Builds a group straight from paths, without going through content. A path need not lead to a
// scene: "Scenes/Nowhere" stands for an entry that cannot be loaded.
SceneGroup Group(std::vector<std::pair<std::string, SceneType>> entries)
{
    SceneGroup group;
    for (auto& [path, type] : entries) group.Scenes.push_back(SceneData{SceneLocator(std::move(path)), type});
    return group;
}

/// Drives one loader and notes its events as "<event> @<frames since the switch began>".
class SceneGroupManagerTest : public SceneFlowFixture {
protected:
    // Subscribes before any test does, so the journal has its note of an event even when a test's
    // own handler then throws.
    SceneGroupManagerTest() { Watch(loader); }

    void Watch(SceneGroupManager& watched)
    {
        watched.OnSceneLoaded.Subscribe([this](std::string_view name) { Note("loaded " + std::string(name)); });
        watched.OnSceneUnloaded.Subscribe([this](std::string_view name) { Note("unloaded " + std::string(name)); });
        watched.OnSceneGroupLoaded.Subscribe([this] { Note("group loaded"); });
    }

    // The number counts from the start of the switch: with `start` at 7, an event in frame 11 is
    // noted as "@4".
    void Note(const std::string& what) { journal.push_back(what + " @" + std::to_string(engine.FrameCount() - start)); }

    /// Starts a switch with the journal emptied and its frame count at 0.
    Task<> Begin(const SceneGroup& group, ProgressSink* progress = nullptr, bool reloadDupScenes = false)
    {
        // Both resets come before the call, because load events, and unload events when no load is
        // pending, are raised inside LoadScenes and belong to frame 0.
        journal.clear();
        start = engine.FrameCount();
        return loader.LoadScenes(group, progress, reloadDupScenes);
    }

    /// Steps until the task has ended (at most 100 frames).
    void Finish(const Task<>& task)
    {
        for (int frame = 0; frame < 100 && !task.IsDone(); ++frame) Step(1, PollFrame);
        ASSERT_TRUE(task.IsDone());
    }

    /// A switch run to its end.
    void Switch(const SceneGroup& group)
    {
        Task<> task = Begin(group);
        Finish(task);
        // Throws the fault of a faulted switch, which Finish alone would let pass, since such a
        // task counts as done too.
        task.Result();
    }

    // One loader serves the whole test, so key handles left by one switch are still there for the
    // next.
    SceneGroupManager loader;
    // Begin sets this. A test that calls LoadScenes on another loader has to set it itself.
    std::uint64_t start = 0;
};

TEST_F(SceneGroupManagerTest, EachEventStartsWithAnEmptyHandler)
{
    const SceneGroupManager fresh;
    // The one subscriber is the empty handler, so an event can be raised before anyone has
    // subscribed. Counts taken elsewhere include it.
    EXPECT_EQ(fresh.OnSceneLoaded.SubscriberCount(), 1u);
    EXPECT_EQ(fresh.OnSceneUnloaded.SubscriberCount(), 1u);
    EXPECT_EQ(fresh.OnSceneGroupLoaded.SubscriberCount(), 1u);
    fresh.OnSceneLoaded.Raise("Hall");
    fresh.OnSceneGroupLoaded.Raise();
}

TEST_F(SceneGroupManagerTest, AGroupOfOperationsIsTheMeanOfTheirProgressAndDoneWhenAllAre)
{
    AsyncOperation half;
    half.SetProgress(0.5f);
    AsyncOperation done;
    done.Complete();
    struct Case {
        std::vector<AsyncOperation> operations;
        float progress;
        bool isDone;
    };
    // {half, done} gives (0.5 + 1) / 2 = 0.75. An empty group has progress 0 and yet is done, so
    // waiting on it ends at once.
    for (const Case& c : {Case{{}, 0.0f, true}, Case{{half, done}, 0.75f, false}, Case{{done, done}, 1.0f, true}}) {
        AsyncOperationGroup group(c.operations.size());
        group.Operations = c.operations;
        EXPECT_FLOAT_EQ(group.Progress(), c.progress);
        EXPECT_EQ(group.IsDone(), c.isDone);
    }
    // The 10 is room to grow, not a number of operations: with no handle added, the group counts
    // as empty.
    const AsyncOperationHandleGroup handles(10);
    EXPECT_EQ(handles.Progress(), 0.0f);
    EXPECT_TRUE(handles.IsDone());
}

TEST_F(SceneGroupManagerTest, AListedSceneIsSkippedWithoutAnEventUnlessDuplicatesAreReloaded)
{
    // Loaded through the engine and not by this loader: a scene counts as present whoever loaded
    // it.
    Loaded("Scenes/Hall");
    const SceneGroup group = Group({{"Scenes/Hall", SceneType::ActiveScene}, {"Scenes/Yard", SceneType::Environment}});
    {
        Task<> task = Begin(group);
        EXPECT_EQ(journal, (Texts{"loaded Yard @0"}));
        EXPECT_EQ(SceneList(), (Texts{"Hall", "Yard*"}));
        Finish(task);
    }
    {
        // Reloading adds a second Hall and a second Yard beside the first ones; the old scenes are
        // still listed while the new ones load.
        Task<> task = Begin(group, nullptr, true);
        EXPECT_EQ(journal, (Texts{"loaded Hall @0", "loaded Yard @0"}));
        EXPECT_EQ(SceneList(), (Texts{"Hall", "Yard", "Hall*", "Yard*"}));
        Finish(task);
    }
}

TEST_F(SceneGroupManagerTest, ASceneStillLoadingIsNeitherListedForUnloadingNorLoadedAgain)
{
    Loaded("Scenes/Hall");
    (void)engine.Scenes().LoadSceneAsync("Scenes/Yard");
    // Yard is pending, not loaded, yet it counts as present and is not loaded again. That leaves
    // the switch no load of its own to wait for, so Hall's unload is asked for inside the call.
    Task<> first = Begin(Group({{"Scenes/Yard", SceneType::ActiveScene}}));
    EXPECT_EQ(journal, (Texts{"unloaded Hall @0"}));
    EXPECT_EQ(SceneList(), (Texts{"Hall", "Yard*"}));
    Finish(first);
    EXPECT_EQ(SceneList(), (Texts{"Yard"}));

    (void)engine.Scenes().LoadSceneAsync("Scenes/Office");
    // Office is still loading when this switch begins. It has loaded by the end and stays,
    // although the group does not name it.
    Switch(Group({{"Scenes/Hall", SceneType::ActiveScene}}));
    EXPECT_EQ(SceneList(), (Texts{"Office", "Hall"}));
}

TEST_F(SceneGroupManagerTest, ASceneThatAGroupListsTwiceIsLoadedTwice)
{
    // Entries are compared with the scenes already present and not with each other, so the second
    // Hall is no duplicate.
    Task<> task = Begin(Group({{"Scenes/Hall", SceneType::ActiveScene}, {"Scenes/Hall", SceneType::HUD}}));
    EXPECT_EQ(journal, (Texts{"loaded Hall @0", "loaded Hall @0"}));
    EXPECT_EQ(SceneList(), (Texts{"Hall*", "Hall*"}));
    Finish(task);
}

TEST_F(SceneGroupManagerTest, LoadsStartInListOrderAndUnloadsGoInReverseSceneOrderKeepingOnlyMain)
{
    // "Main" and "main" differ in case alone. Just the first is spared, so the comparison of names
    // has to stay case-sensitive.
    for (const char* path : {"Scenes/Main", "Scenes/Office", "Scenes/main", "Scenes/Yard"}) Loaded(path);
    // The group mixes build-list scenes, a keyed scene and an entry that cannot be loaded. The
    // last still raises its "loaded" event but adds no scene and nothing to wait for.
    Task<> task = Begin(Group({{"Scenes/Hall", SceneType::Training},
                               {"Remote/Depot", SceneType::Environment},
                               {"Scenes/Nowhere", SceneType::HUD},
                               {"Scenes/Training", SceneType::ActiveScene}}));
    Finish(task);
    // Loads take 3 frames and are seen done at frame 4; the unloads are done in frame 4's engine-operations
    // phase and seen at frame 5; the freeing of assets, asked for then, is done in that phase.
    EXPECT_EQ(journal, (Texts{"loaded Hall @0", "loaded Depot @0", "loaded Nowhere @0", "loaded Training @0",
                              "unloaded Yard @4", "unloaded main @4", "unloaded Office @4", "group loaded @6"}));
    EXPECT_EQ(SceneList(), (Texts{"Main", "Hall", "Depot", "Training"}));
    EXPECT_EQ(engine.ActiveScene()->Name(), "Training");
}

TEST_F(SceneGroupManagerTest, AnEmptyGroupLoadsNothingAndUnloadsEverySceneButMain)
{
    for (const char* path : {"Scenes/Main", "Scenes/main", "Scenes/Hall"}) Loaded(path);
    Task<> task = Begin(Group({}));
    // With no loads to wait for, the unloads start inside the call, in reverse order of the scene
    // list.
    EXPECT_EQ(journal, (Texts{"unloaded Hall @0", "unloaded main @0"}));
    Finish(task);
    EXPECT_EQ(SceneList(), (Texts{"Main"}));
}

/// A switch's timeline: what is loaded first, the group, whether a sink listens, and the events and reports.
struct TimelineCase {
    const char* what;
    std::vector<std::string> loadedFirst;
    std::vector<std::pair<std::string, SceneType>> group;
    bool sink;
    Texts events;
    std::vector<float> reports;
};

// GoogleTest calls this to print a parameter, so a failure shows the case's text.
void PrintTo(const TimelineCase& c, std::ostream* os) { *os << c.what; }

class SceneGroupManagerTimelineTest : public SceneGroupManagerTest, public ::testing::WithParamInterface<TimelineCase> {};

// Work asked for inside the call is done in frame 1 and seen in frame 2, which is the earliest
// group event. An unload adds one frame (@3); a load of 3 frames is seen done at frame 4 and the
// freeing at frame 5 (@5).
TEST_P(SceneGroupManagerTimelineTest, TheSwitchWaitsOnlyForWhatIsPendingAndAlwaysFreesAssetsLast)
{
    const TimelineCase& c = GetParam();
    for (const std::string& path : c.loadedFirst) Loaded(path);
    Recorder recorder;
    Task<> task = Begin(Group(c.group), c.sink ? &recorder : nullptr);
    Finish(task);
    EXPECT_EQ(journal, c.events);
    // A single load of 3 frames is polled at the start and in frames 1 to 3, with progress 0, 0,
    // 1/3 and 2/3; halved, these are 0, 0, 1/6 and 1/3. The poll that finds it done reports
    // nothing, so 0.5 never appears.
    EXPECT_EQ(recorder.reports, c.reports);
}

INSTANTIATE_TEST_SUITE_P(
    Switches, SceneGroupManagerTimelineTest,
    ::testing::Values(
        TimelineCase{"nothing to load or unload", {"Scenes/Hall"}, {{"Scenes/Hall", SceneType::ActiveScene}}, true,
                     {"group loaded @2"}, {}},
        TimelineCase{"only an entry that is not loadable", {}, {{"Scenes/Nowhere", SceneType::ActiveScene}}, true,
                     {"loaded Nowhere @0", "group loaded @2"}, {}},
        TimelineCase{"one unload", {"Scenes/Office"}, {}, true, {"unloaded Office @0", "group loaded @3"}, {}},
        TimelineCase{"one load", {}, {{"Scenes/Hall", SceneType::ActiveScene}}, true,
                     {"loaded Hall @0", "group loaded @5"}, {0.0f, 0.0f, 1.0f / 6.0f, 1.0f / 3.0f}},
        TimelineCase{"one load without a sink", {}, {{"Scenes/Hall", SceneType::ActiveScene}}, false,
                     {"loaded Hall @0", "group loaded @5"}, {}}),
    [](const auto& info) {
        std::string name = info.param.what;
        // GoogleTest does not accept spaces in the name of a test.
        std::erase(name, ' ');
        return name;
    });

// The parameter is the engine's time scale.
class SceneGroupManagerPollTest : public SceneGroupManagerTest, public ::testing::WithParamInterface<float> {};

TEST_P(SceneGroupManagerPollTest, WithFramesOfAboutAMillisecondThePollsComeEveryHundredMillisecondsOfRealTime)
{
    // Frames of 1/1024 s: the load is done after 3 frames, but the first poll after the one at the start
    // comes in frame 103, the first whose real time is 100 ms on; assets are freed in the phase after it.
    // Game time standing still (time scale 0) changes nothing.
    constexpr double frame = 1.0 / 1024.0;
    engine.SetTimeScale(GetParam());
    Recorder recorder;
    Task<> task = Begin(Group({{"Scenes/Hall", SceneType::ActiveScene}}), &recorder);
    // The switch takes 104 of these short frames, more than Finish allows, so the test has its own
    // loop with a higher limit.
    for (int i = 0; i < 500 && !task.IsDone(); ++i) Step(1, frame);
    ASSERT_TRUE(task.IsDone());
    EXPECT_EQ(journal, (Texts{"loaded Hall @0", "group loaded @104"}));
    // The poll at the start gives the one report. 102 frames last 0.0996 s and 103 last 0.1006 s,
    // so the next poll comes in frame 103 and finds the load done.
    EXPECT_EQ(recorder.reports, (std::vector<float>{0.0f}));
}

INSTANTIATE_TEST_SUITE_P(TimeScales, SceneGroupManagerPollTest, ::testing::Values(1.0f, 0.0f),
                         [](const auto& info) { return info.param == 0.0f ? std::string("GameTimeStill") : std::string("Running"); });

/// Loads with their own frame costs and the progress they report.
struct ProgressCase {
    const char* what;
    std::vector<std::pair<std::string, int>> loads; // path and frames
    std::vector<float> reports;
};

void PrintTo(const ProgressCase& c, std::ostream* os) { *os << c.what; }

class SceneGroupManagerProgressTest : public SceneGroupManagerTest, public ::testing::WithParamInterface<ProgressCase> {};

// With Hall at 2 frames and Yard at 4, the poll in frame 2 sees 1/2 and 1/4: their mean is 0.375,
// halved 0.1875. Mixed has the same two costs, but each kind has its own mean, so the halves add
// up to 0.375. A group of one kind therefore stays below 0.5.
TEST_P(SceneGroupManagerProgressTest, ProgressIsTheMeanOfTheBuildListMeanAndTheKeyedMeanHalved)
{
    std::vector<std::pair<std::string, SceneType>> entries;
    for (const auto& [path, frames] : GetParam().loads) {
        // The cost has to be set before the switch, which starts the loads inside its call.
        engine.Scenes().SetLoadingFrames(path, frames);
        entries.emplace_back(path, SceneType::Environment);
    }
    Recorder recorder;
    Task<> task = Begin(Group(entries), &recorder);
    Finish(task);
    EXPECT_EQ(recorder.reports, GetParam().reports);
}

INSTANTIATE_TEST_SUITE_P(
    Groups, SceneGroupManagerProgressTest,
    ::testing::Values(ProgressCase{"BuildListOnly", {{"Scenes/Hall", 2}, {"Scenes/Yard", 4}}, {0, 0, 0.1875f, 0.375f, 0.4375f}},
                      ProgressCase{"KeyedOnly", {{"Remote/Depot", 2}}, {0, 0, 0.25f}},
                      ProgressCase{"Mixed", {{"Scenes/Hall", 2}, {"Remote/Depot", 4}}, {0, 0, 0.375f, 0.75f, 0.875f}}),
    [](const auto& info) { return std::string(info.param.what); });

TEST_F(SceneGroupManagerTest, TheGroupsFirstActiveSceneEntryBecomesActiveEvenWhenItsSceneWasSkipped)
{
    for (const char* path : {"Scenes/Hall", "Scenes/Yard", "Scenes/Office"}) Loaded(path);
    struct Case {
        const char* what;
        std::vector<std::pair<std::string, SceneType>> group;
        const char* active;
    };
    for (const Case& c : {Case{"skipped", {{"Scenes/Hall", SceneType::ActiveScene}}, "Hall"},
                          Case{"first of two", {{"Scenes/Hall", SceneType::HUD}, {"Scenes/Yard", SceneType::ActiveScene},
                                                {"Scenes/Office", SceneType::ActiveScene}}, "Yard"},
                          Case{"none", {{"Scenes/Hall", SceneType::Training}}, "Office"},
                          Case{"not loaded", {{"Scenes/Nowhere", SceneType::ActiveScene}, {"Scenes/Hall", SceneType::HUD}}, "Office"}}) {
        SCOPED_TRACE(c.what);
        // Each case starts with Office active, because an earlier case may have changed it;
        // "Office" as the expected name then means that nothing was activated.
        engine.SetActiveScene(*engine.FindScene("Office"));
        std::vector<std::pair<std::string, SceneType>> entries = c.group;
        // Yard and Office are added so that the group keeps all three scenes. With nothing to load
        // or unload, the switch does not wait before it activates a scene.
        entries.emplace_back("Scenes/Yard", SceneType::Environment);
        entries.emplace_back("Scenes/Office", SceneType::Environment);
        Task<> task = Begin(Group(entries));
        EXPECT_EQ(engine.ActiveScene()->Name(), c.active); // all done at once: set inside the call
        Finish(task);
    }
}

TEST_F(SceneGroupManagerTest, AnUnloadThatTheEngineRefusesIsPassedOverWithoutEventOrWait)
{
    Loaded("Scenes/Yard");
    Task<> task = Begin(Group({{"Scenes/Hall", SceneType::ActiveScene}}));
    (void)engine.Scenes().UnloadSceneAsync("Yard"); // gone before the switch's unload step
    Finish(task);
    // The group event comes at frame 5, as for a lone load. An accepted unload would have cost a
    // further frame and an event.
    EXPECT_EQ(journal, (Texts{"loaded Hall @0", "group loaded @5"}));
}

TEST_F(SceneGroupManagerTest, AFaultEndsTheSwitchAndItsKeyedHandlesStayForTheNextSwitchToHonourAndEmpty)
{
    // Throws for Depot alone, after its load has been asked of the engine, so the loader keeps a
    // handle although the switch has failed.
    const auto throwing = loader.OnSceneLoaded.Subscribe([](std::string_view name) {
        if (name == "Depot") throw std::runtime_error("subscriber failed");
    });
    Task<> faulted = Begin(Group({{"Remote/Depot", SceneType::ActiveScene}}));
    ASSERT_TRUE(faulted.IsFaulted());
    EXPECT_THROW(faulted.Result(), std::runtime_error);
    loader.OnSceneLoaded.Unsubscribe(throwing);
    // The engine finishes the load by itself; the fault ended the switch, not the loading.
    Step(3, PollFrame);
    ASSERT_EQ(SceneList(), (Texts{"Depot"}));

    // The valid leftover handle keeps its scene; this switch's unload step empties the list.
    Switch(Group({{"Scenes/Hall", SceneType::ActiveScene}}));
    EXPECT_EQ(journal, (Texts{"loaded Hall @0", "group loaded @5"}));
    EXPECT_EQ(SceneList(), (Texts{"Depot", "Hall"}));
    // The handle list is empty by now, so nothing protects Depot any longer and it is unloaded
    // like another scene.
    Switch(Group({{"Scenes/Hall", SceneType::ActiveScene}}));
    EXPECT_EQ(journal, (Texts{"unloaded Depot @0", "group loaded @3"}));
    EXPECT_EQ(SceneList(), (Texts{"Hall"}));
}

TEST_F(SceneGroupManagerTest, APendingLeftoverHandleHoldsTheNextSwitchUntilItsSceneHasLoaded)
{
    // Six frames keep Depot pending when the next switch begins; no frame is stepped between the
    // two.
    engine.Scenes().SetLoadingFrames("Remote/Depot", 6);
    const auto throwing = loader.OnSceneLoaded.Subscribe([](std::string_view) { throw std::runtime_error("no"); });
    Task<> faulted = Begin(Group({{"Remote/Depot", SceneType::ActiveScene}}));
    ASSERT_TRUE(faulted.IsFaulted());
    EXPECT_THROW(faulted.Result(), std::runtime_error);
    loader.OnSceneLoaded.Unsubscribe(throwing);

    Recorder recorder;
    // The group is empty, so the leftover handle is all there is to wait for. It is polled at the
    // start and in frames 1 to 6, which makes 7 reports, the last of them 5/6 halved, or 5/12. It
    // is seen done at frame 7, and the freeing at frame 8.
    Task<> task = Begin(Group({}), &recorder);
    Finish(task);
    EXPECT_EQ(journal, (Texts{"group loaded @8"}));
    EXPECT_EQ(recorder.reports.size(), 7u);
    EXPECT_FLOAT_EQ(recorder.reports.back(), 5.0f / 12.0f);
    // The handle was valid at the unload step, so Depot stays although the empty group does not
    // list it.
    EXPECT_EQ(SceneList(), (Texts{"Depot"}));
}

TEST_F(SceneGroupManagerTest, AFaultInAnUnloadSubscriberEndsTheSwitchWithThatFaultAndNoGroupEvent)
{
    Loaded("Scenes/Office");
    loader.OnSceneUnloaded.Subscribe([](std::string_view) { throw std::runtime_error("unload subscriber failed"); });
    Task<> task = Begin(Group({}));
    // The unload starts inside the call, so the fault is in the task before any frame is stepped.
    ASSERT_TRUE(task.IsFaulted());
    EXPECT_THROW(task.Result(), std::runtime_error);
    Step(5, PollFrame);
    EXPECT_EQ(journal, (Texts{"unloaded Office @0"}));
    // Office goes all the same: the engine had been asked to unload it before the event was
    // raised.
    EXPECT_EQ(SceneList(), Texts{});
}

TEST_F(SceneGroupManagerTest, ASwitchWhoseLoaderIsGoneEndsAtItsNextWaitWithoutAnotherEvent)
{
    Loaded("Scenes/Office");
    // A loader of its own, because the fixture's cannot be destroyed in mid-test. Begin works on
    // the fixture's loader, so the journal and `start` are reset by hand.
    auto owned = std::make_unique<SceneGroupManager>();
    Watch(*owned);
    journal.clear();
    start = engine.FrameCount();
    Task<> task = owned->LoadScenes(Group({{"Scenes/Hall", SceneType::ActiveScene}}), nullptr, false);
    // Destroyed while Hall is still loading. The task is held outside the loader and can still be
    // stepped to its end.
    owned.reset();
    Finish(task);
    EXPECT_EQ(journal, (Texts{"loaded Hall @0"}));
    Step(5, PollFrame);
    // The engine completes Hall's load, but the unload step is never reached, so Office stays.
    EXPECT_EQ(SceneList(), (Texts{"Office", "Hall"}));
}

} // namespace
} // namespace loto::test

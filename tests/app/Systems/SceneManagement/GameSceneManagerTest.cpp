/*
 * Drives the scene-group manager through whole launches against in-memory content and checks its
 * log lines, the scene list, the loading canvas and the bar. The launching tests write their
 * content as JSON and step the frames by hand, so a load advances just as far as the test steps. A
 * manager comes about in one of two ways: placed in the first scene, where its first frame loads
 * LOTO_CONV, or copied from a template, where nothing loads until LoadSceneGroup is called. Log
 * lines are compared whole and in order, so a changed message or a changed order of events fails
 * here.
 */
#include "app/Systems/SceneManagement/SceneFlowFixture.h"

#include "Mission/MissionManager.h"
#include "Systems/SceneManagement/GameSceneManager.h"

#include "platform/core/Task.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"

#include <cmath>
#include <stdexcept>

namespace loto::test {
namespace {

using platform::Task;
using Systems::SceneManagement::GameSceneGroup;
using Systems::SceneManagement::GameSceneManager;
using Systems::SceneManagement::LoadingProgress;
using Texts = std::vector<std::string>;

// A placed and a copied manager log different lines, so a test can tell from the log which way its
// manager came about.
const std::string PlacedLine = "GameSceneManager: wasAutoInstantiated: False";
const std::string CopiedLine = "GameSceneManager: wasAutoInstantiated: True";
const std::string MissingTemplate = "[GameSceneManager] GameSceneManager template not found at 'Utility/GameSceneManager'. "
                                    "Make sure the template exists in the content folder.";

// `group` is the text the manager puts into its message: an enumerator's name such as SceneMenu,
// or the bare number for a value without a name.
std::string NotFound(const std::string& group)
{
    return "Scene group '" + group + "' not found. Ensure a SceneGroup with this GroupName exists.";
}

// Adds ready-made groups, access to the loading screen and bounded stepping to the scene-flow
// fixture. The frame limits keep a load that never ends from hanging the run.
class GameSceneManagerTest : public SceneFlowFixture {
protected:
    /// The groups most tests configure: LOTO_CONV loads Training, SceneMenu Hall and MainMenu Yard.
    static std::string Groups()
    {
        // Each group has a scene of its own, so a switch from one to another shows both a load and
        // an unload.
        return GroupJson("LOTO_CONV", {{"Scenes/Training", "ActiveScene"}}) + ", " +
               GroupJson("SceneMenu", {{"Scenes/Hall", "ActiveScene"}}) + ", " +
               GroupJson("MainMenu", {{"Scenes/Yard", "ActiveScene"}});
    }

    /// A launch whose manager is copied from its template, so that nothing loads until a test asks.
    GameSceneManager& LaunchCopied()
    {
        // Main is launched empty, so the launch hook finds no placed manager and copies the
        // template.
        Launch("", {{"Utility/GameSceneManager", ManagerTemplate(Groups())}});
        // The copy logs its own line by the end of this frame; clearing the log after it leaves
        // just the lines that the test causes.
        Step(1, PollFrame);
        log->Clear();
        return *Manager();
    }

    // Looks the canvas up anew at each call through the current manager, so it needs a live
    // manager that was written with `screen` true.
    [[nodiscard]] static platform::SceneEntity& CanvasEntity() { return *Manager()->Entity().FindChild("LoadingCanvas"); }
    [[nodiscard]] static platform::Image& Bar()
    {
        return *CanvasEntity().FindChild("LoadingBar")->GetComponent<platform::Image>();
    }

    /// Steps until the task has ended (at most 200 frames).
    void Finish(const Task<>& task, double seconds = PollFrame)
    {
        // A task that is already done costs no frame. A failed ASSERT leaves this helper but not
        // the calling test, whose later checks still run.
        for (int frame = 0; frame < 200 && !task.IsDone(); ++frame) Step(1, seconds);
        ASSERT_TRUE(task.IsDone());
    }

    /// Steps until the log holds "Scene group loaded" `count` times (at most 200 frames).
    void StepUntilGroupsLoaded(std::size_t count = 1)
    {
        // Counts from the last clearing of the log, so `count` is a total and not a number of
        // further loads. Reaching the frame limit fails nothing here; the caller's own checks have
        // to show it.
        auto loaded = [this] {
            const Texts lines = Lines();
            return static_cast<std::size_t>(std::count(lines.begin(), lines.end(), "Scene group loaded"));
        };
        for (int frame = 0; frame < 200 && loaded() < count; ++frame) Step(1, PollFrame);
    }
};

TEST_F(GameSceneManagerTest, AManagerPlacedInTheFirstSceneRegistersAndLoadsLotoConvOnItsFirstFrame)
{
    Launch(ManagerEntity(Groups()));
    GameSceneManager* manager = Manager();
    ASSERT_NE(manager, nullptr);
    EXPECT_EQ(GameSceneManager::Instance(), manager);
    EXPECT_EQ(manager->Entity().Name(), "Scene Manager");
    // The entity has left Main for the persistent scene, so it outlives the scenes that its
    // switches unload.
    EXPECT_EQ(manager->Entity().GetScene(), &engine.PersistentScene());
    EXPECT_TRUE(Lines().empty());

    Step(1, PollFrame);
    // "Loaded" is logged when a load starts, not when it ends: the star in the scene list marks
    // Training as still loading.
    EXPECT_EQ(Lines(), (Texts{PlacedLine, "Loaded: Training"}));
    EXPECT_TRUE(CanvasEntity().IsActiveSelf());
    EXPECT_EQ(SceneList(), (Texts{"Main", "Training*"}));

    StepUntilGroupsLoaded();
    EXPECT_EQ(Lines(), (Texts{PlacedLine, "Loaded: Training", "Scene group loaded"}));
    // Main stays although LOTO_CONV does not name it, because the unload step spares the scene of
    // that name.
    EXPECT_EQ(SceneList(), (Texts{"Main", "Training"}));
    EXPECT_EQ(engine.ActiveScene()->Name(), "Training");
    EXPECT_FALSE(CanvasEntity().IsActiveSelf());
}

TEST_F(GameSceneManagerTest, WithoutAPlacedManagerTheTemplateIsCopiedNamedGameSceneManagerAndWaitsToBeAsked)
{
    Launch("", {{"Utility/GameSceneManager", ManagerTemplate(Groups())}});
    GameSceneManager* manager = Manager();
    ASSERT_NE(manager, nullptr);
    EXPECT_EQ(manager->Entity().Name(), "GameSceneManager");
    EXPECT_EQ(manager->Entity().GetScene(), &engine.PersistentScene());
    EXPECT_EQ(GameSceneManager::Instance(), manager);

    // A placed manager begins its load in the first frame, so ten frames are ample for an unasked
    // load to show.
    Step(10, PollFrame);
    EXPECT_EQ(Lines(), (Texts{CopiedLine}));
    EXPECT_EQ(SceneList(), (Texts{"Main"}));
    EXPECT_FALSE(CanvasEntity().IsActiveSelf());
}

TEST_F(GameSceneManagerTest, AMissingTemplateGivesAnErrorLineAtEveryReadThatFindsNoManager)
{
    Launch("");
    // The lookup made by the launch hook gives this first line. Instance() below looks again and
    // adds the second, so a failed lookup is not remembered.
    EXPECT_EQ(Lines(platform::LogLevel::Error), (Texts{MissingTemplate}));
    EXPECT_EQ(GameSceneManager::Instance(), nullptr);
    EXPECT_EQ(Lines(platform::LogLevel::Error), (Texts{MissingTemplate, MissingTemplate}));
    EXPECT_TRUE(GameSceneManager::Current().IsUnset());
}

TEST_F(GameSceneManagerTest, ATemplateWithoutAManagerOnItsRootGivesAnErrorLineAndNoManager)
{
    Launch("", {{"Utility/GameSceneManager", R"({"kind": "template", "entity": {"name": "Empty"}})"}});
    EXPECT_EQ(Lines(platform::LogLevel::Error),
              (Texts{"[GameSceneManager] The template at 'Utility/GameSceneManager' has no GameSceneManager on its root "
                     "entity. Make sure the template holds the GameSceneManager component."}));
    EXPECT_EQ(Manager(), nullptr);
    EXPECT_EQ(engine.FindAll<GameSceneManager>().size(), 0u);
}

TEST_F(GameSceneManagerTest, AManagerPlacedOnAnInactiveEntityIsPassedOverAndDestroysItselfWhenSwitchedOn)
{
    Launch(ManagerEntity(Groups(), true, "Placed", false), {{"Utility/GameSceneManager", ManagerTemplate(Groups())}});
    GameSceneManager* manager = Manager();
    ASSERT_NE(manager, nullptr);
    EXPECT_EQ(manager->Entity().Name(), "GameSceneManager");

    // The passed-over entity is still a root of Main, whereas a manager in use sits in the
    // persistent scene.
    platform::SceneEntity& placed = *engine.FindScene("Main")->Roots().back();
    ASSERT_EQ(placed.Name(), "Placed");
    // Taken before the entity is switched on: `placed` must not be used once the entity is
    // destroyed, but the Ref can still be asked.
    platform::Ref<platform::SceneEntity> placedRef = &placed;
    placed.SetActive(true);
    Step(1, PollFrame);
    EXPECT_TRUE(placedRef.IsDestroyed());
    EXPECT_EQ(GameSceneManager::Instance(), manager);
}

TEST_F(GameSceneManagerTest, ARequestedGroupThatIsNotConfiguredGivesOneErrorLineAndTheTaskCompletes)
{
    // LOTO_CONV is left out, so the automatic load of the first frame already gives the error
    // line.
    Launch(ManagerEntity(GroupJson("MainMenu", {{"Scenes/Yard", "ActiveScene"}})));
    Step(1, PollFrame);
    EXPECT_EQ(Lines(), (Texts{PlacedLine, NotFound("LOTO_CONV")}));

    log->Clear();
    // The task is done on return, with no frame stepped and no fault: an unknown group is logged,
    // not thrown.
    Task<> task = Manager()->LoadSceneGroup(GameSceneGroup::SceneMenu);
    EXPECT_TRUE(task.IsDone());
    EXPECT_FALSE(task.IsFaulted());
    EXPECT_EQ(Lines(), (Texts{NotFound("SceneMenu")}));
    // No enumerator has the value 7, so the message names the group by its number.
    Task<> unnamed = Manager()->LoadSceneGroup(static_cast<GameSceneGroup>(7));
    EXPECT_EQ(Lines(), (Texts{NotFound("SceneMenu"), NotFound("7")}));

    Step(3, PollFrame);
    EXPECT_FALSE(CanvasEntity().IsActiveSelf());
    // 0.7 is the fill written in the content. A load that starts sets the bar to 0, so the old
    // value shows that the screen was never touched.
    EXPECT_FLOAT_EQ(Bar().fillAmount, 0.7f);
    EXPECT_EQ(SceneList(), (Texts{"Main"}));
}

TEST_F(GameSceneManagerTest, OfTwoGroupsWithOneNameTheEarlierIsLoaded)
{
    Launch(ManagerEntity(GroupJson("LOTO_CONV", {{"Scenes/Office", "ActiveScene"}}) + ", " +
                         GroupJson("LOTO_CONV", {{"Scenes/Yard", "ActiveScene"}})));
    StepUntilGroupsLoaded();
    EXPECT_EQ(Lines(), (Texts{PlacedLine, "Loaded: Office", "Scene group loaded"}));
}

TEST_F(GameSceneManagerTest, TheBarStartsEmptyAndEasesTowardFullAtARateSetByItsGap)
{
    GameSceneManager& manager = LaunchCopied();
    // A thousand frames keep the load pending for the whole test, so nothing but the easing moves
    // the bar.
    engine.Scenes().SetLoadingFrames("Scenes/Hall", 1000);
    Task<> task = manager.LoadSceneGroup(GameSceneGroup::SceneMenu);
    EXPECT_EQ(Bar().fillAmount, 0.0f);
    EXPECT_TRUE(CanvasEntity().IsActiveSelf());
    Step(1, 0.1);
    // The step is the frame time times half the gap, taken as a fraction of the gap. From 0: 0.1 *
    // 0.5 * 1 = 0.05. From 0.05: the fraction is 0.1 * 0.5 * 0.95 = 0.0475, which adds 0.95 *
    // 0.0475 = 0.045125 and gives 0.095125.
    EXPECT_FLOAT_EQ(Bar().fillAmount, 0.05f);
    Step(1, 0.1);
    EXPECT_FLOAT_EQ(Bar().fillAmount, 0.095125f);
    // With a full bar the gap is 0, so the step adds nothing and the exact comparison holds.
    Bar().fillAmount = 1.0f;
    Step(1, 0.1);
    EXPECT_EQ(Bar().fillAmount, 1.0f);
}

TEST_F(GameSceneManagerTest, TheLoadersReportsNeverLowerTheTargetOfFull)
{
    GameSceneManager& manager = LaunchCopied();
    // Fifty frames outlast the forty stepped below, so the load is still reporting when the bar is
    // checked.
    engine.Scenes().SetLoadingFrames("Scenes/Hall", 50);
    Task<> task = manager.LoadSceneGroup(GameSceneGroup::SceneMenu);
    float expected = 0.0f;
    for (int frame = 0; frame < 40; ++frame) {
        Step(1, PollFrame); // one report of up to 0.5 per frame
        // Repeats the manager's easing in the same float arithmetic, always toward 1 and never
        // toward a reported value.
        const float t = std::clamp(static_cast<float>(PollFrame) * (0.5f * std::abs(expected - 1.0f)), 0.0f, 1.0f);
        expected = expected + (1.0f - expected) * t;
    }
    EXPECT_FLOAT_EQ(Bar().fillAmount, expected);
    // Reports for a group of build-list scenes do not pass 0.5, so a bar beyond that cannot be
    // following them. Forty frames bring it to about 0.72.
    EXPECT_GT(Bar().fillAmount, 0.5f);
    EXPECT_FALSE(task.IsDone());
}

TEST_F(GameSceneManagerTest, LoadingProgressPassesEachReportOnUnchanged)
{
    LoadingProgress progress;
    progress.Report(0.4f); // no handler: nothing happens
    std::vector<float> seen;
    progress.Progressed.Subscribe([&seen](float value) { seen.push_back(value); });
    // The fall from 1.0 to 0.2 shows that values are neither held at their highest nor dropped
    // when they go down.
    for (float value : {0.3f, 0.5f, 1.0f, 0.2f}) progress.Report(value);
    EXPECT_EQ(seen, (std::vector<float>{0.3f, 0.5f, 1.0f, 0.2f}));
}

TEST_F(GameSceneManagerTest, AFaultedLoadLeavesTheLoadingScreenShownUntilALaterLoadEndsNormally)
{
    GameSceneManager& manager = LaunchCopied();
    // This handler throws while LoadSceneGroup is still running. The exception does not reach the
    // caller; it is kept in the task, and Result() throws it again.
    const auto throwing = manager.Manager().OnSceneLoaded.Subscribe([](std::string_view) {
        throw std::runtime_error("loader failed");
    });
    Task<> faulted = manager.LoadSceneGroup(GameSceneGroup::SceneMenu);
    ASSERT_TRUE(faulted.IsFaulted());
    EXPECT_THROW(faulted.Result(), std::runtime_error);
    // The line is there although this test's handler threw, so the handler that logs, subscribed
    // earlier, ran first.
    EXPECT_EQ(Lines(), (Texts{"Loaded: Hall"}));
    Step(10, PollFrame);
    EXPECT_TRUE(CanvasEntity().IsActiveSelf());
    EXPECT_GT(Bar().fillAmount, 0.0f);

    // Has to go before the next load, whose own "loaded" event would otherwise throw again.
    manager.Manager().OnSceneLoaded.Unsubscribe(throwing);
    Task<> next = manager.LoadSceneGroup(GameSceneGroup::MainMenu);
    Finish(next);
    EXPECT_FALSE(next.IsFaulted());
    EXPECT_FALSE(CanvasEntity().IsActiveSelf());
}

TEST_F(GameSceneManagerTest, ARequestWhileALoadRunsWaitsForItsEndAndRequestsRunInOrderBehindOneScreen)
{
    GameSceneManager& manager = LaunchCopied();
    Task<> first = manager.LoadSceneGroup(GameSceneGroup::SceneMenu);
    // The second and third requests come back as pending tasks. Just the first has started, as the
    // single log line below shows.
    Task<> second = manager.LoadSceneGroup(GameSceneGroup::MainMenu);
    Task<> third = manager.LoadSceneGroup(GameSceneGroup::SceneMenu);
    EXPECT_EQ(Lines(), (Texts{"Loaded: Hall"}));
    for (int frame = 0; frame < 200 && !third.IsDone(); ++frame) {
        Step(1, PollFrame);
        // The screen goes down in the frame in which the last request ends, so that frame is left
        // out. The frames before it include both hand-overs from one load to the next.
        if (!third.IsDone()) {
            EXPECT_TRUE(CanvasEntity().IsActiveSelf()) << "frame " << frame;
        }
    }
    ASSERT_TRUE(first.IsDone() && second.IsDone() && third.IsDone());
    // Within a switch the new scene's load is announced before the old scene's unload. Hall is
    // loaded a second time because the MainMenu switch had unloaded it.
    EXPECT_EQ(Lines(), (Texts{"Loaded: Hall", "Scene group loaded",                                  //
                              "Loaded: Yard", "Unloaded: Hall", "Scene group loaded", //
                              "Loaded: Hall", "Unloaded: Yard", "Scene group loaded"}));
    EXPECT_EQ(SceneList(), (Texts{"Main", "Hall"}));
    EXPECT_FALSE(CanvasEntity().IsActiveSelf());
}

TEST_F(GameSceneManagerTest, ARequestWaitingWhenItsManagerIsDestroyedEndsWithOneWarningLine)
{
    GameSceneManager& manager = LaunchCopied();
    Task<> running = manager.LoadSceneGroup(GameSceneGroup::SceneMenu);
    Task<> waiting = manager.LoadSceneGroup(GameSceneGroup::MainMenu);
    // `manager` is not touched after this. Both tasks outlive it and still have to be stepped to
    // their ends.
    platform::Destroy(manager.Entity());
    Finish(waiting);
    Finish(running);
    EXPECT_FALSE(waiting.IsFaulted());
    EXPECT_FALSE(running.IsFaulted());
    // There is one line for two tasks: the load that was already running ends without a warning.
    EXPECT_EQ(Lines(platform::LogLevel::Warning),
              (Texts{"GameSceneManager: a scene group request was dropped: its manager was destroyed before its turn"}));
    const Texts lines = Lines();
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "Loaded: Yard"), 0) << "the dropped request loads nothing";
}

TEST_F(GameSceneManagerTest, AManagerWithoutBarOrCanvasLoadsItsGroupsAllTheSame)
{
    // `screen` false leaves out the two references and the child entities, so Bar() and
    // CanvasEntity() cannot be used in this test.
    Launch(ManagerEntity(Groups(), false));
    StepUntilGroupsLoaded();
    EXPECT_EQ(Lines(), (Texts{PlacedLine, "Loaded: Training", "Scene group loaded"}));
    EXPECT_EQ(engine.ActiveScene()->Name(), "Training");
}

TEST_F(GameSceneManagerTest, ASecondPlacedManagerDestroysItselfAndItsOwnFirstFrameLoadsNothing)
{
    // The duplicate's own groups differ, so any load of its own would show.
    Launch(ManagerEntity(Groups(), true, "First") + ", " +
           ManagerEntity(GroupJson("LOTO_CONV", {{"Scenes/Yard", "ActiveScene"}}), false, "Second"));
    ASSERT_NE(Manager(), nullptr);
    EXPECT_EQ(Manager()->Entity().Name(), "First");
    StepUntilGroupsLoaded();
    // The extra frames give a late load by the duplicate time to show.
    Step(5, PollFrame);
    EXPECT_EQ(Lines(), (Texts{PlacedLine, "Loaded: Training", "Scene group loaded"}));
    EXPECT_EQ(engine.FindAll<GameSceneManager>().size(), 1u);
    EXPECT_EQ(SceneList(), (Texts{"Main", "Training"}));
}

TEST_F(GameSceneManagerTest, ASwitchFreesTheMissionsOfAHubItUnloadsSoThatAHubLoadedLaterReadsTheirAuthoredStatus)
{
    using Mission::MissionManager;
    using Mission::Model::MissionStatus;
    // The mission manager's static state belongs to the process, so what an earlier test left
    // there has to go first.
    MissionManager::ResetStatics();
    const std::string mission = R"({"kind": "asset", "type": "Mission", "fields": {"trainingId": "LOTO",
        "missionCode": "LOTO_PREP_01", "missionName": "Prepare", "active": true, "status": "Available",
        "requiredSteps": [{"stepCode": "STEP", "stepName": "Step"}]}})";
    // MainMenu keeps the hub's scene Training beside Yard; SceneMenu has Hall alone.
    const std::string groups = GroupJson("LOTO_CONV", {{"Scenes/Training", "ActiveScene"}}) + ", " +
                               GroupJson("SceneMenu", {{"Scenes/Hall", "ActiveScene"}}) + ", " +
                               GroupJson("MainMenu", {{"Scenes/Yard", "ActiveScene"}, {"Scenes/Training", "Training"}});
    Launch("", {{"Utility/GameSceneManager", ManagerTemplate(groups)},
                {"Scenes/Training", SceneOf(R"({"name": "Hub", "components": [{"type": "MissionManager", "fields": {"trainingId": "LOTO"}}]})")},
                {"Missions/01_Prepare", mission}});
    Step(1, PollFrame);
    GameSceneManager& manager = *Manager();
    Finish(manager.LoadSceneGroup(GameSceneGroup::LOTO_CONV));
    ASSERT_TRUE(MissionManager::Instance());
    // Changes the status of the loaded mission object and not the content text; the last check
    // rests on that difference.
    MissionManager::SendMissionFailed("LOTO_PREP_01");
    // The Ref does not keep the mission alive, so it can tell later that the object has been
    // freed.
    const platform::Ref<Mission::Model::Mission> failed = MissionManager::Instance()->GetMission("LOTO_PREP_01");
    ASSERT_TRUE(failed);
    ASSERT_EQ(failed->status, MissionStatus::Failed);

    // Training is loaded already and listed in this group, so it is skipped instead of reloaded,
    // and the hub keeps its failed mission.
    Finish(manager.LoadSceneGroup(GameSceneGroup::MainMenu));
    ASSERT_TRUE(failed) << "the hub lives on in Training, which the group keeps";
    EXPECT_EQ(failed->status, MissionStatus::Failed);

    // This group does not list Training. The hub goes with its scene, and the freeing of assets
    // that ends a switch then destroys the mission it had used.
    Finish(manager.LoadSceneGroup(GameSceneGroup::SceneMenu));
    EXPECT_EQ(SceneList(), (Texts{"Main", "Hall"}));
    EXPECT_FALSE(MissionManager::Instance());
    EXPECT_TRUE(failed.IsDestroyed());

    // The new hub gets a mission read from content again. An object left over from before would
    // still say Failed.
    Finish(manager.LoadSceneGroup(GameSceneGroup::LOTO_CONV));
    ASSERT_TRUE(MissionManager::Instance());
    const Mission::Model::Mission* again = MissionManager::Instance()->GetMission("LOTO_PREP_01");
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->status, MissionStatus::Available);
}

} // namespace
} // namespace loto::test

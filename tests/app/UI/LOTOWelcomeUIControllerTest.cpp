/*
 * Checks what pressing Start on the welcome panel sets off, and in which order, mostly by
 * comparing the whole log after the press. The constructor clears the managers' static state and
 * loads a scene; a test then adds the hub, the registry and the step objects it wants, or leaves
 * one out to play a missing part. BuildPanel comes after those, because it runs the first frame
 * and clears the log, so that later log checks see just what the test itself caused.
 */
#include "EngineFixture.h"
#include "app/Mission/AuthoredFields.h"

#include "Mission/MissionManager.h"
#include "Mission/MissionStepTrigger.h"
#include "Mission/Model/Mission.h"
#include "Registration.h"
#include "Systems/Player/PlayerManager.h"
#include "Teleport/TeleportManager.h"
#include "Teleport/TeleportWayPoint.h"
#include "UI/LOTOUIBuilder.h"
#include "UI/LOTOWelcomeUIController.h"

#include "platform/content/AssetStore.h"
#include "platform/core/SceneEntity.h"
#include "platform/ui/Button.h"

#include <memory>
#include <string>
#include <vector>

namespace loto::test {
namespace {

using Isolvane::UI::LOTOWelcomeUIController;
using Mission::Model::MissionStatus;
using platform::SceneEntity;

/// A training scene: the welcome canvas built by the command with its Start button bound to the
/// controller's HideWelcomePanel, and, on request, a mission hub with the mission "LOTO_ELEC_01", a waypoint
/// registry with two waypoints and two step objects that wait switched off.
class LOTOWelcomeUIControllerTest : public EngineFixture {
protected:
    LOTOWelcomeUIControllerTest()
    {
        loto::RegisterTypes();
        // Both managers keep static state, which outlives the engine of a single test. Without
        // these resets, a test that leaves out the hub or the registry could meet one left over
        // from the test before.
        Mission::MissionManager::ResetStatics();
        Teleport::TeleportManager::ResetStatics();
        LoadedScene("Training");
    }

    void AddHub()
    {
        auto mission = std::make_unique<Mission::Model::Mission>();
        mission->trainingId = "LOTO";
        mission->missionCode = "LOTO_ELEC_01";
        mission->missionName = "Electrical isolation";
        Mission::Model::MissionStep step;
        step.stepCode = "ELEC_SHUTDOWN";
        step.stepName = "Shut the machine down";
        mission->requiredSteps.push_back(step);
        // The asset store takes the mission over, so this pointer is the fixture's way back to it
        // for reading the status after a press. The cast goes from the store's general return type
        // to the type just handed in.
        electrical = static_cast<Mission::Model::Mission*>(&engine.Assets().Add("Missions/Electrical", std::move(mission)));

        engine.CreateEntity("PlayerManager").AddComponent<Systems::Player::PlayerManager>().missionStatus =
            MissionStatus::Available;
        SceneEntity& hubEntity = engine.CreateEntity("MissionManager");
        // The entity is off while the hub is added and its fields are written, so that the hub
        // comes alive with the trainingId "LOTO" already in place, the same id the mission
        // carries.
        hubEntity.SetActive(false);
        SetAuthoredFields(hubEntity.AddComponent<Mission::MissionManager>(), R"({"trainingId": "LOTO"})");
        hubEntity.SetActive(true);
    }

    void AddRegistry()
    {
        SceneEntity& registry = engine.CreateEntity("TeleportManager");
        // Kept so that a test can destroy the registry after the panel is built.
        registryEntity = &registry;
        registry.AddComponent<Teleport::TeleportManager>();
        for (const char* name : {"Waypoint_Panel", "Waypoint_Machine"}) {
            // Unlike the step objects, the waypoints are created switched on. The main press test
            // asserts after the first frame that they are not all on any more, so its later check
            // proves that the press switched them on.
            SceneEntity& waypoint = engine.CreateEntity(name);
            waypoint.SetParent(&registry, false);
            waypoints.push_back(&waypoint.AddComponent<Teleport::TeleportWaypoint>());
        }
    }

    void AddStepObjects()
    {
        for (const char* name : {"Breaker", "Lock"}) {
            SceneEntity& step = engine.CreateEntity(name);
            step.AddComponent<Mission::MissionStepTrigger>();
            // Switched off here, so that AllStepObjectsActive can turn true only through something
            // that happens later.
            step.SetActive(false);
            stepObjects.push_back(&step);
        }
    }

    /// Builds and binds the welcome canvas, runs the first frame and clears the log.
    void BuildPanel()
    {
        SceneEntity& builderEntity = engine.CreateEntity("WelcomePanelBuilder");
        builderEntity.AddComponent<Isolvane::UI::LOTOUIBuilder>().BuildUI();
        // BuildUI hangs the canvas under the builder's own entity, and the controller sits on the
        // canvas itself, which is why hiding the canvas also hides the button.
        canvas = builderEntity.FindChild("Canvas_Isolvane");
        controller = canvas->GetComponent<LOTOWelcomeUIController>();
        start = canvas->FindChild("Panel_Background")->FindChild("Button_Start")->GetComponent<platform::Button>();
        // The builder leaves onClick unbound, so the binding is made here by method name, in the
        // form that scene data would give it.
        start->onClick.AddBinding({controller, "HideWelcomePanel", {}});
        // One frame is enough for the controller to switch itself off, so the presses in the tests
        // reach a disabled controller. Clearing the log afterwards drops the builder's own
        // messages.
        Step();
        log->Clear();
    }

    // Returns false for an empty list, so a test that forgot AddRegistry fails instead of passing
    // with nothing checked. It reads each waypoint's own switch, not the state inherited from its
    // parents.
    [[nodiscard]] bool AllWaypointsActive() const
    {
        for (const auto* waypoint : waypoints)
            if (!waypoint->Entity().IsActiveSelf()) return false;
        return !waypoints.empty();
    }
    // As with the waypoints, no step objects at all counts as false.
    [[nodiscard]] bool AllStepObjectsActive() const
    {
        for (const auto* step : stepObjects)
            if (!step->IsActiveSelf()) return false;
        return !stepObjects.empty();
    }

    // None of these pointers own anything. They stay null, and the lists empty, until the matching
    // Add method or BuildPanel has run.
    Mission::Model::Mission* electrical = nullptr;
    SceneEntity* registryEntity = nullptr;
    std::vector<Teleport::TeleportWaypoint*> waypoints;
    std::vector<SceneEntity*> stepObjects;
    SceneEntity* canvas = nullptr;
    LOTOWelcomeUIController* controller = nullptr;
    platform::Button* start = nullptr;
};

TEST_F(LOTOWelcomeUIControllerTest, OnItsFirstFrameTheControllerSwitchesItselfOffAndThePanelStaysShown)
{
    // Builds the canvas by hand, since BuildPanel would already have run the first frame and the
    // controller could no longer be seen enabled.
    SceneEntity& builderEntity = engine.CreateEntity("WelcomePanelBuilder");
    builderEntity.AddComponent<Isolvane::UI::LOTOUIBuilder>().BuildUI();
    auto& ownController = *builderEntity.FindChild("Canvas_Isolvane")->GetComponent<LOTOWelcomeUIController>();
    EXPECT_TRUE(ownController.IsEnabled());

    Step();
    EXPECT_FALSE(ownController.IsEnabled());
    EXPECT_TRUE(ownController.Entity().IsActiveInHierarchy());
    // Further frames show that the controller does not switch itself on again.
    Step(3);
    EXPECT_FALSE(ownController.IsEnabled());
}

TEST_F(LOTOWelcomeUIControllerTest, PressingStartHidesThePanelThenStartsTheMissionThenSwitchesEverythingOn)
{
    AddHub();
    AddRegistry();
    AddStepObjects();
    BuildPanel();
    ASSERT_FALSE(AllWaypointsActive());
    ASSERT_FALSE(controller->IsEnabled());

    EXPECT_TRUE(start->Press());
    // The waypoints are switched on without a line of their own. The 2 in the last line counts the
    // step objects Breaker and Lock, not the two waypoints.
    EXPECT_EQ(Lines(), (std::vector<std::string>{"LOTO Welcome Panel hidden", "[MissionHub] Mission started: Electrical isolation",
                                                 "[MissionHub] Enabled 2 mission objects"}));
    EXPECT_FALSE(canvas->IsActiveSelf());
    EXPECT_EQ(electrical->status, MissionStatus::InProgress);
    EXPECT_TRUE(AllWaypointsActive());
    EXPECT_TRUE(AllStepObjectsActive());
    EXPECT_FALSE(start->Press()) << "the button lies inside the hidden canvas";
}

TEST_F(LOTOWelcomeUIControllerTest, StartWithoutALiveHubStillHidesThePanelAndSwitchesEverythingOn)
{
    AddRegistry();
    AddStepObjects();
    BuildPanel();

    start->Press();
    // The missing hub stops only the start of the mission: the count is still 2, so the step
    // objects are switched on without a hub.
    EXPECT_EQ(Lines(), (std::vector<std::string>{"LOTO Welcome Panel hidden", "[MissionHub] Instance not found. Cannot start mission.",
                                                 "[MissionHub] Enabled 2 mission objects"}));
    EXPECT_FALSE(canvas->IsActiveSelf());
    EXPECT_TRUE(AllWaypointsActive());
    EXPECT_TRUE(AllStepObjectsActive());
}

TEST_F(LOTOWelcomeUIControllerTest, StartWithoutALiveRegistrySaysSoSkipsTheWaypointsAndStillSwitchesTheStepObjectsOn)
{
    AddHub();
    AddStepObjects();
    BuildPanel();

    start->Press();
    // The registry's line stands between the mission's and the objects' lines, which shows where
    // in the sequence the waypoints have their turn.
    EXPECT_EQ(Lines(), (std::vector<std::string>{"LOTO Welcome Panel hidden", "[MissionHub] Mission started: Electrical isolation",
                                                 "[LOTOWelcomeUIController] TeleportManager not found. Cannot enable waypoints.",
                                                 "[MissionHub] Enabled 2 mission objects"}));
    EXPECT_EQ(Lines(platform::LogLevel::Info), Lines()) << "every line of the panel is at information level";
    EXPECT_TRUE(AllStepObjectsActive());
}

TEST_F(LOTOWelcomeUIControllerTest, ARegistryDestroyedWithItsEntityCountsAsMissing)
{
    AddRegistry();
    BuildPanel();
    platform::Destroy(*registryEntity);
    // A frame passes so that the destruction is complete before the press, and whatever it logs is
    // cleared away.
    Step();
    log->Clear();

    start->Press();
    // No step objects were added, so the last step still runs and reports 0.
    EXPECT_EQ(Lines(), (std::vector<std::string>{"LOTO Welcome Panel hidden",
                                                 "[MissionHub] Instance not found. Cannot start mission.",
                                                 "[LOTOWelcomeUIController] TeleportManager not found. Cannot enable waypoints.",
                                                 "[MissionHub] Enabled 0 mission objects"}));
    // Only the missing hub is a warning; the missing registry is reported at information level.
    EXPECT_EQ(Lines(platform::LogLevel::Warning),
              (std::vector<std::string>{"[MissionHub] Instance not found. Cannot start mission."}));
}

TEST_F(LOTOWelcomeUIControllerTest, ShowWelcomePanelAfterStartShowsItAgainWhileTheMissionGoesOnAndStartCanBePressedAgain)
{
    AddHub();
    AddRegistry();
    AddStepObjects();
    BuildPanel();
    start->Press();
    log->Clear();

    // The call comes while the controller is disabled and its canvas hidden, and it must work all
    // the same.
    controller->ShowWelcomePanel();
    EXPECT_EQ(Lines(), (std::vector<std::string>{"LOTO Welcome Panel shown"}));
    EXPECT_TRUE(canvas->IsActiveSelf());
    EXPECT_EQ(electrical->status, MissionStatus::InProgress);
    EXPECT_TRUE(AllWaypointsActive());
    EXPECT_TRUE(AllStepObjectsActive());

    log->Clear();
    EXPECT_TRUE(start->Press());
    // Guards the two index reads below. Only the first two lines are checked, so what the second
    // press reports about the objects is left open.
    ASSERT_GE(Lines().size(), 2u);
    EXPECT_EQ(Lines()[0], "LOTO Welcome Panel hidden");
    EXPECT_EQ(Lines()[1], "[MissionHub] Mission started: Electrical isolation");
}

TEST_F(LOTOWelcomeUIControllerTest, BothOperationsAreBindableByName)
{
    // BuildPanel has already bound HideWelcomePanel by name, so the press covers that operation
    // and the event made here covers the other one. The second is called while the canvas that
    // holds the controller is hidden.
    BuildPanel();
    platform::AuthoredEvent<> show;
    show.AddBinding({controller, "ShowWelcomePanel", {}});
    start->Press();
    EXPECT_FALSE(canvas->IsActiveSelf());
    show.Raise();
    EXPECT_TRUE(canvas->IsActiveSelf());
}

} // namespace
} // namespace loto::test

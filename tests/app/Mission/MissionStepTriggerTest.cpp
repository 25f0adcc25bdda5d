/*
 * Drives step triggers through simulated hand contacts and checks what they leave behind: the log
 * lines, the active state of the touched object, the flash text, and the player's step index and
 * mission status. The main fixture resets the shared mission statics, builds a scene, starts the
 * mission and then clears the log, so a test sees only the lines it causes. A contact needs a
 * position change followed by an engine frame, so assertions come after the frame, not after the
 * move. Two smaller fixtures work without that scene: one switches step objects when there are
 * none, the other counts the interactables an entity ends up with.
 */
#include "EngineFixture.h"
#include "app/Mission/AuthoredFields.h"

#include "Mission/MissionManager.h"
#include "Mission/MissionStepTrigger.h"
#include "Mission/MissionUI.h"
#include "Mission/Model/Mission.h"
#include "Registration.h"
#include "Systems/Player/PlayerManager.h"

#include "platform/content/AssetStore.h"
#include "platform/content/ContentFiles.h"
#include "platform/content/SceneLoader.h"
#include "platform/core/SceneEntity.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/SphereCollider.h"
#include "platform/text/TextObject.h"
#include "platform/xr/XRSimpleInteractable.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace loto::test {
namespace {

using Mission::MissionManager;
using Mission::MissionStepTrigger;
using Mission::MissionUI;
using Mission::Model::MissionStatus;
using Lines_ = std::vector<std::string>;

/// A training scene: the mission "LOTO_ELEC_01" running with three steps, a step object for each far
/// apart, a display with a flash text under the camera, and a hand (tagged "Hand") that touches objects
/// by moving onto them; the contact follows in the next frame's physics step.
class MissionStepTriggerTest : public EngineFixture {
protected:
    // The order matters: statics are reset first, then the mission asset and the player are in
    // place before the hub's entity goes active, and the mission starts only after one frame has
    // run.
    MissionStepTriggerTest()
    {
        loto::RegisterTypes();
        // The hub is reached through static functions, so its state would otherwise carry over
        // from one test to the next in the same process.
        MissionManager::ResetStatics();
        LoadedScene("Training");
        auto mission = std::make_unique<Mission::Model::Mission>();
        mission->trainingId = "LOTO";
        mission->missionCode = "LOTO_ELEC_01";
        mission->missionName = "Electrical isolation";
        // The list order is the order in which the steps must be done: index 0 is ELEC_SHUTDOWN, 1
        // is ELEC_ISOLATE and 2 is ELEC_LOCK. Tests compare these indexes with the player's
        // currentStepIndex.
        for (const auto& [code, name] : {std::pair{"ELEC_SHUTDOWN", "Shut the machine down"},
                                         std::pair{"ELEC_ISOLATE", "Open the disconnect"},
                                         std::pair{"ELEC_LOCK", "Apply lock and tag"}}) {
            Mission::Model::MissionStep step;
            step.stepCode = code;
            step.stepName = name;
            mission->requiredSteps.push_back(step);
        }
        // The asset store takes over the mission here, so the local pointer is empty from this
        // line on.
        engine.Assets().Add("Missions/Electrical", std::move(mission));
        player = &engine.CreateEntity("PlayerManager").AddComponent<Systems::Player::PlayerManager>();
        player->missionStatus = MissionStatus::Available;
        platform::SceneEntity& hubEntity = engine.CreateEntity("MissionManager");
        // The hub's entity stays inactive while its component is added and its fields are set, so
        // it first becomes active with trainingId already filled in.
        hubEntity.SetActive(false);
        SetAuthoredFields(hubEntity.AddComponent<MissionManager>(), R"({"trainingId": "LOTO"})");
        hubEntity.SetActive(true);

        camera = &engine.CreateEntity("Main Camera");
        display = &MakeDisplay("MissionUI");
        flash = display->Entity().FindChild("Flash Text")->GetComponent<platform::TextObject>();
        line = display->Entity().FindChild("Mission Text")->GetComponent<platform::TextObject>();

        shutdown = &MakeStepObject("Breaker Switch", R"({"missionCode": "LOTO_ELEC_01", "stepCode": "ELEC_SHUTDOWN"})");
        isolate = &MakeStepObject("Disconnect", R"({"missionCode": "LOTO_ELEC_01", "stepCode": "ELEC_ISOLATE"})");
        lock = &MakeStepObject("Lock Point", R"({"missionCode": "LOTO_ELEC_01", "stepCode": "ELEC_LOCK"})");

        hand = &engine.CreateEntity("Right Controller");
        hand->SetTag("Hand");
        hand->SetWorldPosition(Away);
        hand->AddComponent<platform::SphereCollider>().radius = 0.1f;

        Step();
        MissionManager::StartMission("LOTO_ELEC_01");
        // Drops whatever setup and mission start wrote; tests that compare the exact list of
        // mission lines depend on it.
        log->Clear();
    }

    // Builds a display whose two texts sit on child entities. The texts are created before the
    // fields are set, because the "#line" and "#flash" references in the JSON are resolved through
    // the pointers passed next to it. The child names also matter: tests find the texts by them.
    MissionUI& MakeDisplay(const std::string& name)
    {
        platform::SceneEntity& entity = engine.CreateEntity(name);
        entity.SetParent(camera, false);
        platform::SceneEntity& lineEntity = engine.CreateEntity("Mission Text");
        lineEntity.SetParent(&entity, false);
        auto& lineText = lineEntity.AddComponent<platform::TextObject>();
        platform::SceneEntity& flashEntity = engine.CreateEntity("Flash Text");
        flashEntity.SetParent(&entity, false);
        auto& flashText = flashEntity.AddComponent<platform::TextObject>();
        auto& added = entity.AddComponent<MissionUI>();
        SetAuthoredFields(added, R"({"missionText": "#line", "flashMessage": "#flash"})",
                          {{"#line", &lineText}, {"#flash", &flashText}});
        return added;
    }

    /// A step object with a trigger box, a simple interactable and the trigger's authored fields.
    platform::SceneEntity& MakeStepObject(const std::string& name, const std::string& fields)
    {
        platform::SceneEntity& entity = engine.CreateEntity(name);
        // The counter is raised before use, so the objects stand at x = 10, 20, 30 and so on. The
        // hand's sphere has a radius of 0.1, so moving it onto one object does not bring it near
        // the next.
        entity.SetWorldPosition(glm::vec3(10.0f * static_cast<float>(++_objects), 0.0f, 0.0f));
        entity.AddComponent<platform::BoxCollider>().isTrigger = true;
        entity.AddComponent<platform::XRSimpleInteractable>();
        SetAuthoredFields(entity.AddComponent<MissionStepTrigger>(), fields);
        return entity;
    }

    // The entity must carry a trigger, since the result of the lookup is dereferenced unchecked.
    static MissionStepTrigger& TriggerOf(platform::SceneEntity& entity) { return *entity.GetComponent<MissionStepTrigger>(); }

    /// Moves the hand onto the object for one frame, then away for one frame.
    void Touch(const platform::SceneEntity& target)
    {
        hand->SetWorldPosition(target.WorldPosition());
        Step();
        // The second frame ends the contact. Without it a following Touch on the same object would
        // continue the old contact instead of beginning a new one.
        hand->SetWorldPosition(Away);
        Step();
    }

    /// The log lines of the missions' components, in order.
    [[nodiscard]] Lines_ MissionLines() const
    {
        // The prefix has no closing bracket, so it matches both "[MissionStepTrigger]" and
        // "[MissionHub]" lines while leaving out the rest of the log.
        Lines_ lines;
        for (const std::string& message : Lines())
            if (message.starts_with("[Mission")) lines.push_back(message);
        return lines;
    }

    // Counts the reports triggers have made since the log was last cleared. A report the hub
    // refuses counts too, so this is not the number of completed steps.
    [[nodiscard]] long Triggerings() const
    {
        // Held in a local so that begin and end belong to the same vector.
        const Lines_ lines = Lines();
        return std::count_if(lines.begin(), lines.end(),
                             [](const std::string& l) { return l.starts_with("[MissionStepTrigger] Triggering"); });
    }

    // Parking place for the hand between touches, 110 units from the nearest step object at x =
    // 10.
    static constexpr glm::vec3 Away{-100.0f, 0.0f, 0.0f};

    // These point at objects living in the engine's scene; the fixture sets them in its
    // constructor and does not delete them.
    Systems::Player::PlayerManager* player = nullptr;
    platform::SceneEntity* camera = nullptr;
    MissionUI* display = nullptr;
    platform::TextObject* flash = nullptr;
    platform::TextObject* line = nullptr;
    platform::SceneEntity* shutdown = nullptr;
    platform::SceneEntity* isolate = nullptr;
    platform::SceneEntity* lock = nullptr;
    platform::SceneEntity* hand = nullptr;

private:
    // Step objects made so far. It is 3 once the constructor is done, so the first one a test adds
    // stands at x = 40.
    int _objects = 0;
};

TEST_F(MissionStepTriggerTest, ATouchReportsTheStepThenHidesTheObjectAndFlashesWithTheLineAlreadyOnTheNextStep)
{
    hand->SetWorldPosition(shutdown->WorldPosition());
    // One frame only, without Touch and its move away, which shows that the report, the hiding,
    // the flash and the new line of text all happen in the frame of the contact.
    Step();
    EXPECT_EQ(MissionLines(),
              (Lines_{"[MissionStepTrigger] Triggering step 'ELEC_SHUTDOWN' for mission 'LOTO_ELEC_01'",
                      "[MissionHub] Step 'ELEC_SHUTDOWN' completed for mission: Electrical isolation"}));
    EXPECT_FALSE(shutdown->IsActiveSelf());
    EXPECT_EQ(flash->Text(), "Step completed!");
    EXPECT_TRUE(flash->Entity().IsActiveSelf());
    EXPECT_EQ(line->Text(), "Electrical isolation - Open the disconnect");
    EXPECT_EQ(player->currentStepIndex, 1);
}

// Runs each case on a fresh object for the same step. Only the first accepted touch can complete
// that step, but the count is of reports, so later cases do not depend on the hub's answer.
TEST_F(MissionStepTriggerTest, OnlyCollidersWithAnAcceptedTagSetTheTriggerOffAndNoTagsAcceptAny)
{
    struct Case {
        const char* tags; // the trigger's authored list, or nullptr for the default one
        const char* handTag;
        bool reports;
    };
    // Tags are compared with regard to case: "Hand" is accepted by the default list and "hand" is
    // not. An authored list replaces the default one, so with ["Tool"] the tag "Hand" no longer
    // works, and an empty list lets even "Untagged" through.
    const Case cases[] = {
        {nullptr, "Player", true},     {nullptr, "Hand", true},      {nullptr, "Controller", true},
        {nullptr, "Untagged", false},  {nullptr, "hand", false},     {"[]", "Untagged", true},
        {R"(["Tool"])", "Tool", true}, {R"(["Tool"])", "Hand", false},
    };
    for (const Case& c : cases) {
        // The closing brace is left off so that a tag list can be appended; it is added when the
        // object is made.
        std::string fields = R"({"missionCode": "LOTO_ELEC_01", "stepCode": "ELEC_SHUTDOWN")";
        if (c.tags) fields += std::string(R"(, "triggerTags": )") + c.tags;
        platform::SceneEntity& object = MakeStepObject("Step object", fields + "}");
        hand->SetTag(c.handTag);
        log->Clear();
        Touch(object);
        EXPECT_EQ(Triggerings(), c.reports ? 1 : 0) << (c.tags ? c.tags : "default") << " touched by " << c.handTag;
        // An accepted touch hides the object by default, so it must still be active exactly when
        // nothing was reported.
        EXPECT_EQ(object.IsActiveSelf(), !c.reports) << (c.tags ? c.tags : "default") << " touched by " << c.handTag;
    }
}

TEST_F(MissionStepTriggerTest, AnArmedTriggerReportsOnceAndAgainOnlyAfterResetTrigger)
{
    // Only the named field changes; the codes set earlier stay. Hiding is switched off because a
    // hidden object could not be touched a second time, and the count of 1 would then say nothing
    // about arming.
    SetAuthoredFields(TriggerOf(*shutdown), R"({"hideObjectAfterTrigger": false})");
    Touch(*shutdown);
    Touch(*shutdown);
    EXPECT_EQ(Triggerings(), 1);
    EXPECT_TRUE(shutdown->IsActiveSelf());
    TriggerOf(*shutdown).ResetTrigger();
    Touch(*shutdown);
    EXPECT_EQ(Triggerings(), 2);
    // The first touch moved the mission on to ELEC_ISOLATE, so the report after re-arming reaches
    // the hub but is refused.
    EXPECT_EQ(MissionLines().back(), "[MissionHub] Step 'ELEC_SHUTDOWN' is not the current step. Expected: 'ELEC_ISOLATE'");
}

// The trigger does not wait for the hub's verdict: it is used up, hides and flashes "Step
// completed!" even though the step index stays at 0.
TEST_F(MissionStepTriggerTest, ATriggerTouchedOutOfOrderIsSpentHiddenAndFlashedThoughTheHubRefusedIt)
{
    Touch(*lock);
    EXPECT_EQ(MissionLines(),
              (Lines_{"[MissionStepTrigger] Triggering step 'ELEC_LOCK' for mission 'LOTO_ELEC_01'",
                      "[MissionHub] Step 'ELEC_LOCK' is not the current step. Expected: 'ELEC_SHUTDOWN'"}));
    EXPECT_FALSE(lock->IsActiveSelf());
    EXPECT_EQ(flash->Text(), "Step completed!");
    EXPECT_EQ(player->currentStepIndex, 0);

    // Switched on again with all step objects, it stays spent until it is re-armed.
    MissionManager::EnableAllMissionObjects();
    EXPECT_TRUE(lock->IsActiveSelf());
    Touch(*lock);
    // The count is still 1 although the object is active and was touched again, so being switched
    // on does not re-arm a trigger.
    EXPECT_EQ(Triggerings(), 1);
    TriggerOf(*lock).ResetTrigger();
    Touch(*lock);
    EXPECT_EQ(Triggerings(), 2);
}

TEST_F(MissionStepTriggerTest, WithoutALiveHubTheTriggerStillDisarmsHidesAndFlashes)
{
    platform::Destroy(MissionManager::Instance()->Entity());
    // Lets a frame pass after Destroy, so the touch below happens with the hub already gone.
    Step();
    SetAuthoredFields(TriggerOf(*shutdown), R"({"flashMessageText": "Breaker off"})");
    Touch(*shutdown);
    EXPECT_EQ(MissionLines(),
              (Lines_{"[MissionStepTrigger] Triggering step 'ELEC_SHUTDOWN' for mission 'LOTO_ELEC_01'",
                      "[MissionHub] Instance not found. Cannot process step completion."}));
    EXPECT_FALSE(shutdown->IsActiveSelf());
    EXPECT_EQ(flash->Text(), "Breaker off");
}

// A missing code stops the trigger before it disarms, so the second touch warns again. The object
// stays visible and nothing is flashed.
TEST_F(MissionStepTriggerTest, ATriggerWithoutBothCodesWarnsOnEveryAcceptedContactAndNeverReports)
{
    for (const char* fields : {R"({"missionCode": "LOTO_ELEC_01"})", R"({"stepCode": "ELEC_SHUTDOWN"})", "{}"}) {
        platform::SceneEntity& object = MakeStepObject("Unfinished Step", fields);
        log->Clear();
        Touch(object);
        Touch(object);
        EXPECT_EQ(MissionLines(), (Lines_{"[MissionStepTrigger] Missing missionCode or stepCode on Unfinished Step",
                                          "[MissionStepTrigger] Missing missionCode or stepCode on Unfinished Step"}))
            << fields;
        EXPECT_TRUE(object.IsActiveSelf());
        EXPECT_EQ(flash->Text(), "");
    }
}

// Takes away one condition of the flash at a time, using the three steps in order. Each touch
// still completes its step, which shows that the flash has no influence on progress.
TEST_F(MissionStepTriggerTest, TheFlashNeedsItsSwitchATextAndADisplayOnAnActiveEntity)
{
    SetAuthoredFields(TriggerOf(*shutdown), R"({"showFlashMessage": false})");
    Touch(*shutdown);
    SetAuthoredFields(TriggerOf(*isolate), R"({"flashMessageText": ""})");
    Touch(*isolate);
    EXPECT_EQ(flash->Text(), "");
    // Two steps are done by now, so the empty flash text is not the result of a touch that missed.
    EXPECT_EQ(player->currentStepIndex, 2);

    display->Entity().SetActive(false);
    Touch(*lock);
    EXPECT_EQ(flash->Text(), "");
    // The third step ends the mission even though the display is inactive.
    EXPECT_EQ(player->missionStatus, MissionStatus::Completed);
}

TEST_F(MissionStepTriggerTest, OnlyTheFirstDisplayFoundFlashesTheMessage)
{
    // Created after the fixture's own display, which is the one expected to be found first.
    MissionUI& second = MakeDisplay("Second MissionUI");
    Step();
    Touch(*shutdown);
    EXPECT_EQ(flash->Text(), "Step completed!");
    EXPECT_EQ(second.Entity().FindChild("Flash Text")->GetComponent<platform::TextObject>()->Text(), "");
}

TEST_F(MissionStepTriggerTest, TheSwitchesReachEveryStepObjectInactiveOnesIncludedAndCountThem)
{
    // Switched off beforehand to show two things: the count of 3 covers objects reached rather
    // than objects changed, and enabling also turns on an object that was already inactive before
    // the disable call.
    lock->SetActive(false);
    MissionManager::DisableAllMissionObjects();
    EXPECT_FALSE(shutdown->IsActiveSelf());
    EXPECT_FALSE(isolate->IsActiveSelf());
    MissionManager::EnableAllMissionObjects();
    EXPECT_TRUE(shutdown->IsActiveSelf());
    EXPECT_TRUE(lock->IsActiveSelf());
    EXPECT_EQ(MissionLines(),
              (Lines_{"[MissionHub] Disabled 3 mission objects", "[MissionHub] Enabled 3 mission objects"}));
}

// Has no setup of its own, so the scene holds neither step objects nor a hub, which the main
// fixture would create.
class MissionObjectSwitchTest : public EngineFixture {};

TEST_F(MissionObjectSwitchTest, SwitchingWithoutStepObjectsOrHubWritesACountOfZero)
{
    loto::RegisterTypes();
    MissionManager::ResetStatics();
    LoadedScene();
    MissionManager::EnableAllMissionObjects();
    MissionManager::DisableAllMissionObjects();
    EXPECT_EQ(Lines(), (Lines_{"[MissionHub] Enabled 0 mission objects", "[MissionHub] Disabled 0 mission objects"}));
}

class RequiredInteractableTest : public EngineFixture {
protected:
    RequiredInteractableTest()
    {
        loto::RegisterTypes();
        MissionManager::ResetStatics();
        LoadedScene();
    }

    // Counts rather than looks for one, so that a duplicate is noticed as well as a missing
    // component.
    static std::size_t Interactables(const platform::SceneEntity& entity)
    {
        return entity.GetComponents<platform::XRSimpleInteractable>().size();
    }
};

TEST_F(RequiredInteractableTest, AddingTheTriggerAddsASimpleInteractableOnlyWhenTheEntityLacksOne)
{
    platform::SceneEntity& bare = engine.CreateEntity("Bare");
    bare.AddComponent<MissionStepTrigger>();
    EXPECT_EQ(Interactables(bare), 1u);

    // The interactable is there before the trigger, so adding the trigger must not bring a second
    // one.
    platform::SceneEntity& ready = engine.CreateEntity("Ready");
    ready.AddComponent<platform::XRSimpleInteractable>();
    ready.AddComponent<MissionStepTrigger>();
    EXPECT_EQ(Interactables(ready), 1u);
}

// When a scene is loaded, the whole component list decides whether something is missing. In the
// second case the trigger comes before the interactable, and still no extra one is added and
// nothing is logged.
TEST_F(RequiredInteractableTest, ASceneStepObjectWithoutItGetsOneAtLoadWithALocatedInformationLine)
{
    struct Case {
        const char* components;
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        {R"([{"type": "MissionStepTrigger"}])",
         {"Scenes/Step.json:3:49: MissionStepTrigger requires the component XRSimpleInteractable on its entity "
          "'Valve': one was added"}},
        {R"([{"type": "MissionStepTrigger"}, {"type": "XRSimpleInteractable"}])", {}},
        {R"([{"type": "XRSimpleInteractable"}, {"type": "MissionStepTrigger"}])", {}},
    };
    for (const Case& c : cases) {
        log->Clear();
        const std::string scene = std::string("{\n  \"kind\": \"scene\",\n  \"entities\": [{\"name\": \"Valve\", ") +
                                  "\"components\": " + c.components + "}]\n}\n";
        // Each case gets a new store that holds only its own scene, so the same path gives
        // different content every time.
        engine.SetAssets(
            std::make_unique<platform::AssetStore>(platform::ContentFiles::InMemory({{"Scenes/Step", scene}})));
        auto roots = platform::SceneLoader::Read(engine.Assets(), "Scenes/Step");
        // Both assertions stop the test before the first root is dereferenced below.
        ASSERT_TRUE(roots.has_value()) << c.components;
        ASSERT_EQ(roots->size(), 1u);
        EXPECT_EQ(Interactables(*roots->front()), 1u) << c.components;
        EXPECT_EQ(Lines(), c.lines) << c.components;
    }
}

} // namespace
} // namespace loto::test

/*
 * Drives the mission hub through its static entry points and checks what it writes and what it
 * leaves behind. Log lines and event calls go into one journal, so a single comparison covers
 * their content and their order, while snapshots of the player manager show the shared progress
 * record. Missions must be added before a hub is created, because its creation loads them, and the
 * player manager must exist before the hub's first frame, when the hub looks it up. Each mission
 * also has a status of its own, which can differ from the record's, so many tests check both.
 */
#include "EngineFixture.h"
#include "app/Mission/AuthoredFields.h"

#include "Mission/MissionManager.h"
#include "Mission/Model/Mission.h"
#include "Registration.h"
#include "Systems/Player/PlayerManager.h"

#include "platform/content/AssetStore.h"
#include "platform/content/ContentFiles.h"
#include "platform/content/RuntimeAssetFolder.h"
#include "platform/content/SceneManager.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneEntity.h"
#include "platform/core/TextForm.h"

#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace loto::test {
namespace {

using Mission::MissionManager;
using Mission::Model::MissionStatus;
using Mission::Model::MissionStep;
using Systems::Player::PlayerManager;
using Journal = std::vector<std::string>;

/// The progress record's five fields, for comparing before and after.
struct Record {
    // The record's own status, apart from the status on each mission: after a failure the mission
    // is Failed while this stays InProgress.
    MissionStatus missionStatus;
    std::string activeMissionCode;
    // Can disagree with the index: after a reset the index is 0 while this still names the step
    // that was current before.
    std::string activeStepCode;
    // Zero-based index of the step that is due. After the last of three steps it is 3, an index
    // with no step, and a report by position can push it further.
    int currentStepIndex;
    // Codes in the order they were accepted. The defaulted comparison is sensitive to that order,
    // and a start empties the list.
    std::vector<std::string> completedSteps;

    friend bool operator==(const Record&, const Record&) = default;
    // GoogleTest prints a failed comparison through this operator. A record one step into the
    // electrical mission reads: InProgress 'LOTO_ELEC_01' 'ELEC_ISOLATE' 1 [ELEC_SHUTDOWN;].
    friend std::ostream& operator<<(std::ostream& out, const Record& record)
    {
        out << platform::ToText(record.missionStatus) << " '" << record.activeMissionCode << "' '" << record.activeStepCode
            << "' " << record.currentStepIndex << " [";
        for (const std::string& step : record.completedSteps) out << step << ";";
        return out << "]";
    }
};

/// Writes each hub line ("Info: [MissionHub] ...") to a journal shared with the event spies.
class HubLineSink final : public platform::LogSink {
public:
    explicit HubLineSink(Journal& journal) : _journal(journal) {}
    void Write(const platform::LogEntry& entry) override
    {
        // The prefix stops before the closing bracket, so "[MissionManager]" lines pass as well as
        // "[MissionHub]" ones. Lines of other systems are dropped and cannot upset the exact
        // journal comparisons.
        if (entry.message.starts_with("[Mission"))
            _journal.push_back(std::string(platform::ToText(entry.level)) + ": " + entry.message);
    }

private:
    Journal& _journal;
};

/// A training scene with three missions of the training "LOTO" in folder order, a player manager whose
/// record lets starts pass, and a spy on every hub event; frames of 1/8 s.
class MissionManagerTest : public EngineFixture {
protected:
    // A power of two, so sums of frames are exact in binary: 16 frames make exactly 2 s, with no
    // rounding to blur which frame an advance falls in.
    static constexpr double Frame = 0.125;

    MissionManagerTest()
    {
        loto::RegisterTypes();
        // The hub's instance and events are static and outlive a test, so they are reset before
        // this fixture subscribes lambdas that capture `this`.
        MissionManager::ResetStatics();
        LoadedScene("Training");
        // The sink and the event handlers below append to the same vector. That is what lets a
        // test prove that a log line comes before or after an event.
        engine.GetLog().AddSink(std::make_shared<HubLineSink>(events));
        MissionManager::OnMissionStatusChanged.Subscribe([this](std::string_view text, MissionStatus status) {
            events.push_back("StatusChanged(" + std::string(text) + ", " + platform::ToText(status) + ")");
        });
        MissionManager::OnMissionStepCompleted.Subscribe([this](std::string_view code, int index) {
            events.push_back("StepCompleted(" + std::string(code) + ", " + std::to_string(index) + ")");
        });
        MissionManager::OnMissionCompleted.Subscribe(
            [this](std::string_view code) { events.push_back("MissionCompleted(" + std::string(code) + ")"); });
        MissionManager::OnMissionFailed.Subscribe(
            [this](std::string_view code) { events.push_back("MissionFailed(" + std::string(code) + ")"); });
        MissionManager::OnAllMissionsCompleted.Subscribe([this] { events.push_back("AllMissionsCompleted()"); });
    }

    // The defaults describe a mission that a hub of the training "LOTO" loads: active, Available
    // and with a matching training id. The path sets its place in folder order. A test that adds
    // missions of its own does so before the hub is made, since the list is read at the hub's
    // creation.
    Mission::Model::Mission& AddMission(std::string path, std::string code, std::string name,
                                        std::vector<std::pair<std::string, std::string>> steps,
                                        MissionStatus status = MissionStatus::Available, std::string trainingId = "LOTO",
                                        bool active = true)
    {
        auto mission = std::make_unique<Mission::Model::Mission>();
        mission->trainingId = std::move(trainingId);
        mission->missionCode = std::move(code);
        mission->missionName = std::move(name);
        mission->active = active;
        mission->status = status;
        for (auto& [stepCode, stepName] : steps) {
            MissionStep step;
            step.stepCode = std::move(stepCode);
            step.stepName = std::move(stepName);
            mission->requiredSteps.push_back(std::move(step));
        }
        // Ownership goes to the asset store. The returned reference is to the stored mission,
        // which the hub works on too, so a test can set or read a status directly.
        return static_cast<Mission::Model::Mission&>(engine.Assets().Add(std::move(path), std::move(mission)));
    }

    // The numbers in the paths fix the order. The electrical mission stands in the middle with
    // three steps, so a test can complete it with an open mission on either side, and its step
    // count differs from the two steps of its neighbours.
    void AddTraining()
    {
        prepare = &AddMission("Missions/01_Prepare", "LOTO_PREP_01", "Prepare and notify",
                              {{"PREP_NOTIFY", "Notify affected staff"}, {"PREP_IDENTIFY", "Identify energy sources"}});
        electrical = &AddMission("Missions/02_Electrical", "LOTO_ELEC_01", "Electrical isolation",
                                 {{"ELEC_SHUTDOWN", "Shut the machine down"},
                                  {"ELEC_ISOLATE", "Open the disconnect"},
                                  {"ELEC_LOCK", "Apply lock and tag"}});
        verify = &AddMission("Missions/03_Verify", "LOTO_VERIFY_01", "Verify isolation",
                             {{"VERIFY_TRY", "Try the start button"}, {"VERIFY_RETURN", "Return the controls to off"}});
    }

    // The status is that of the progress record, not of a mission: a Locked record refuses a start
    // even when the mission itself is Available. The caller stores the result in `player` if it
    // wants to use Snapshot.
    PlayerManager& MakePlayer(MissionStatus status = MissionStatus::Available)
    {
        auto& manager = engine.CreateEntity("PlayerManager").AddComponent<PlayerManager>();
        manager.missionStatus = status;
        return manager;
    }

    /// A hub whose fields are authored before its creation runs, as at a scene load.
    MissionManager& MakeHub(const std::string& fields = R"({"trainingId": "LOTO"})", const std::string& name = "MissionManager")
    {
        platform::SceneEntity& entity = engine.CreateEntity(name);
        // The entity is inactive while the component is added, which holds back the hub's
        // creation. Otherwise it would run before the training id is set and load missions for the
        // wrong id.
        entity.SetActive(false);
        auto& hub = entity.AddComponent<MissionManager>();
        SetAuthoredFields(hub, fields);
        // Activation runs the creation at once: the hub registers itself and loads its missions
        // before this call returns, without a frame.
        entity.SetActive(true);
        return hub;
    }

    /// The training, a player manager and a hub past its first frame; the journal starts empty.
    MissionManager& Ready(const std::string& fields = R"({"trainingId": "LOTO"})")
    {
        AddTraining();
        player = &MakePlayer();
        MissionManager& hub = MakeHub(fields);
        // The hub finds the player manager on its first frame. Without this step the operations on
        // the record would be refused with "PlayerManager not found".
        Step(1, Frame);
        // Drops the "Loaded ... missions" line written at creation, so that tests list just what
        // their own calls cause.
        events.clear();
        return hub;
    }

    // Copies the fields, so a snapshot taken before a call is not changed by it. Needs `player` to
    // be set, by Ready or by the test.
    [[nodiscard]] Record Snapshot() const
    {
        return {player->missionStatus, player->activeMissionCode, player->activeStepCode, player->currentStepIndex,
                player->completedSteps};
    }

    // The cast cuts off a partial frame: 2.0 gives 16 frames and 10.0 gives 80, but 0.3 would give
    // 2 frames, or 0.25 s. Pass multiples of 1/8 s.
    void StepSeconds(double seconds) { Step(static_cast<int>(seconds / Frame), Frame); }

    Journal events;
    // Null until Ready or the test sets it. The player manager belongs to its entity, not to the
    // fixture.
    PlayerManager* player = nullptr;
    // This and the next two pointers are set by AddTraining and stay null in tests that build
    // their own list. The asset store owns the missions.
    Mission::Model::Mission* prepare = nullptr;
    Mission::Model::Mission* electrical = nullptr;
    Mission::Model::Mission* verify = nullptr;
};

// Keeps the order of the list, so comparing the result checks order as well as membership.
std::vector<std::string> Codes(const std::vector<MissionManager::MissionRef>& missions)
{
    std::vector<std::string> codes;
    for (const auto& mission : missions) codes.push_back(mission->missionCode);
    return codes;
}

TEST_F(MissionManagerTest, AtCreationTheHubLoadsTheActiveMissionsOfItsOwnTrainingInFolderOrder)
{
    AddTraining();
    AddMission("Missions/00_Inactive", "LOTO_OLD_01", "Retired mission", {{"OLD", "Old"}}, MissionStatus::Available, "LOTO",
               false);
    // The training id differs from "LOTO" in case alone, so its absence from the list shows that
    // ids are compared case-sensitively. The inactive mission above would come first by path and
    // is left out by its flag.
    AddMission("Missions/04_OtherCase", "LOTO_CASE_01", "Other training", {{"CASE", "Case"}}, MissionStatus::Available,
               "loto");
    MissionManager& hub = MakeHub();
    EXPECT_EQ(events, (Journal{"Info: [MissionManager] Loaded 3 missions for trainingId: LOTO"}));
    EXPECT_EQ(Codes(hub.GetAllMissions()), (std::vector<std::string>{"LOTO_PREP_01", "LOTO_ELEC_01", "LOTO_VERIFY_01"}));
    // Both calls return the same list object, a reference to the hub's own list and not a new copy
    // per call.
    EXPECT_EQ(&hub.GetAllMissions(), &hub.GetAllMissions());
    EXPECT_EQ(hub.GetMission("LOTO_ELEC_01"), electrical);
    EXPECT_EQ(hub.GetMission("LOTO_OLD_01"), nullptr);
    EXPECT_EQ(hub.GetMission("LOTO_CASE_01"), nullptr);
    EXPECT_EQ(MissionManager::Instance(), &hub);
}

TEST_F(MissionManagerTest, MissionsAreListedByTheirOwnStatus)
{
    MissionManager& hub = Ready();
    // Written straight to the mission after the hub has loaded it. The listing below finds it
    // under Failed, so the hub reads the current status at each query and does not sort missions
    // once at load.
    verify->status = MissionStatus::Failed;
    MissionManager::StartMission("LOTO_ELEC_01");
    EXPECT_EQ(Codes(hub.GetMissionsByStatus(MissionStatus::Available)), (std::vector<std::string>{"LOTO_PREP_01"}));
    EXPECT_EQ(Codes(hub.GetMissionsByStatus(MissionStatus::InProgress)), (std::vector<std::string>{"LOTO_ELEC_01"}));
    EXPECT_EQ(Codes(hub.GetMissionsByStatus(MissionStatus::Failed)), (std::vector<std::string>{"LOTO_VERIFY_01"}));
    EXPECT_TRUE(hub.GetMissionsByStatus(MissionStatus::Locked).empty());
}

TEST_F(MissionManagerTest, ASecondHubWhileTheFirstLivesDestroysItselfAndALaterHubRegistersOnceTheFirstIsGone)
{
    AddTraining();
    MissionManager& first = MakeHub();
    MissionManager& second = MakeHub(R"({"trainingId": "LOTO"})", "Second MissionManager");
    // Taken while the entity still exists, because `second` may not be touched once the entity is
    // destroyed. The Ref can still be asked afterwards whether its target is gone.
    const platform::Ref<platform::SceneEntity> secondEntity = &second.Entity();
    // The second hub finds the first one registered and stops before loading, so its list is empty
    // even in the frame before it disappears.
    EXPECT_TRUE(second.GetAllMissions().empty());
    Step(1, Frame);
    EXPECT_TRUE(secondEntity.IsDestroyed());
    EXPECT_EQ(MissionManager::Instance(), &first);
    EXPECT_EQ(first.GetAllMissions().size(), 3u);

    // The destruction has taken effect after the next frame. From then on Instance() tests false,
    // which leaves the place free for the third hub.
    platform::Destroy(first.Entity());
    Step(1, Frame);
    EXPECT_FALSE(MissionManager::Instance());
    MissionManager& third = MakeHub(R"({"trainingId": "LOTO"})", "Next scene MissionManager");
    EXPECT_EQ(MissionManager::Instance(), &third);
    // Two lines for three hubs: the first and third loaded missions, and the second wrote nothing
    // at all.
    EXPECT_EQ(events, (Journal{"Info: [MissionManager] Loaded 3 missions for trainingId: LOTO",
                               "Info: [MissionManager] Loaded 3 missions for trainingId: LOTO"}));
}

TEST_F(MissionManagerTest, WithoutALiveHubEachEntryPointWritesItsOwnWarningAndNothingElse)
{
    struct Case {
        std::function<void()> call;
        const char* warning;
    };
    // The operation is named in each warning, and the two ways to report a step share one text. In
    // the first run no missions have been added either, yet the warning is about the instance, so
    // that check comes before the lookup of the mission.
    const Case cases[] = {
        {[] { MissionManager::StartMission("LOTO_ELEC_01"); }, "[MissionHub] Instance not found. Cannot start mission."},
        {[] { MissionManager::SendStepCompleteByCode("LOTO_ELEC_01", "ELEC_SHUTDOWN"); },
         "[MissionHub] Instance not found. Cannot process step completion."},
        {[] { MissionManager::SendStepComplete("LOTO_ELEC_01", 0); },
         "[MissionHub] Instance not found. Cannot process step completion."},
        {[] { MissionManager::SendMissionComplete("LOTO_ELEC_01"); },
         "[MissionHub] Instance not found. Cannot process mission completion."},
        {[] { MissionManager::SendMissionFailed("LOTO_ELEC_01"); },
         "[MissionHub] Instance not found. Cannot process mission failure."},
    };
    // Empties the journal before each call, so one expected line also proves that no event was
    // raised and nothing else was logged.
    auto expectOnlyWarnings = [&](const char* when) {
        for (const Case& c : cases) {
            events.clear();
            c.call();
            EXPECT_EQ(events, (Journal{std::string("Warning: ") + c.warning})) << when;
        }
    };
    expectOnlyWarnings("before any hub");
    MissionManager& hub = Ready();
    platform::Destroy(hub.Entity());
    Step(1, Frame);
    // Now the missions and a player manager do exist. The two checks that follow show that calls
    // without a hub leave both the mission and the record as they were.
    expectOnlyWarnings("after the hub was destroyed");
    EXPECT_EQ(electrical->status, MissionStatus::Available);
    EXPECT_EQ(Snapshot(), (Record{MissionStatus::Available, "", "", 0, {}}));
}

TEST_F(MissionManagerTest, AStartOfAnUnknownCodeWritesMissionNotFoundAndNothingElse)
{
    Ready();
    MissionManager::StartMission("LOTO_NONE_01");
    EXPECT_EQ(events, (Journal{"Warning: [MissionHub] Mission not found: LOTO_NONE_01"}));
    // Even the active mission code is still empty: the lookup fails before the record is touched.
    // Compare the start of a mission without steps, which is refused later and does leave its code
    // in the record.
    EXPECT_EQ(Snapshot(), (Record{MissionStatus::Available, "", "", 0, {}}));
}

TEST_F(MissionManagerTest, AStartPointsTheRecordAtTheFirstStepAndShowsItsDisplayText)
{
    Ready();
    MissionManager::StartMission("LOTO_ELEC_01");
    // The display text is the mission's name, then " - " and the name of the step at the record's
    // index. Index 0 gives "Shut the machine down". The log line comes before the event.
    EXPECT_EQ(events, (Journal{"Info: [MissionHub] Mission started: Electrical isolation",
                               "StatusChanged(Electrical isolation - Shut the machine down, InProgress)"}));
    EXPECT_EQ(Snapshot(), (Record{MissionStatus::InProgress, "LOTO_ELEC_01", "ELEC_SHUTDOWN", 0, {}}));
    EXPECT_EQ(electrical->status, MissionStatus::InProgress);
}

TEST_F(MissionManagerTest, ALockedRecordRefusesTheStartAfterTheUnlockHasTakenEffect)
{
    Ready();
    player->missionStatus = MissionStatus::Locked;
    player->currentStepIndex = 1; // the unlock's display text is taken before it resets the index
    player->completedSteps = {"PREP_NOTIFY"};
    // The mission is locked as well as the record. The start unlocks the mission first, which
    // raises the Available event, and then meets the record's own lock.
    electrical->status = MissionStatus::Locked;
    MissionManager::StartMission("LOTO_ELEC_01");
    EXPECT_EQ(events, (Journal{"StatusChanged(Electrical isolation - Open the disconnect, Available)",
                               "Warning: [MissionHub] Mission is locked: LOTO_ELEC_01"}));
    EXPECT_EQ(electrical->status, MissionStatus::Available);
    // The refusal does not roll the unlock back. The record has the mission's code, an empty step
    // code, index 0 and no completed steps, while its Locked status is kept.
    EXPECT_EQ(Snapshot(), (Record{MissionStatus::Locked, "LOTO_ELEC_01", "", 0, {}}));

    events.clear();
    // The unlocked mission is Available, not InProgress, so a step report is refused by the
    // mission's status.
    MissionManager::SendStepCompleteByCode("LOTO_ELEC_01", "ELEC_SHUTDOWN");
    EXPECT_EQ(events, (Journal{"Warning: [MissionHub] Mission not in progress: LOTO_ELEC_01"}));
}

TEST_F(MissionManagerTest, StartingAMissionThatRanOrEndedRestartsItAtItsFirstStepWithoutAnAvailableEvent)
{
    Ready();
    for (MissionStatus status : {MissionStatus::InProgress, MissionStatus::Completed, MissionStatus::Failed}) {
        MissionManager::StartMission("LOTO_ELEC_01");
        // Moves the record to index 1 with one completed step, so that the restart has progress to
        // clear. Without it the final record would look the same whether or not the start reset
        // anything.
        MissionManager::SendStepCompleteByCode("LOTO_ELEC_01", "ELEC_SHUTDOWN");
        // Sets the status directly, which raises no event. None of the three is Locked, so the
        // restart goes straight to InProgress with no unlock before it.
        electrical->status = status;
        events.clear();
        MissionManager::StartMission("LOTO_ELEC_01");
        EXPECT_EQ(events, (Journal{"Info: [MissionHub] Mission started: Electrical isolation",
                                   "StatusChanged(Electrical isolation - Shut the machine down, InProgress)"}))
            << "from " << platform::ToText(status);
        EXPECT_EQ(Snapshot(), (Record{MissionStatus::InProgress, "LOTO_ELEC_01", "ELEC_SHUTDOWN", 0, {}}));
    }
}

TEST_F(MissionManagerTest, AStartOfAMissionWithoutStepsIsRefusedAfterTheUnlock)
{
    // Added before Ready so that the hub's creation loads it along with the other three.
    Mission::Model::Mission& empty = AddMission("Missions/05_Empty", "LOTO_EMPTY_01", "Empty mission", {},
                                                MissionStatus::Locked);
    Ready();
    MissionManager::StartMission("LOTO_EMPTY_01");
    // With no step at index 0 the display text is the mission's name alone, without the " - "
    // part.
    EXPECT_EQ(events, (Journal{"StatusChanged(Empty mission, Available)",
                               "Warning: [MissionHub] Mission has no required steps: LOTO_EMPTY_01"}));
    EXPECT_EQ(empty.status, MissionStatus::Available);
    // The unlock has already pointed the record at this mission. The start stops before it sets
    // InProgress, so the record's status is still Available and its step code is empty.
    EXPECT_EQ(Snapshot(), (Record{MissionStatus::Available, "LOTO_EMPTY_01", "", 0, {}}));
}

TEST_F(MissionManagerTest, StepReportsByCodeAreRefusedInTheirCheckOrderEachWithOneWarningAndNoChange)
{
    Mission::Model::Mission& empty = AddMission("Missions/05_Empty", "LOTO_EMPTY_01", "Empty mission", {});
    Ready();
    MissionManager::StartMission("LOTO_ELEC_01");

    struct Case {
        const char* name;
        std::function<void()> arrange;
        const char* missionCode;
        const char* stepCode;
        const char* warning;
    };
    // The checks run in this order: the mission exists, it is in progress, it has steps, the code
    // is the current step's. Several cases break more than one rule, and the warning shows which
    // comes first: the empty mission is neither running nor has steps, and the status is reported.
    // The cases depend on their order too, since the third sets that mission InProgress and it
    // stays so.
    const Case cases[] = {
        {"an unknown mission, whatever the step", [] {}, "LOTO_NONE_01", "",
         "[MissionHub] Mission not found: LOTO_NONE_01"},
        {"a mission not in progress, before its missing steps", [] {}, "LOTO_EMPTY_01", "ELEC_SHUTDOWN",
         "[MissionHub] Mission not in progress: LOTO_EMPTY_01"},
        {"a running mission without steps", [&] { empty.status = MissionStatus::InProgress; }, "LOTO_EMPTY_01",
         "ELEC_SHUTDOWN", "[MissionHub] Mission has no required steps: LOTO_EMPTY_01"},
        {"a later step", [] {}, "LOTO_ELEC_01", "ELEC_LOCK",
         "[MissionHub] Step 'ELEC_LOCK' is not the current step. Expected: 'ELEC_SHUTDOWN'"},
        {"a step code that differs only in case", [] {}, "LOTO_ELEC_01", "elec_shutdown",
         "[MissionHub] Step 'elec_shutdown' is not the current step. Expected: 'ELEC_SHUTDOWN'"},
        {"a mission that is not the running one but Available", [] {}, "LOTO_PREP_01", "PREP_NOTIFY",
         "[MissionHub] Mission not in progress: LOTO_PREP_01"},
    };
    for (const Case& c : cases) {
        c.arrange();
        // Taken after `arrange`, so the comparison below covers the step report alone.
        const Record before = Snapshot();
        events.clear();
        MissionManager::SendStepCompleteByCode(c.missionCode, c.stepCode);
        EXPECT_EQ(events, (Journal{std::string("Warning: ") + c.warning})) << c.name;
        EXPECT_EQ(Snapshot(), before) << c.name;
        EXPECT_EQ(electrical->status, MissionStatus::InProgress) << c.name;
    }
}

TEST_F(MissionManagerTest, StepsAcceptedInOrderAdvanceTheRecordAndTheLastCompletesTheMission)
{
    Ready(R"({"trainingId": "LOTO", "autoAdvanceNextMission": false})");
    MissionManager::StartMission("LOTO_ELEC_01");
    events.clear();
    MissionManager::SendStepCompleteByCode("LOTO_ELEC_01", "ELEC_SHUTDOWN");
    // Accepting step 0 stores its code, moves the index to 1 and names the step found there as the
    // new current one.
    EXPECT_EQ(Snapshot(), (Record{MissionStatus::InProgress, "LOTO_ELEC_01", "ELEC_ISOLATE", 1, {"ELEC_SHUTDOWN"}}));
    MissionManager::SendStepCompleteByCode("LOTO_ELEC_01", "ELEC_ISOLATE");
    MissionManager::SendStepCompleteByCode("LOTO_ELEC_01", "ELEC_LOCK");
    // Each accepted step writes its log line, then raises StepCompleted with the index of the step
    // just done, then StatusChanged with the name of the next one. For the last step the
    // completion takes the place of that StatusChanged. Its text has no step name because the
    // index is then 3 and the mission has steps 0 to 2.
    EXPECT_EQ(events, (Journal{
                          "Info: [MissionHub] Step 'ELEC_SHUTDOWN' completed for mission: Electrical isolation",
                          "StepCompleted(LOTO_ELEC_01, 0)",
                          "StatusChanged(Electrical isolation - Open the disconnect, InProgress)",
                          "Info: [MissionHub] Step 'ELEC_ISOLATE' completed for mission: Electrical isolation",
                          "StepCompleted(LOTO_ELEC_01, 1)",
                          "StatusChanged(Electrical isolation - Apply lock and tag, InProgress)",
                          "Info: [MissionHub] Step 'ELEC_LOCK' completed for mission: Electrical isolation",
                          "StepCompleted(LOTO_ELEC_01, 2)",
                          "Info: [MissionHub] Mission completed: Electrical isolation",
                          "StatusChanged(Electrical isolation, Completed)",
                          "MissionCompleted(LOTO_ELEC_01)",
                      }));
    // The index equals the number of steps, and the step code keeps the last step because no later
    // one could replace it.
    EXPECT_EQ(Snapshot(), (Record{MissionStatus::Completed, "LOTO_ELEC_01", "ELEC_LOCK", 3,
                                  {"ELEC_SHUTDOWN", "ELEC_ISOLATE", "ELEC_LOCK"}}));
    EXPECT_EQ(electrical->status, MissionStatus::Completed);

    events.clear();
    StepSeconds(10.0);
    EXPECT_TRUE(events.empty()); // no automatic advance
}

TEST_F(MissionManagerTest, AStepAlreadyAcceptedIsNotTheCurrentStepAnyMore)
{
    Ready();
    MissionManager::StartMission("LOTO_ELEC_01");
    MissionManager::SendStepCompleteByCode("LOTO_ELEC_01", "ELEC_SHUTDOWN");
    events.clear();
    // The code is compared with the step at index 1 by now, so a repeated report cannot count a
    // step twice or skip the one that is due.
    MissionManager::SendStepCompleteByCode("LOTO_ELEC_01", "ELEC_SHUTDOWN");
    EXPECT_EQ(events,
              (Journal{"Warning: [MissionHub] Step 'ELEC_SHUTDOWN' is not the current step. Expected: 'ELEC_ISOLATE'"}));
}

TEST_F(MissionManagerTest, AStepReportForARunningMissionBeyondTheRecordsStepIndexIsRefused)
{
    Ready();
    MissionManager::StartMission("LOTO_PREP_01");
    MissionManager::StartMission("LOTO_ELEC_01"); // the preparation stays InProgress, the record moves on
    MissionManager::SendStepCompleteByCode("LOTO_ELEC_01", "ELEC_SHUTDOWN");
    MissionManager::SendStepCompleteByCode("LOTO_ELEC_01", "ELEC_ISOLATE");
    const Record before = Snapshot();
    events.clear();
    // The record has one index for whichever mission it names. Two electrical steps brought it to
    // 2, while the preparation has steps at 0 and 1 only. The lookup therefore finds no step
    // there, and the report is refused with a warning of its own.
    MissionManager::SendStepCompleteByCode("LOTO_PREP_01", "PREP_NOTIFY");
    EXPECT_EQ(events, (Journal{"Warning: [MissionHub] Step 'PREP_NOTIFY' is not the current step. No step at index 2 "
                               "of mission: LOTO_PREP_01"}));
    EXPECT_EQ(Snapshot(), before);
}

TEST_F(MissionManagerTest, AfterTheDelayOfGameTimeTheNextMissionStartsWithTheDelayTakenAtTheCompletion)
{
    MissionManager& hub = Ready();
    MissionManager::StartMission("LOTO_ELEC_01");
    MissionManager::SendStepCompleteByCode("LOTO_ELEC_01", "ELEC_SHUTDOWN");
    MissionManager::SendStepCompleteByCode("LOTO_ELEC_01", "ELEC_ISOLATE");
    MissionManager::SendStepCompleteByCode("LOTO_ELEC_01", "ELEC_LOCK");
    // Set after the completion, so it must not affect the advance already waiting. If the delay
    // were read when the time is checked, the mission below would not start after 2 s.
    hub.nextMissionDelay = 100.0f;
    events.clear();
    Step(15, Frame); // 1.875 s
    EXPECT_TRUE(events.empty());
    engine.SetTimeScale(0.0f);
    // These 40 frames are 5 s of unscaled time, more than the whole delay. With the time scale at
    // 0 they add nothing, and the wait goes on from 1.875 s afterwards.
    Step(40, Frame);
    EXPECT_TRUE(events.empty());
    engine.SetTimeScale(1.0f);
    Step(1, Frame); // 2 s of game time
    EXPECT_EQ(events, (Journal{"Info: [MissionHub] Auto-advancing to next mission: Verify isolation",
                               "Info: [MissionHub] Mission started: Verify isolation",
                               "StatusChanged(Verify isolation - Try the start button, InProgress)"}));
    EXPECT_EQ(Snapshot(), (Record{MissionStatus::InProgress, "LOTO_VERIFY_01", "VERIFY_TRY", 0, {}}));
}

TEST_F(MissionManagerTest, AtNinetyFramesASecondTheAdvanceComesInTheFrameThatCompletesTheDelay)
{
    // Frames of 1/90 s: 27 of them make 0.3 s; a delay of 0 or less advances in the next frame.
    struct Case {
        float delay;
        int frames;
    };
    // This frame length has no exact binary form, so the sum of 27 frames can miss 0.3 slightly.
    // The float 0.3f is also a little above 0.3, about 0.30000001, so a plain "elapsed >= delay"
    // would come one frame late. The cases hold the hub to the exact frame: 27 for 0.3 s and 180
    // for 2 s.
    constexpr double frame = 1.0 / 90.0;
    MissionManager& hub = Ready();
    Step(37, frame); // away from game time 0
    for (const Case& c : {Case{0.3f, 27}, Case{2.0f, 180}, Case{0.0f, 1}, Case{-1.0f, 1}}) {
        SCOPED_TRACE(c.delay);
        hub.nextMissionDelay = c.delay;
        MissionManager::StartMission("LOTO_VERIFY_01");
        // Position 1 is the last of the two steps, so this completes the mission at once. It is
        // also the last in the list, so the advance ends in "All missions completed!" and starts
        // nothing that could disturb the next case.
        MissionManager::SendStepComplete("LOTO_VERIFY_01", 1);
        events.clear();
        // For delays of 0 and -1 this steps no frames. The check after it then shows that the
        // advance is not made inside the completing call itself but waits for the next frame.
        Step(c.frames - 1, frame);
        EXPECT_TRUE(events.empty()) << "one frame before the delay is over";
        Step(1, frame);
        EXPECT_EQ(events, (Journal{"Info: [MissionHub] All missions completed!", "AllMissionsCompleted()"}));
    }
}

TEST_F(MissionManagerTest, TheNextMissionIsTheFirstLaterOneNotCompletedWithoutWrappingAround)
{
    struct Case {
        const char* name;
        const char* completed;
        MissionStatus verifyStatus;
        Journal expected;
    };
    // The search looks only at missions after the completed one and skips those that are
    // Completed. In the last case two earlier missions are still Available, yet "All missions
    // completed!" is written, because nothing follows the last entry.
    const Case cases[] = {
        {"the following mission", "LOTO_ELEC_01", MissionStatus::Available,
         {"Info: [MissionHub] Auto-advancing to next mission: Verify isolation",
          "Info: [MissionHub] Mission started: Verify isolation",
          "StatusChanged(Verify isolation - Try the start button, InProgress)"}},
        {"a failed mission is started again", "LOTO_ELEC_01", MissionStatus::Failed,
         {"Info: [MissionHub] Auto-advancing to next mission: Verify isolation",
          "Info: [MissionHub] Mission started: Verify isolation",
          "StatusChanged(Verify isolation - Try the start button, InProgress)"}},
        {"a locked mission is unlocked and started", "LOTO_ELEC_01", MissionStatus::Locked,
         {"Info: [MissionHub] Auto-advancing to next mission: Verify isolation",
          "StatusChanged(Verify isolation - Try the start button, Available)",
          "Info: [MissionHub] Mission started: Verify isolation",
          "StatusChanged(Verify isolation - Try the start button, InProgress)"}},
        {"only completed missions follow", "LOTO_ELEC_01", MissionStatus::Completed,
         {"Info: [MissionHub] All missions completed!", "AllMissionsCompleted()"}},
        {"the last mission of the list, an earlier one open", "LOTO_VERIFY_01", MissionStatus::Available,
         {"Info: [MissionHub] All missions completed!", "AllMissionsCompleted()"}},
    };
    Ready();
    for (const Case& c : cases) {
        // Earlier cases started or completed these missions, so the statuses are put back by hand,
        // which raises no events.
        prepare->status = MissionStatus::Available;
        electrical->status = MissionStatus::Available;
        verify->status = c.verifyStatus;
        // The mission was never started here: a completion is accepted for a mission that is
        // Available, and the advance follows just as after its last step.
        MissionManager::SendMissionComplete(c.completed);
        events.clear();
        // Sixteen frames are exactly the delay, so the advance falls in the last of them and must
        // already be in the journal.
        StepSeconds(2.0);
        EXPECT_EQ(events, c.expected) << c.name;
    }
}

// Two lookups treat a repeated code differently. The list is A, First X, M, Second X. The lookup
// by code gives the later entry, Second X, while the search for the next mission finds its
// starting place at the first entry with that code.
TEST_F(MissionManagerTest, DuplicateCodesLookUpTheLaterMissionButTheSearchStartsAfterTheEarlierOne)
{
    AddMission("Missions/01_A", "LOTO_A_01", "Mission A", {{"A1", "A one"}});
    AddMission("Missions/02_X", "LOTO_X_01", "First X", {{"X1", "First X one"}});
    AddMission("Missions/03_M", "LOTO_M_01", "Mission M", {{"M1", "M one"}});
    AddMission("Missions/04_X", "LOTO_X_01", "Second X", {{"X2", "Second X one"}});
    // Ready is not used because it would add the three standard missions to this list.
    player = &MakePlayer();
    MissionManager& hub = MakeHub();
    Step(1, Frame);
    EXPECT_EQ(hub.GetMission("LOTO_X_01")->missionName, "Second X");
    events.clear();
    MissionManager::SendMissionComplete("LOTO_A_01");
    StepSeconds(2.0);
    // The log names First X as the next in the list, but the start goes by code and so starts
    // Second X. The completion text includes "A one" because a direct completion does not move the
    // index on: it is still 0, where a step exists.
    EXPECT_EQ(events, (Journal{"Info: [MissionHub] Mission completed: Mission A", "StatusChanged(Mission A - A one, Completed)",
                               "MissionCompleted(LOTO_A_01)",
                               "Info: [MissionHub] Auto-advancing to next mission: First X",
                               "Info: [MissionHub] Mission started: Second X",
                               "StatusChanged(Second X - Second X one, InProgress)"}));

    events.clear();
    MissionManager::SendMissionComplete("LOTO_X_01"); // completes Second X; the search starts after First X
    StepSeconds(2.0);
    // Starting after First X at position 1 leads to M. A search from Second X at position 3 would
    // have found nothing left and reported that all missions were completed.
    EXPECT_EQ(events, (Journal{"Info: [MissionHub] Mission completed: Second X", "StatusChanged(Second X - Second X one, Completed)",
                               "MissionCompleted(LOTO_X_01)", "Info: [MissionHub] Auto-advancing to next mission: Mission M",
                               "Info: [MissionHub] Mission started: Mission M", "StatusChanged(Mission M - M one, InProgress)"}));
}

TEST_F(MissionManagerTest, AMissionWithAnEmptyCodeCountsAndCanBeNextButItsStartFindsNoMission)
{
    AddMission("Missions/01_A", "LOTO_A_01", "Mission A", {{"A1", "A one"}});
    AddMission("Missions/02_Unnamed", "", "Uncoded mission", {{"U1", "U one"}});
    AddMission("Missions/03_B", "LOTO_B_01", "Mission B", {{"B1", "B one"}});
    player = &MakePlayer();
    MissionManager& hub = MakeHub();
    Step(1, Frame);
    EXPECT_EQ(hub.GetAllMissions().size(), 3u);
    // A mission with an empty code is in the list, which has three entries, but the lookup by code
    // does not return it.
    EXPECT_EQ(hub.GetMission(""), nullptr);
    events.clear();
    MissionManager::SendMissionComplete("LOTO_A_01");
    events.clear();
    // Far longer than the delay of 2 s. The failed start ends the chain: no second try is made,
    // and Mission B is not started in its place.
    StepSeconds(10.0);
    EXPECT_EQ(events, (Journal{"Info: [MissionHub] Auto-advancing to next mission: Uncoded mission",
                               "Warning: [MissionHub] Mission not found: "}));
}

TEST_F(MissionManagerTest, CompletingAMissionTwiceRaisesItsEventsTwiceAndTheSecondAdvanceRestartsTheNextMission)
{
    Ready();
    MissionManager::StartMission("LOTO_ELEC_01");
    MissionManager::SendStepComplete("LOTO_ELEC_01", 2);
    // Half a second between the two completions, which keeps their two waiting advances apart.
    Step(4, Frame);
    // A mission that is already Completed is accepted again. This raises the events a second time
    // and sets a second advance beside the first instead of replacing it.
    MissionManager::SendMissionComplete("LOTO_ELEC_01");
    EXPECT_EQ(std::count(events.begin(), events.end(), "MissionCompleted(LOTO_ELEC_01)"), 2);

    // 4 + 12 frames are 16, or 2 s after the first completion. The second advance still has 4
    // frames to wait.
    Step(12, Frame); // 2 s after the first completion
    EXPECT_EQ(Snapshot(), (Record{MissionStatus::InProgress, "LOTO_VERIFY_01", "VERIFY_TRY", 0, {}}));
    // Gives the running mission some progress, so the restart below can be seen in the record.
    MissionManager::SendStepCompleteByCode("LOTO_VERIFY_01", "VERIFY_TRY");
    EXPECT_EQ(Snapshot(), (Record{MissionStatus::InProgress, "LOTO_VERIFY_01", "VERIFY_RETURN", 1, {"VERIFY_TRY"}}));
    events.clear();
    // The search passes over Completed missions only. The verification is InProgress, so it is
    // picked again and its accepted step is lost.
    Step(4, Frame); // 2 s after the second completion
    EXPECT_EQ(events, (Journal{"Info: [MissionHub] Auto-advancing to next mission: Verify isolation",
                               "Info: [MissionHub] Mission started: Verify isolation",
                               "StatusChanged(Verify isolation - Try the start button, InProgress)"}));
    EXPECT_EQ(Snapshot(), (Record{MissionStatus::InProgress, "LOTO_VERIFY_01", "VERIFY_TRY", 0, {}}));
}

TEST_F(MissionManagerTest, AFailureMarksOnlyTheMissionAndResetMakesItAvailableWithTheRecordsProgressCleared)
{
    MissionManager& hub = Ready();
    MissionManager::StartMission("LOTO_ELEC_01");
    MissionManager::SendStepCompleteByCode("LOTO_ELEC_01", "ELEC_SHUTDOWN");
    const Record running = Snapshot();
    events.clear();
    MissionManager::SendMissionFailed("LOTO_ELEC_01");
    // The text names the step at index 1, where the record stood when the mission failed.
    EXPECT_EQ(events, (Journal{"Info: [MissionHub] Mission failed: Electrical isolation",
                               "StatusChanged(Electrical isolation - Open the disconnect, Failed)",
                               "MissionFailed(LOTO_ELEC_01)"}));
    EXPECT_EQ(electrical->status, MissionStatus::Failed);
    // The record still says InProgress at the same step. Whoever needs to know about the failure
    // must read the mission's status.
    EXPECT_EQ(Snapshot(), running);

    events.clear();
    // Longer than the delay after which a completion would have started the next mission.
    StepSeconds(5.0); // no advance follows a failure
    MissionManager::SendStepCompleteByCode("LOTO_ELEC_01", "ELEC_ISOLATE");
    EXPECT_EQ(events, (Journal{"Warning: [MissionHub] Mission not in progress: LOTO_ELEC_01"}));

    events.clear();
    hub.ResetMission("LOTO_ELEC_01");
    hub.ResetMission("LOTO_NONE_01"); // silent
    // The text names the first step, so the index is cleared before the text is made. An unlock
    // does it the other way round and shows the step of the old index.
    EXPECT_EQ(events, (Journal{"StatusChanged(Electrical isolation - Shut the machine down, Available)"}));
    EXPECT_EQ(electrical->status, MissionStatus::Available);
    // A reset clears the index and the completed steps but keeps the record's status and step
    // code, so index 0 stands beside "ELEC_ISOLATE" until the next start sets both.
    EXPECT_EQ(Snapshot(), (Record{MissionStatus::InProgress, "LOTO_ELEC_01", "ELEC_ISOLATE", 0, {}}));

    events.clear();
    // The mission is Available after the reset and needs a new StartMission before it accepts
    // steps again.
    MissionManager::SendStepCompleteByCode("LOTO_ELEC_01", "ELEC_SHUTDOWN");
    EXPECT_EQ(events, (Journal{"Warning: [MissionHub] Mission not in progress: LOTO_ELEC_01"}));
}

TEST_F(MissionManagerTest, AStepReportByPositionAcceptsAnyPositionAndThePositionAtOrPastTheEndCompletes)
{
    struct Case {
        const char* name;
        int position;
        Record record;
        Journal expected;
    };
    // The new index is the reported position plus one: 1 gives 2, and 7 gives 8. A position
    // without a step adds no code to the completed steps, and an index without one leaves the step
    // code as it was. The largest int is refused since adding one would overflow, while the value
    // before it still passes and leaves the record at the largest int.
    const Case cases[] = {
        {"a later position", 1, {MissionStatus::InProgress, "LOTO_ELEC_01", "ELEC_LOCK", 2, {"ELEC_ISOLATE"}},
         {"Info: [MissionHub] Step 1 completed for mission: Electrical isolation", "StepCompleted(LOTO_ELEC_01, 1)",
          "StatusChanged(Electrical isolation - Apply lock and tag, InProgress)"}},
        {"the current position", 0, {MissionStatus::InProgress, "LOTO_ELEC_01", "ELEC_ISOLATE", 1, {"ELEC_SHUTDOWN"}},
         {"Info: [MissionHub] Step 0 completed for mission: Electrical isolation", "StepCompleted(LOTO_ELEC_01, 0)",
          "StatusChanged(Electrical isolation - Open the disconnect, InProgress)"}},
        {"the last position", 2, {MissionStatus::Completed, "LOTO_ELEC_01", "ELEC_SHUTDOWN", 3, {"ELEC_LOCK"}},
         {"Info: [MissionHub] Step 2 completed for mission: Electrical isolation", "StepCompleted(LOTO_ELEC_01, 2)",
          "Info: [MissionHub] Mission completed: Electrical isolation", "StatusChanged(Electrical isolation, Completed)",
          "MissionCompleted(LOTO_ELEC_01)"}},
        {"a position past the end", 7, {MissionStatus::Completed, "LOTO_ELEC_01", "ELEC_SHUTDOWN", 8, {}},
         {"Info: [MissionHub] Step 7 completed for mission: Electrical isolation", "StepCompleted(LOTO_ELEC_01, 7)",
          "Info: [MissionHub] Mission completed: Electrical isolation", "StatusChanged(Electrical isolation, Completed)",
          "MissionCompleted(LOTO_ELEC_01)"}},
        {"a negative position", -1, {MissionStatus::InProgress, "LOTO_ELEC_01", "ELEC_SHUTDOWN", 0, {}},
         {"Warning: [MissionHub] Invalid step index -1 for mission: LOTO_ELEC_01"}},
        {"the largest position, whose next index does not exist", std::numeric_limits<int>::max(),
         {MissionStatus::InProgress, "LOTO_ELEC_01", "ELEC_SHUTDOWN", 0, {}},
         {"Warning: [MissionHub] Invalid step index 2147483647 for mission: LOTO_ELEC_01"}},
        {"the position before it", std::numeric_limits<int>::max() - 1,
         {MissionStatus::Completed, "LOTO_ELEC_01", "ELEC_SHUTDOWN", std::numeric_limits<int>::max(), {}},
         {"Info: [MissionHub] Step 2147483646 completed for mission: Electrical isolation",
          "StepCompleted(LOTO_ELEC_01, 2147483646)", "Info: [MissionHub] Mission completed: Electrical isolation",
          "StatusChanged(Electrical isolation, Completed)", "MissionCompleted(LOTO_ELEC_01)"}},
    };
    Ready(R"({"trainingId": "LOTO", "autoAdvanceNextMission": false})");
    for (const Case& c : cases) {
        // Starts the mission afresh for each case, whatever the last one left. That is why every
        // expected record counts from index 0 with no completed steps.
        MissionManager::StartMission("LOTO_ELEC_01");
        events.clear();
        MissionManager::SendStepComplete("LOTO_ELEC_01", c.position);
        EXPECT_EQ(events, c.expected) << c.name;
        EXPECT_EQ(Snapshot(), c.record) << c.name;
    }
}

TEST_F(MissionManagerTest, AStepReportByPositionNamesTheNextStepOfTheRecordsOwnMission)
{
    Ready();
    MissionManager::StartMission("LOTO_PREP_01");
    MissionManager::StartMission("LOTO_ELEC_01");
    events.clear();
    MissionManager::SendStepComplete("LOTO_PREP_01", 0);
    // The report mixes two missions: the completed step comes from the reported one, but the next
    // step code is looked up in the mission the record names. Index 1 therefore gives
    // "ELEC_ISOLATE", not the second preparation step.
    EXPECT_EQ(Snapshot(), (Record{MissionStatus::InProgress, "LOTO_ELEC_01", "ELEC_ISOLATE", 1, {"PREP_NOTIFY"}}));
    // The event, in contrast, takes both names from the reported mission.
    EXPECT_EQ(events.back(), "StatusChanged(Prepare and notify - Identify energy sources, InProgress)");

    // A record that names no loaded mission keeps its step code.
    player->activeMissionCode = "LOTO_NONE_01";
    // Position 0 is reported for the second time, yet the completed steps still hold "PREP_NOTIFY"
    // once, so a code already there is not added again.
    MissionManager::SendStepComplete("LOTO_PREP_01", 0);
    EXPECT_EQ(Snapshot(), (Record{MissionStatus::InProgress, "LOTO_NONE_01", "ELEC_ISOLATE", 1, {"PREP_NOTIFY"}}));

    events.clear();
    MissionManager::SendStepComplete("LOTO_VERIFY_01", 0);
    EXPECT_EQ(events, (Journal{"Warning: [MissionHub] Mission not in progress: LOTO_VERIFY_01"}));
}

TEST_F(MissionManagerTest, BeforeItsFirstFrameTheHubRefusesEveryOperationOnTheRecordWithAWarning)
{
    struct Case {
        std::function<void(MissionManager&)> call;
        const char* warning;
    };
    // A reported failure is missing from this table because it works without the record, as the
    // next test shows.
    const Case cases[] = {
        {[](MissionManager&) { MissionManager::StartMission("LOTO_ELEC_01"); },
         "[MissionHub] PlayerManager not found. Cannot start mission."},
        {[](MissionManager& hub) { hub.UnlockMission("LOTO_ELEC_01"); },
         "[MissionHub] PlayerManager not found. Cannot unlock mission."},
        {[](MissionManager&) { MissionManager::SendStepCompleteByCode("LOTO_ELEC_01", "ELEC_SHUTDOWN"); },
         "[MissionHub] PlayerManager not found. Cannot process step completion."},
        {[](MissionManager&) { MissionManager::SendStepComplete("LOTO_ELEC_01", 0); },
         "[MissionHub] PlayerManager not found. Cannot process step completion."},
        {[](MissionManager&) { MissionManager::SendMissionComplete("LOTO_ELEC_01"); },
         "[MissionHub] PlayerManager not found. Cannot process mission completion."},
        {[](MissionManager& hub) { hub.ResetMission("LOTO_ELEC_01"); },
         "[MissionHub] PlayerManager not found. Cannot reset mission."},
    };
    AddTraining();
    player = &MakePlayer();
    // The player manager exists already, but no frame is stepped, so the hub has not looked for it
    // yet.
    MissionManager& hub = MakeHub();
    // A start or an unlock that went ahead before checking for the player manager would turn this
    // into Available, so it exposes a half-done operation.
    electrical->status = MissionStatus::Locked;
    events.clear();
    for (const Case& c : cases) {
        events.clear();
        c.call(hub);
        EXPECT_EQ(events, (Journal{std::string("Warning: ") + c.warning}));
        EXPECT_EQ(electrical->status, MissionStatus::Locked);
        EXPECT_EQ(Snapshot(), (Record{MissionStatus::Available, "", "", 0, {}}));
    }
    Step(1, Frame);
    events.clear();
    MissionManager::StartMission("LOTO_ELEC_01");
    // Only the last entry is compared, as the mission was still Locked and the start raised an
    // Available event before this one.
    EXPECT_EQ(events.back(), "StatusChanged(Electrical isolation - Shut the machine down, InProgress)");
}

TEST_F(MissionManagerTest, WithoutAPlayerManagerOnItsFirstFrameTheHubStillFailsMissionsButTouchesNoRecord)
{
    AddTraining();
    MakeHub();
    Step(1, Frame); // no player manager and no template: its lookup writes an error line
    EXPECT_FALSE(Lines(platform::LogLevel::Error).empty());
    events.clear();
    MissionManager::StartMission("LOTO_ELEC_01");
    MissionManager::SendMissionFailed("LOTO_ELEC_01");
    // The start is refused, but the failure goes through. Its text is the mission's name alone:
    // the step name depends on the record's index, and there is no record.
    EXPECT_EQ(events, (Journal{"Warning: [MissionHub] PlayerManager not found. Cannot start mission.",
                               "Info: [MissionHub] Mission failed: Electrical isolation",
                               "StatusChanged(Electrical isolation, Failed)", "MissionFailed(LOTO_ELEC_01)"}));
}

TEST_F(MissionManagerTest, TheClassLevelStartAndSwitchesAreBindableUnderTheirNamesThroughAnyHub)
{
    MissionManager& hub = Ready();
    const platform::ReflectedType* type = platform::TypeRegistry::Find(typeid(MissionManager));
    const platform::MethodInfo* start = type->FindMethod("StartMission");
    ASSERT_NE(start, nullptr);
    platform::BoundArgument argument;
    argument.text = "LOTO_ELEC_01";
    // The method is static, but a bound call always passes a component's address, so the hub is
    // handed over here. The mission code travels in the argument's text.
    start->invoke(type->Address(hub), argument);
    for (const char* name : {"EnableAllMissionObjects", "DisableAllMissionObjects"}) {
        const platform::MethodInfo* method = type->FindMethod(name);
        ASSERT_NE(method, nullptr) << name;
        // The switches are called with an empty argument. The scene has no mission objects, so
        // both report 0.
        method->invoke(type->Address(hub), {});
    }
    EXPECT_EQ(events, (Journal{"Info: [MissionHub] Mission started: Electrical isolation",
                               "StatusChanged(Electrical isolation - Shut the machine down, InProgress)",
                               "Info: [MissionHub] Enabled 0 mission objects",
                               "Info: [MissionHub] Disabled 0 mission objects"}));
}

/// Mission files, authored Available: one of the training "LOTO" and one of another training.
void UseMissionFiles(platform::Engine& engine)
{
    // Pastes the values into the JSON without escaping them, so they must not contain quotes or
    // backslashes. The code also serves as the mission's name.
    auto file = [](const std::string& code, const std::string& trainingId) {
        return R"({"kind": "asset", "type": "Mission", "fields": {"trainingId": ")" + trainingId + R"(", "missionCode": ")" +
               code + R"(", "missionName": ")" + code +
               R"(", "active": true, "status": "Available", "requiredSteps": [{"stepCode": "STEP", "stepName": "Step"}]}})";
    };
    // Replaces the engine's whole asset store, so it must run before a hub is made. Missions read
    // from these files can be freed and loaded again, which then gives the authored status.
    engine.SetAssets(std::make_unique<platform::AssetStore>(platform::ContentFiles::InMemory(
        {{"Missions/01_Prepare", file("LOTO_PREP_01", "LOTO")}, {"Missions/02_Other", file("OTHER_01", "OTHER")}})));
}

// The tests below complete a mission and then step frames. With the advance off, no later mission
// is looked for in that time.
constexpr const char* WithoutAdvance = R"({"trainingId": "LOTO", "autoAdvanceNextMission": false})";

TEST_F(MissionManagerTest, AFreeingKeepsTheMissionsOfALiveHubWithTheStatusesItGaveThem)
{
    UseMissionFiles(engine);
    player = &MakePlayer();
    MissionManager& hub = MakeHub(WithoutAdvance);
    Step(1, Frame);
    // Changes the status in memory only, while the file still says Available. The two values tell
    // a mission that was kept from one that was read again.
    MissionManager::SendMissionComplete("LOTO_PREP_01");
    const platform::Ref<Mission::Model::Mission> completed = hub.GetMission("LOTO_PREP_01");
    ASSERT_EQ(completed->status, MissionStatus::Completed);
    // Loaded directly because its training is "OTHER" and the hub does not list it. No hub holds
    // on to it, which makes it the counterpart to the kept mission.
    const platform::Ref<Mission::Model::Mission> other =
        platform::RuntimeAssetFolder::Load<Mission::Model::Mission>("Missions/02_Other");
    ASSERT_TRUE(other);

    engine.Scenes().UnloadUnusedAssets();
    // The freeing has taken effect once a frame has passed.
    Step(1, Frame);
    ASSERT_TRUE(completed);
    EXPECT_EQ(completed->status, MissionStatus::Completed);
    // Loading the path again returns the same object. If the mission had been freed, this would be
    // a new one with the status Available.
    EXPECT_EQ(platform::RuntimeAssetFolder::Load<Mission::Model::Mission>("Missions/01_Prepare"), completed.Get());
    EXPECT_TRUE(other.IsDestroyed()) << "loaded with the folder but not kept by the hub";
}

TEST_F(MissionManagerTest, OnceItsHubsSceneIsSwitchedAwayAMissionIsFreedAndTheNextHubReadsItsAuthoredStatus)
{
    UseMissionFiles(engine);
    player = &MakePlayer();
    MakeHub(WithoutAdvance);
    Step(1, Frame);
    MissionManager::SendMissionComplete("LOTO_PREP_01");
    const platform::Ref<Mission::Model::Mission> completed = MissionManager::Instance()->GetMission("LOTO_PREP_01");
    ASSERT_EQ(completed->status, MissionStatus::Completed);

    // What a scene-group switch does: the next scene becomes active, the hub's scene unloads, assets are freed.
    engine.SetActiveScene(LoadedScene("Office"));
    engine.Scenes().UnloadSceneAsync("Training");
    engine.Scenes().UnloadUnusedAssets();
    Step(1, Frame);
    EXPECT_FALSE(MissionManager::Instance());
    // The Ref held by this test does not keep the mission alive. Only the hub did, and it went
    // with its scene.
    EXPECT_TRUE(completed.IsDestroyed());

    MissionManager& next = MakeHub(WithoutAdvance);
    ASSERT_NE(next.GetMission("LOTO_PREP_01"), nullptr);
    // The status comes from the file again, so a completion does not carry over to the hub of the
    // next scene.
    EXPECT_EQ(next.GetMission("LOTO_PREP_01")->status, MissionStatus::Available);
}

/// A launch runs the registration hook, which forgets the hub and every subscription of the last launch.
class MissionManagerLaunchTest : public EngineFixture {};

// Uses a plain engine fixture, so no spies are subscribed and the counts below concern just the
// handlers added here.
TEST_F(MissionManagerLaunchTest, TheRegistrationHookClearsTheInstanceAndAllFiveEvents)
{
    loto::RegisterTypes();
    MissionManager::ResetStatics();
    LoadedScene("Earlier");
    // Added to an active entity, so the hub registers at once. The training id stays unset, which
    // does not matter for the instance.
    MissionManager& earlier = engine.CreateEntity("MissionManager").AddComponent<MissionManager>();
    ASSERT_EQ(MissionManager::Instance(), &earlier);
    // One handler for each event, so a count of 0 after the launch can only come from clearing.
    MissionManager::OnMissionStatusChanged.Subscribe([](std::string_view, MissionStatus) {});
    MissionManager::OnMissionStepCompleted.Subscribe([](std::string_view, int) {});
    MissionManager::OnMissionCompleted.Subscribe([](std::string_view) {});
    MissionManager::OnMissionFailed.Subscribe([](std::string_view) {});
    MissionManager::OnAllMissionsCompleted.Subscribe([] {});
    // Must come before Launch, which runs the hooks registered up to then.
    loto::RegisterHooks(engine);
    engine.Launch("Training", "", {});
    EXPECT_FALSE(MissionManager::Instance());
    EXPECT_EQ(MissionManager::OnMissionStatusChanged.SubscriberCount(), 0u);
    EXPECT_EQ(MissionManager::OnMissionStepCompleted.SubscriberCount(), 0u);
    EXPECT_EQ(MissionManager::OnMissionCompleted.SubscriberCount(), 0u);
    EXPECT_EQ(MissionManager::OnMissionFailed.SubscriberCount(), 0u);
    EXPECT_EQ(MissionManager::OnAllMissionsCompleted.SubscriberCount(), 0u);
}

} // namespace
} // namespace loto::test

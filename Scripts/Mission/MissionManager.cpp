/*
 * Moves missions through their statuses: static entry points find the registered hub and hand over
 * to its Process methods, which check the request, change state and then raise events. State lives
 * in two places, the status on each loaded mission and the player manager's progress record, whose
 * single step index serves whichever mission is being handled. Missions are loaded and indexed at
 * creation, while the record is fetched on the first frame, so progress can be kept only from then
 * on. Accepting the last step leads into completion, which may start a delayed routine that starts
 * the next mission.
 */
#include "Mission/MissionManager.h"

#include "Mission/MissionStepTrigger.h"
#include "Systems/Player/PlayerManager.h"
#include "Utility/GameTimeSpan.h"

#include "platform/content/RuntimeAssetFolder.h"
#include "platform/engine/Engine.h"
#include "platform/core/Log.h"

#include <fmt/format.h>
#include <limits>

namespace Mission {

using Model::MissionStatus;
using platform::Log;

namespace {

// Copies both views into one owned string, since + does not join two string_views.
std::string Joined(std::string_view head, std::string_view tail)
{
    std::string line(head);
    line.append(tail);
    return line;
}

} // namespace

Event<std::string_view, MissionStatus> MissionManager::OnMissionStatusChanged;
Event<std::string_view, int> MissionManager::OnMissionStepCompleted;
Event<std::string_view> MissionManager::OnMissionCompleted;
Event<std::string_view> MissionManager::OnMissionFailed;
Event<> MissionManager::OnAllMissionsCompleted;

void MissionManager::StartMission(std::string_view missionCode)
{
    MissionManager* hub = Hub("start mission");
    // Testing for the record here gives one warning when it is missing; otherwise both calls below
    // would write their own.
    if (!hub || !hub->ProgressRecord("start mission")) return;
    // Must come first: unlocking is what points the record at this mission. It is silent for an
    // unknown code, and the start that follows writes the warning.
    hub->UnlockMission(missionCode);
    hub->ProcessStartMission(missionCode);
}

void MissionManager::SendStepCompleteByCode(std::string_view missionCode, std::string_view stepCode)
{
    if (MissionManager* hub = Hub("process step completion")) hub->ProcessStepCompleteByCode(missionCode, stepCode);
}

void MissionManager::SendStepComplete(std::string_view missionCode, int stepIndex)
{
    if (MissionManager* hub = Hub("process step completion")) hub->ProcessStepComplete(missionCode, stepIndex);
}

void MissionManager::SendMissionComplete(std::string_view missionCode)
{
    if (MissionManager* hub = Hub("process mission completion")) hub->ProcessMissionComplete(missionCode);
}

void MissionManager::SendMissionFailed(std::string_view missionCode)
{
    if (MissionManager* hub = Hub("process mission failure")) hub->ProcessMissionFailed(missionCode);
}

MissionManager* MissionManager::Hub(std::string_view action)
{
    MissionManager* hub = instance.Get();
    if (!hub) Log::Warning(Joined("[MissionHub] Instance not found. Cannot ", action) + ".");
    return hub;
}

void MissionManager::EnableAllMissionObjects() { SetAllMissionObjectsActive(true); }

void MissionManager::DisableAllMissionObjects() { SetAllMissionObjectsActive(false); }

void MissionManager::SetAllMissionObjectsActive(bool active)
{
    std::vector<MissionStepTrigger*> triggers;
    // With no engine running the list stays empty and the log line reports 0 objects.
    if (platform::Engine* engine = platform::Engine::Running()) triggers = engine->FindAll<MissionStepTrigger>(true);
    for (MissionStepTrigger* trigger : triggers) trigger->Entity().SetActive(active);
    Log::Info(fmt::format("[MissionHub] {0} {1} mission objects", active ? "Enabled" : "Disabled", triggers.size()));
}

void MissionManager::ResetStatics()
{
    // The hub reference and the events are static, so they outlive any single hub; subscribers
    // stay until they are removed or cleared here.
    instance = nullptr;
    OnMissionStatusChanged.Clear();
    OnMissionStepCompleted.Clear();
    OnMissionCompleted.Clear();
    OnMissionFailed.Clear();
    OnAllMissionsCompleted.Clear();
}

void MissionManager::OnCreate()
{
    // The first live hub keeps the registration. A later one destroys its whole entity and returns
    // before loading, so it holds no missions.
    if (MissionManager* registered = instance.Get(); registered && registered != this) {
        platform::Destroy(Entity());
        return;
    }
    instance = this;
    LoadMissions();
    // Indexes the list that LoadMissions has just filled, so the two calls cannot be swapped.
    InitializeMissionLookup();
}

// The only place where the reference is set: a player manager that appears later is not picked up.
void MissionManager::OnFirstFrame() { _playerManager = PlayerManager::Instance(); }

void MissionManager::LoadMissions()
{
    // Emptied first, so that loading again would not list a mission twice. The order in which the
    // folder returns the missions becomes the order of the automatic advance.
    _missions.clear();
    for (Model::Mission* mission : platform::RuntimeAssetFolder::LoadAll<Model::Mission>("Missions"))
        if (mission->trainingId == trainingId && mission->active) _missions.emplace_back(mission);
    Log::Info(fmt::format("[MissionManager] Loaded {0} missions for trainingId: {1}", _missions.size(), trainingId));
}

void MissionManager::InitializeMissionLookup()
{
    _missionLookup.clear();
    // A mission without a code stays in the list but cannot be found by code. When two missions
    // share a code, the later one in the list replaces the earlier one in the lookup.
    for (const MissionRef& mission : _missions)
        if (mission && !mission->missionCode.empty()) _missionLookup.insert_or_assign(mission->missionCode, mission);
}

Model::Mission* MissionManager::GetMission(std::string_view missionCode) const
{
    // The map's transparent comparison, std::less<>, lets a string_view be looked up without
    // building a temporary string.
    const auto found = _missionLookup.find(missionCode);
    return found == _missionLookup.end() ? nullptr : found->second.Get();
}

std::vector<MissionManager::MissionRef> MissionManager::GetMissionsByStatus(MissionStatus status) const
{
    std::vector<MissionRef> matching;
    for (const MissionRef& mission : _missions)
        if (mission && mission->status == status) matching.push_back(mission);
    return matching;
}

void MissionManager::VisitHeldAssets(const std::function<void(const platform::Object&)>& hold) const
{
    for (const MissionRef& mission : _missions)
        if (const Model::Mission* loaded = mission.Get()) hold(*loaded);
}

MissionManager::PlayerManager* MissionManager::ProgressRecord(std::string_view action) const
{
    PlayerManager* player = _playerManager.Get();
    if (!player) Log::Warning(Joined("[MissionHub] PlayerManager not found. Cannot ", action) + ".");
    return player;
}

void MissionManager::UnlockMission(std::string_view missionCode)
{
    PlayerManager* player = ProgressRecord("unlock mission");
    if (!player) return;
    Model::Mission* mission = GetMission(missionCode);
    if (!mission) return;
    // Other statuses are left as they are and raise no event, so unlocking a Completed mission
    // only points the record at it again.
    if (mission->status == MissionStatus::Locked) {
        mission->status = MissionStatus::Available;
        OnMissionStatusChanged.Raise(GetMissionDisplayName(*mission), MissionStatus::Available);
    }
    player->activeMissionCode = std::string(missionCode);
    player->currentStepIndex = 0;
    player->completedSteps.clear();
}

Model::Mission* MissionManager::LoadedMission(std::string_view missionCode) const
{
    Model::Mission* mission = GetMission(missionCode);
    if (!mission) Log::Warning(Joined("[MissionHub] Mission not found: ", missionCode));
    return mission;
}

// An unknown code is already reported by LoadedMission, so its nullptr passes straight through and
// each refusal writes one warning.
Model::Mission* MissionManager::MissionInProgress(std::string_view missionCode) const
{
    Model::Mission* mission = LoadedMission(missionCode);
    if (!mission || mission->status == MissionStatus::InProgress) return mission;
    Log::Warning(Joined("[MissionHub] Mission not in progress: ", missionCode));
    return nullptr;
}

void MissionManager::MarkStepCompleted(PlayerManager& player, std::string_view stepCode)
{
    std::vector<std::string>& completed = player.completedSteps;
    // Steps are kept in the order of acceptance. The search matters for reports by position, which
    // may name the same step twice.
    if (std::find(completed.begin(), completed.end(), stepCode) == completed.end()) completed.emplace_back(stepCode);
}

void MissionManager::ContinueOrComplete(std::string_view missionCode, const Model::Mission& mission, std::size_t next)
{
    // Tests with >= because a report by position can put next beyond the end, not just at it.
    // Completion announces its own status, so InProgress is raised only while steps remain.
    if (next >= mission.requiredSteps.size()) ProcessMissionComplete(missionCode);
    else OnMissionStatusChanged.Raise(GetMissionDisplayName(mission), MissionStatus::InProgress);
}

void MissionManager::AnnounceStatus(const Model::Mission& mission, std::string_view line) const
{
    Log::Info(Joined(line, mission.missionName));
    // The event carries the mission's own status, so callers must set it before calling.
    OnMissionStatusChanged.Raise(GetMissionDisplayName(mission), mission.status);
}

void MissionManager::ProcessStartMission(std::string_view missionCode)
{
    PlayerManager* player = ProgressRecord("start mission");
    // A missing player leaves the mission null as well, so the single test below covers both.
    Model::Mission* mission = player ? LoadedMission(missionCode) : nullptr;
    if (!mission) return;
    if (player->missionStatus == MissionStatus::Locked) {
        Log::Warning(Joined("[MissionHub] Mission is locked: ", missionCode));
        return;
    }
    // Must precede the front() call below, which is undefined on an empty vector.
    if (mission->requiredSteps.empty()) {
        Log::Warning(Joined("[MissionHub] Mission has no required steps: ", missionCode));
        return;
    }
    // The index is cleared before the announcement, whose display text names the step at that
    // index.
    player->currentStepIndex = 0;
    player->missionStatus = MissionStatus::InProgress;
    mission->status = MissionStatus::InProgress;
    player->activeStepCode = mission->requiredSteps.front().stepCode;
    player->completedSteps.clear();
    AnnounceStatus(*mission, "[MissionHub] Mission started: ");
}

void MissionManager::ProcessStepCompleteByCode(std::string_view missionCode, std::string_view stepCode)
{
    PlayerManager* player = ProgressRecord("process step completion");
    Model::Mission* mission = player ? MissionInProgress(missionCode) : nullptr;
    if (!mission) return;
    const auto& steps = mission->requiredSteps;
    if (steps.empty()) {
        Log::Warning(Joined("[MissionHub] Mission has no required steps: ", missionCode));
        return;
    }
    // The record is shared by all missions, so its index has to be checked against this mission's
    // steps before it is used.
    const int index = player->currentStepIndex;
    if (index < 0 || static_cast<std::size_t>(index) >= steps.size()) {
        // The record points at another mission whose progress lies beyond this mission's steps.
        Log::Warning(fmt::format("[MissionHub] Step '{0}' is not the current step. No step at index {1} of mission: {2}",
                                 stepCode, index, missionCode));
        return;
    }
    const std::string& expected = steps[static_cast<std::size_t>(index)].stepCode;
    if (expected != stepCode) {
        Log::Warning(fmt::format("[MissionHub] Step '{0}' is not the current step. Expected: '{1}'", stepCode, expected));
        return;
    }

    MarkStepCompleted(*player, stepCode);
    // With three steps and index 1, next is 2 and the third step becomes active; with index 2,
    // next is 3, which equals the size, and the mission completes.
    const auto next = static_cast<std::size_t>(index) + 1;
    player->currentStepIndex = index + 1;
    Log::Info(fmt::format("[MissionHub] Step '{0}' completed for mission: {1}", stepCode, mission->missionName));
    OnMissionStepCompleted.Raise(missionCode, index);
    // After the last step there is no successor, and activeStepCode keeps the code of the step
    // just accepted.
    if (next < steps.size()) player->activeStepCode = steps[next].stepCode;
    ContinueOrComplete(missionCode, *mission, next);
}

void MissionManager::ProcessStepComplete(std::string_view missionCode, int stepIndex)
{
    PlayerManager* player = ProgressRecord("process step completion");
    Model::Mission* mission = player ? MissionInProgress(missionCode) : nullptr;
    if (!mission) return;
    // The record's next index is stepIndex + 1, which the largest position would overflow.
    if (stepIndex < 0 || stepIndex == std::numeric_limits<int>::max()) {
        Log::Warning(fmt::format("[MissionHub] Invalid step index {0} for mission: {1}", stepIndex, missionCode));
        return;
    }
    const auto position = static_cast<std::size_t>(stepIndex);
    // A position past the end marks no step, yet still moves the index: with three steps, position
    // 5 gives next 6, and the mission completes.
    if (position < mission->requiredSteps.size()) MarkStepCompleted(*player, mission->requiredSteps[position].stepCode);
    const std::size_t next = position + 1;
    player->currentStepIndex = stepIndex + 1;
    // The record's own mission names the step code; without a loaded mission there it keeps its value.
    if (Model::Mission* active = GetMission(player->activeMissionCode); active && next < active->requiredSteps.size())
        player->activeStepCode = active->requiredSteps[next].stepCode;
    Log::Info(fmt::format("[MissionHub] Step {0} completed for mission: {1}", stepIndex, mission->missionName));
    OnMissionStepCompleted.Raise(missionCode, stepIndex);
    // Called last, so that listeners hear of the step before the mission's completion.
    ContinueOrComplete(missionCode, *mission, next);
}

void MissionManager::ProcessMissionComplete(std::string_view missionCode)
{
    PlayerManager* player = ProgressRecord("process mission completion");
    // Requires only that the mission is loaded, not that it is in progress, so a direct report can
    // complete it from another status.
    Model::Mission* mission = player ? LoadedMission(missionCode) : nullptr;
    if (!mission) return;
    player->missionStatus = MissionStatus::Completed;
    mission->status = MissionStatus::Completed;
    AnnounceStatus(*mission, "[MissionHub] Mission completed: ");
    OnMissionCompleted.Raise(missionCode);
    // The code is copied into the routine because the caller's view may be gone when the delay
    // ends.
    if (autoAdvanceNextMission) StartRoutine(AdvanceToNextMissionAfterDelay(std::string(missionCode)));
}

void MissionManager::ProcessMissionFailed(std::string_view missionCode)
{
    // Works without a player manager, since only the mission's own status changes; the display
    // text then has no step name.
    Model::Mission* mission = LoadedMission(missionCode);
    if (!mission) return;
    mission->status = MissionStatus::Failed;
    AnnounceStatus(*mission, "[MissionHub] Mission failed: ");
    OnMissionFailed.Raise(missionCode);
}

void MissionManager::ResetMission(std::string_view missionCode)
{
    PlayerManager* player = ProgressRecord("reset mission");
    if (!player) return;
    Model::Mission* mission = GetMission(missionCode);
    if (!mission) return;
    mission->status = MissionStatus::Available;
    player->currentStepIndex = 0;
    player->completedSteps.clear();
    // Raised after the index is cleared, so the text names the mission's first step, if it has
    // one.
    OnMissionStatusChanged.Raise(GetMissionDisplayName(*mission), MissionStatus::Available);
}

platform::ResumableRoutine MissionManager::AdvanceToNextMissionAfterDelay(std::string completedMissionCode)
{
    const double delay = GameTimeSpan(nextMissionDelay); // the value at the completion: this part runs inside it
    co_await platform::WaitSeconds{delay};
    // The next mission is chosen after the wait, so status changes made during the delay count.
    if (Model::Mission* next = GetNextMission(completedMissionCode)) {
        Log::Info("[MissionHub] Auto-advancing to next mission: " + next->missionName);
        // An owned copy keeps the code valid throughout the start, independent of the mission
        // object.
        const std::string code = next->missionCode;
        StartMission(code);
    } else {
        Log::Info("[MissionHub] All missions completed!");
        OnAllMissionsCompleted.Raise();
    }
}

Model::Mission* MissionManager::GetNextMission(std::string_view currentMissionCode) const
{
    const auto current = std::find_if(_missions.begin(), _missions.end(), [currentMissionCode](const MissionRef& mission) {
        return mission && mission->missionCode == currentMissionCode;
    });
    // A code that is not in the list also yields nullptr, which the advance routine treats as
    // having no mission left.
    if (current == _missions.end()) return nullptr;
    // Looks only forward and does not wrap around. For A, B, C with B completed, finishing A
    // yields C; finishing C yields nullptr even if A is still open. Failed missions are candidates
    // too.
    for (auto it = current + 1; it != _missions.end(); ++it)
        if (*it && (*it)->status != MissionStatus::Completed) return it->Get();
    return nullptr;
}

std::string MissionManager::GetActiveStepName(const Model::Mission& mission) const
{
    const PlayerManager* player = _playerManager.Get();
    if (!player) return {};
    const int index = player->currentStepIndex;
    // The index equals the step count once the last step is accepted, so this is a normal case and
    // gives an empty name.
    if (index < 0 || static_cast<std::size_t>(index) >= mission.requiredSteps.size()) return {};
    return mission.requiredSteps[static_cast<std::size_t>(index)].stepName;
}

std::string MissionManager::GetMissionDisplayName(const Model::Mission& mission) const
{
    const std::string stepName = GetActiveStepName(mission);
    // A mission "Safety" at a step "Wear helmet" reads "Safety - Wear helmet"; once its steps are
    // done it reads "Safety".
    return stepName.empty() ? mission.missionName : mission.missionName + " - " + stepName;
}

} // namespace Mission

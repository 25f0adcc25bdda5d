#pragma once

#include "Mission/Model/Mission.h"
#include "Utility/Event.h"

#include "platform/content/AssetHolder.h"
#include "platform/content/FieldCodec.h"
#include "platform/core/LifecycleComponent.h"
#include "platform/core/Ref.h"
#include "platform/core/ResumableRoutine.h"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace Systems::Player {
class PlayerManager;
}

namespace Mission {

/// The training hub of one scene: loads its training's missions, starts them, accepts step reports in
/// their authored order, completes, fails and resets missions, keeps the player's progress record and
/// announces every change through class-level events.
///
/// Callers reach the registered hub through the class-level entry points; each writes a warning and does
/// nothing when no hub is alive. Operations that read or write the progress record write a warning and
/// change nothing while the hub has no player manager (before its first frame, or when none was found).
/// Its loaded missions stay in the asset store while the hub lives, with the statuses it gave them.
class MissionManager : public platform::LifecycleComponent, public platform::AssetHolder {
public:
    /// A loaded mission as the hub holds it: shared with the asset store, absent once freed.
    using MissionRef = platform::Ref<Model::Mission>;

    /// The registered hub; reads as absent once that hub is destroyed.
    [[nodiscard]] static platform::Ref<MissionManager> Instance() { return instance; }

    /// Unlocks, then starts the mission on the registered hub.
    static void StartMission(std::string_view missionCode);
    /// Reports a step by its code to the registered hub; it is accepted only as the mission's current step.
    static void SendStepCompleteByCode(std::string_view missionCode, std::string_view stepCode);
    /// Reports a step by its position (from 0) to the registered hub, whatever the current step.
    static void SendStepComplete(std::string_view missionCode, int stepIndex);
    /// Completes the mission on the registered hub.
    static void SendMissionComplete(std::string_view missionCode);
    /// Fails the mission on the registered hub.
    static void SendMissionFailed(std::string_view missionCode);
    /// Activates the entity of every step object in the loaded scenes; needs no hub.
    static void EnableAllMissionObjects();
    /// Deactivates the entity of every step object in the loaded scenes; needs no hub.
    static void DisableAllMissionObjects();
    /// Run-at-load hook of the registration moment: forgets the registered hub and every event subscription.
    static void ResetStatics();

    /// Bindable form of the class-level StartMission (registered under that name): forwards to it.
    void StartMissionByBinding(std::string_view missionCode) { StartMission(missionCode); }
    /// Bindable form of the class-level EnableAllMissionObjects (registered under that name).
    void EnableAllMissionObjectsByBinding() { EnableAllMissionObjects(); }
    /// Bindable form of the class-level DisableAllMissionObjects (registered under that name).
    void DisableAllMissionObjectsByBinding() { DisableAllMissionObjects(); }
    /// A Locked mission becomes Available; the progress record is pointed at the mission from its first
    /// step. Silent for a code that is not loaded.
    void UnlockMission(std::string_view missionCode);
    /// The mission becomes Available and the record's step index and completed steps are cleared. Silent
    /// for a code that is not loaded.
    void ResetMission(std::string_view missionCode);
    /// The loaded mission with that code, or nullptr.
    [[nodiscard]] Model::Mission* GetMission(std::string_view missionCode) const;
    /// The loaded missions in load order (the order of the automatic advance); the hub's own list.
    [[nodiscard]] const std::vector<MissionRef>& GetAllMissions() const { return _missions; }
    /// A new list of the loaded missions whose own status equals `status`, in load order.
    [[nodiscard]] std::vector<MissionRef> GetMissionsByStatus(Model::MissionStatus status) const;
    /// The loaded missions, which the freeing of unreferenced assets keeps.
    void VisitHeldAssets(const std::function<void(const platform::Object&)>& hold) const override;

    /// (display text, status) on every status change of a mission.
    static Event<std::string_view, Model::MissionStatus> OnMissionStatusChanged;
    /// (mission code, position of the step just accepted) on every accepted step.
    static Event<std::string_view, int> OnMissionStepCompleted;
    /// (mission code) on every completion, after its status change.
    static Event<std::string_view> OnMissionCompleted;
    /// (mission code) on every failure, after its status change.
    static Event<std::string_view> OnMissionFailed;
    /// When the automatic advance finds no later mission to start.
    static Event<> OnAllMissionsCompleted;

    template <typename T>
    static void Reflect(platform::TypeBuilder<T>& type)
    {
        type.Field("trainingId", &MissionManager::trainingId)
            .Field("autoAdvanceNextMission", &MissionManager::autoAdvanceNextMission)
            .Field("nextMissionDelay", &MissionManager::nextMissionDelay)
            .Unit("seconds")
            .Method("StartMission", &MissionManager::StartMissionByBinding)
            .Method("EnableAllMissionObjects", &MissionManager::EnableAllMissionObjectsByBinding)
            .Method("DisableAllMissionObjects", &MissionManager::DisableAllMissionObjectsByBinding)
            .Method("UnlockMission", &MissionManager::UnlockMission)
            .Method("ResetMission", &MissionManager::ResetMission);
    }

    /// The training whose missions this hub loads (exact comparison with each mission's trainingId).
    std::string trainingId;
    /// After a completion, start the next mission after the delay.
    bool autoAdvanceNextMission = true;
    /// Seconds of game time before the automatic advance.
    float nextMissionDelay = 2.0f;

protected:
    void OnCreate() override;
    void OnFirstFrame() override;

private:
    using PlayerManager = Systems::Player::PlayerManager;

    void LoadMissions();
    void InitializeMissionLookup();
    void ProcessStartMission(std::string_view missionCode);
    void ProcessStepCompleteByCode(std::string_view missionCode, std::string_view stepCode);
    void ProcessStepComplete(std::string_view missionCode, int stepIndex);
    void ProcessMissionComplete(std::string_view missionCode);
    void ProcessMissionFailed(std::string_view missionCode);
    platform::ResumableRoutine AdvanceToNextMissionAfterDelay(std::string completedMissionCode);
    [[nodiscard]] Model::Mission* GetNextMission(std::string_view currentMissionCode) const;
    [[nodiscard]] std::string GetMissionDisplayName(const Model::Mission& mission) const;
    [[nodiscard]] std::string GetActiveStepName(const Model::Mission& mission) const;
    /// The live player manager, or nullptr after a warning that the hub cannot `action`.
    [[nodiscard]] PlayerManager* ProgressRecord(std::string_view action) const;
    /// The registered hub, or nullptr after a warning that it cannot `action`.
    [[nodiscard]] static MissionManager* Hub(std::string_view action);
    /// The loaded mission with that code, or nullptr after a warning that it is not found.
    [[nodiscard]] Model::Mission* LoadedMission(std::string_view missionCode) const;
    /// The loaded mission with that code when it is in progress, or nullptr after a warning that says why not.
    [[nodiscard]] Model::Mission* MissionInProgress(std::string_view missionCode) const;
    /// Adds the step code to the record's completed steps unless it is there already.
    static void MarkStepCompleted(PlayerManager& player, std::string_view stepCode);
    /// After an accepted step: completes the mission when no step is left at `next`, else announces it in progress.
    void ContinueOrComplete(std::string_view missionCode, const Model::Mission& mission, std::size_t next);
    /// Writes `line` followed by the mission's name, then raises the change to the mission's own status.
    void AnnounceStatus(const Model::Mission& mission, std::string_view line) const;
    static void SetAllMissionObjectsActive(bool active);

    static inline platform::Ref<MissionManager> instance;

    std::map<std::string, MissionRef, std::less<>> _missionLookup;
    std::vector<MissionRef> _missions;
    platform::Ref<PlayerManager> _playerManager;
};

} // namespace Mission

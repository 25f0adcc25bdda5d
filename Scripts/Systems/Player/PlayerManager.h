#pragma once

#include "Mission/Model/Mission.h"
#include "Utility/PersistentSingleton.h"

#include "platform/content/FieldCodec.h"
#include "platform/core/Ref.h"
#include "platform/core/ResumableRoutine.h"
#include "platform/core/SceneEntity.h"
#include "platform/xr/AffordanceStateProvider.h"
#include "platform/xr/RigOrigin.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace Systems::Player {

/// The persistent owner of the trainee's XR rig and holder of the player's progress record.
///
/// Before the first scene its hook obtains the manager (copied from the template "Utility/PlayerManager")
/// and, once per launch, copies the rig from `xrOrigin` into the active scene, switches the rig's
/// affordance providers off until one frame after the manager's first frame, switches the headset
/// vendor's components off on other devices and puts the rig at the world origin. The rig is not kept
/// across scene loads. Only the mission hub reads and writes the progress record.
class PlayerManager : public PersistentSingleton<PlayerManager> {
public:
    template <typename T>
    static void Reflect(platform::TypeBuilder<T>& type)
    {
        PersistentSingleton<PlayerManager>::Reflect(type);
        type.Field("xrOrigin", &PlayerManager::xrOrigin)
            .Field("missionStatus", &PlayerManager::missionStatus)
            .Field("activeMissionCode", &PlayerManager::activeMissionCode)
            .Field("activeStepCode", &PlayerManager::activeStepCode)
            .Field("currentStepIndex", &PlayerManager::currentStepIndex)
            .Field("completedSteps", &PlayerManager::completedSteps)
            .Method("ResetPlayerTransform", &PlayerManager::ResetPlayerTransform);
    }

    /// The registered manager; else the first one on an active entity of the loaded scenes; else a copy
    /// of the template, named "PlayerManager". Nullptr, after an error line, when the template is missing.
    [[nodiscard]] static PlayerManager* Instance();

    /// Run-at-load hook before the first scene: obtains the manager and, unless a rig exists, spawns and
    /// prepares it.
    static void AutoInitialize();

    /// The live rig copied from the rig template; reads as absent before the start-up and once destroyed.
    [[nodiscard]] const platform::Ref<platform::RigOrigin>& player() const { return _player; }

    /// Puts the live rig at the world origin with identity rotation, under its template's name (every
    /// "(Clone)" removed from its entity's name). Does nothing without a live rig.
    void ResetPlayerTransform();

    /// Progress record: status of the player's active mission.
    Mission::Model::MissionStatus missionStatus = Mission::Model::MissionStatus::Locked;
    /// Progress record: code of the active mission.
    std::string activeMissionCode;
    /// Progress record: code of the step the player is to do next.
    std::string activeStepCode;
    /// Progress record: index of the expected step within the active mission.
    std::int32_t currentStepIndex = 0;
    /// Progress record: codes of the steps done, without duplicates.
    std::vector<std::string> completedSteps;

protected:
    void OnFirstFrame() override;

private:
    static constexpr std::string_view TemplatePath = "Utility/PlayerManager";

    void SpawnPlayer();
    void DisableAffordanceProviders();
    void ConfigurePlatformSpecificComponents();
    [[nodiscard]] static bool IsMetaDevice();
    static void DisableComponentsByTypeName(const platform::SceneEntity& root, std::string_view prefix);
    platform::ResumableRoutine EnableAffordanceProvidersDelayed();

    platform::Ref<platform::RigOrigin> xrOrigin;
    platform::Ref<platform::RigOrigin> _player;
    std::vector<platform::Ref<platform::AffordanceStateProvider>> _affordanceProviders;
};

} // namespace Systems::Player

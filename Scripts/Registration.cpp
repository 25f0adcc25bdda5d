#include "Registration.h"

#include "platform/engine/Engine.h"
#include "platform/PlatformTypes.h"
#include "platform/core/TypeRegistry.h"
#include "platform/core/EnumRegistry.h"
#include "Mission/MissionManager.h"
#include "Mission/MissionStepTrigger.h"
#include "Mission/MissionUI.h"
#include "Mission/Model/Mission.h"
#include "Systems/Player/PlayerManager.h"
#include "Systems/SceneManagement/GameSceneManager.h"
#include "Systems/SceneManagement/SceneGroup.h"
#include "Action/MainMenuAction.h"
#include "Teleport/TeleportController.h"
#include "Teleport/TeleportManager.h"
#include "Teleport/TeleportStartPoint.h"
#include "Teleport/TeleportWayPoint.h"
#include "UI/LOTOUIBuilder.h"
#include "UI/LOTOWelcomeUIController.h"
#include "Patch/ControllerOrientationFix.h"
#include "XRResolutionScaler.h"
#include "TriggerSwitchToggle.h"
#include "PushButtonToggleHandler.h"
#include "InstancedMesh.h"
#include "TreeInstanceComponent.h"

namespace loto {

void RegisterTypes()
{
    platform::RegisterPlatformTypes();

    // Scene flow
    platform::EnumRegistry::Register<Systems::SceneManagement::GameSceneGroup>("GameSceneGroup", Systems::SceneManagement::GameSceneGroupMembers);
    platform::EnumRegistry::Register<Systems::SceneManagement::SceneType>("SceneType", Systems::SceneManagement::SceneTypeMembers);
    platform::TypeRegistry::RegisterStruct<Systems::SceneManagement::SceneData>("SceneData");
    platform::TypeRegistry::RegisterStruct<Systems::SceneManagement::SceneGroup>("SceneGroup");
    platform::TypeRegistry::RegisterComponent<Systems::SceneManagement::GameSceneManager>("GameSceneManager");

    // Player rig
    platform::EnumRegistry::Register<Mission::Model::MissionStatus>("MissionStatus", Mission::Model::MissionStatusMembers);
    platform::EnumRegistry::Register<Mission::Model::StepStatus>("StepStatus", Mission::Model::StepStatusMembers);
    platform::EnumRegistry::Register<Mission::Model::HazardType>("HazardType", Mission::Model::HazardTypeMembers);
    platform::EnumRegistry::Register<Mission::Model::InteractionType>("InteractionType", Mission::Model::InteractionTypeMembers);
    platform::EnumRegistry::Register<Mission::Model::ControllerInput>("ControllerInput", Mission::Model::ControllerInputMembers);
    platform::EnumRegistry::Register<Mission::Model::SnapZone>("SnapZone", Mission::Model::SnapZoneMembers);
    platform::EnumRegistry::Register<Mission::Model::ConfirmationType>("ConfirmationType", Mission::Model::ConfirmationTypeMembers);
    platform::TypeRegistry::RegisterStruct<Mission::Model::MissionStep>("MissionStep");
    platform::TypeRegistry::RegisterAsset<Mission::Model::Mission>("Mission");
    platform::TypeRegistry::RegisterComponent<Systems::Player::PlayerManager>("PlayerManager");
    platform::TypeRegistry::RegisterComponent<Patch::ControllerOrientationFix>("ControllerOrientationFix");
    platform::TypeRegistry::RegisterComponent<XRResolutionScaler>("XRResolutionScaler");

    // Training missions
    platform::TypeRegistry::RegisterComponent<Mission::MissionManager>("MissionManager");
    platform::TypeRegistry::RegisterComponent<Mission::MissionStepTrigger>("MissionStepTrigger");
    platform::TypeRegistry::RegisterComponent<Mission::MissionUI>("MissionUI");

    // Teleport navigation
    platform::TypeRegistry::RegisterComponent<Teleport::TeleportWaypoint>("TeleportWaypoint");
    platform::TypeRegistry::RegisterComponent<Teleport::TeleportStartPoint>("TeleportStartPoint");
    platform::TypeRegistry::RegisterComponent<Teleport::TeleportStartPoint::FadeCoroutineRunner>("FadeCoroutineRunner");
    platform::TypeRegistry::RegisterComponent<Teleport::TeleportManager>("TeleportManager");
    platform::TypeRegistry::RegisterComponent<TeleportController>("TeleportController");

    // Welcome and menus
    platform::TypeRegistry::RegisterComponent<MainMenuAction>("MainMenuAction");
    platform::TypeRegistry::RegisterComponent<Isolvane::UI::LOTOWelcomeUIController>("LOTOWelcomeUIController");
    platform::TypeRegistry::RegisterComponent<Isolvane::UI::LOTOUIBuilder>("LOTOUIBuilder");

    // Scene props
    platform::TypeRegistry::RegisterComponent<TriggerSwitchToggle>("TriggerSwitchToggle");
    platform::TypeRegistry::RegisterComponent<PushButtonToggleHandler>("PushButtonToggleHandler");
    platform::TypeRegistry::RegisterComponent<InstancedMesh>("InstancedMesh");
    platform::TypeRegistry::RegisterComponent<TreeInstanceComponent>("TreeInstanceComponent");
}

// Functions are passed by address with no object, since the managers may not exist yet.
// PlayerManager runs before the first scene, so its rig is spawned by then, and GameSceneManager
// runs after it. The labels are separate strings to update when a function is renamed.
void RegisterHooks(platform::Engine& engine)
{
    // Registration moment
    engine.AddHook({platform::HookMoment::Registration, &Teleport::TeleportManager::ResetStatics,
                    "TeleportManager.ResetStatics"});
    // MissionManager's events are static, as MissionUI subscribes without an instance, so they
    // last for the whole process and not just for one engine.
    engine.AddHook({platform::HookMoment::Registration, &Mission::MissionManager::ResetStatics,
                    "MissionManager.ResetStatics"});

    // Before the first scene
    engine.AddHook({platform::HookMoment::BeforeFirstScene, &Systems::Player::PlayerManager::AutoInitialize,
                    "PlayerManager.AutoInitialize"});

    // After the first scene
    engine.AddHook({platform::HookMoment::AfterFirstScene, &Systems::SceneManagement::GameSceneManager::AutoInitialize,
                    "GameSceneManager.AutoInitialize"});
}

} // namespace loto

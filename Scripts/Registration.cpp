/*
 * Ties the program's C++ types to the names they are registered under and gives an engine its
 * run-at-load functions. RegisterTypes handles the platform's types first, then the application's
 * enums, structs, assets and components, grouped by feature. RegisterHooks pairs functions with a
 * launch moment and a label, and has to be called before the engine launches.
 */
#include "Registration.h"

#include "platform/core/Engine.h"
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

// A new type needs its header included above and one call here that fits its kind; an enum also
// needs a table of names. The strings are written by hand, so renaming a C++ type leaves its
// registered name unchanged, and the compiler does not compare the two.
void RegisterTypes()
{
    // Comes ahead of the application's types, which build on platform bases such as
    // LifecycleComponent and AuthoredAsset.
    platform::RegisterPlatformTypes();

    // Scene flow
    platform::EnumRegistry::Register<Systems::SceneManagement::GameSceneGroup>("GameSceneGroup", {
        {"MainMenu", Systems::SceneManagement::GameSceneGroup::MainMenu},
        {"SceneMenu", Systems::SceneManagement::GameSceneGroup::SceneMenu},
        {"LOTO_CONV", Systems::SceneManagement::GameSceneGroup::LOTO_CONV},
    });
    // Values come from the enumerators, so renumbering SceneType needs no edit here. A new
    // enumerator does need a row, and leaving it out still compiles.
    platform::EnumRegistry::Register<Systems::SceneManagement::SceneType>("SceneType", {
        {"ActiveScene", Systems::SceneManagement::SceneType::ActiveScene},
        {"MainMenu", Systems::SceneManagement::SceneType::MainMenu},
        {"Training", Systems::SceneManagement::SceneType::Training},
        {"UserInterface", Systems::SceneManagement::SceneType::UserInterface},
        {"HUD", Systems::SceneManagement::SceneType::HUD},
        {"Cinematic", Systems::SceneManagement::SceneType::Cinematic},
        {"Environment", Systems::SceneManagement::SceneType::Environment},
        {"Tooling", Systems::SceneManagement::SceneType::Tooling},
    });
    platform::TypeRegistry::RegisterStruct<Systems::SceneManagement::SceneData>("SceneData");
    platform::TypeRegistry::RegisterStruct<Systems::SceneManagement::SceneGroup>("SceneGroup");
    platform::TypeRegistry::RegisterComponent<Systems::SceneManagement::GameSceneManager>("GameSceneManager");

    // Player rig
    platform::EnumRegistry::Register<Mission::Model::MissionStatus>("MissionStatus", {
        {"Locked", Mission::Model::MissionStatus::Locked},
        {"Available", Mission::Model::MissionStatus::Available},
        {"InProgress", Mission::Model::MissionStatus::InProgress},
        {"Completed", Mission::Model::MissionStatus::Completed},
        {"Failed", Mission::Model::MissionStatus::Failed},
    });
    // StepStatus has the same names and numbers as MissionStatus but is a separate type:
    // MissionStep::status uses this one, Mission::status the other. A value added to one must be
    // added to the other by hand if both need it.
    platform::EnumRegistry::Register<Mission::Model::StepStatus>("StepStatus", {
        {"Locked", Mission::Model::StepStatus::Locked},
        {"Available", Mission::Model::StepStatus::Available},
        {"InProgress", Mission::Model::StepStatus::InProgress},
        {"Completed", Mission::Model::StepStatus::Completed},
        {"Failed", Mission::Model::StepStatus::Failed},
    });
    // TMechanical (2) and Mechanical (3) are distinct values whose names differ by one letter.
    // Swapping their strings would compile.
    platform::EnumRegistry::Register<Mission::Model::HazardType>("HazardType", {
        {"General", Mission::Model::HazardType::General},
        {"Electrical", Mission::Model::HazardType::Electrical},
        {"TMechanical", Mission::Model::HazardType::TMechanical},
        {"Mechanical", Mission::Model::HazardType::Mechanical},
    });
    // GrabAutoSnap is also the value a MissionStep starts with, so a step that sets no interaction
    // type counts as that one.
    platform::EnumRegistry::Register<Mission::Model::InteractionType>("InteractionType", {
        {"GrabAutoSnap", Mission::Model::InteractionType::GrabAutoSnap},
        {"LookConfirm", Mission::Model::InteractionType::LookConfirm},
        {"ButtonPress", Mission::Model::InteractionType::ButtonPress},
        {"LeverPull", Mission::Model::InteractionType::LeverPull},
        {"LeverRelease", Mission::Model::InteractionType::LeverRelease},
        {"Teleport", Mission::Model::InteractionType::Teleport},
        {"GrabRemove", Mission::Model::InteractionType::GrabRemove},
    });
    // None is 2 here, not zero, and a MissionStep starts with Grip. A step that wants no
    // controller input therefore has to set None explicitly.
    platform::EnumRegistry::Register<Mission::Model::ControllerInput>("ControllerInput", {
        {"Grip", Mission::Model::ControllerInput::Grip},
        {"Trigger", Mission::Model::ControllerInput::Trigger},
        {"None", Mission::Model::ControllerInput::None},
    });
    // None occurs in ControllerInput too, as 2 there and 3 here; each table belongs to its own
    // enum, so the values stay apart. Here None is the starting value of a MissionStep.
    platform::EnumRegistry::Register<Mission::Model::SnapZone>("SnapZone", {
        {"Head", Mission::Model::SnapZone::Head},
        {"Hands", Mission::Model::SnapZone::Hands},
        {"LockSlot", Mission::Model::SnapZone::LockSlot},
        {"None", Mission::Model::SnapZone::None},
    });
    // HUD is a SceneType name as well; in this table it is 0 and the starting value of a
    // MissionStep.
    platform::EnumRegistry::Register<Mission::Model::ConfirmationType>("ConfirmationType", {
        {"HUD", Mission::Model::ConfirmationType::HUD},
        {"Dialog", Mission::Model::ConfirmationType::Dialog},
    });
    // MissionStep follows the enums its fields use and precedes Mission, whose requiredSteps is a
    // vector of it. A new field type fits above this line to keep that order.
    platform::TypeRegistry::RegisterStruct<Mission::Model::MissionStep>("MissionStep");
    // Registered as an asset because Mission derives from AuthoredAsset and is shared by
    // reference, whereas components belong to an entity.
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
    // A class nested in TeleportStartPoint, registered under its short name without the outer
    // class.
    platform::TypeRegistry::RegisterComponent<Teleport::TeleportStartPoint::FadeCoroutineRunner>("FadeCoroutineRunner");
    platform::TypeRegistry::RegisterComponent<Teleport::TeleportManager>("TeleportManager");
    // Registered names carry no namespace, so two types with the same short name in different
    // namespaces would get the same string.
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

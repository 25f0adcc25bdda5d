#pragma once

#include "platform/audio/AudioClip.h"
#include "platform/core/AuthoredAsset.h"
#include "platform/core/EnumMember.h"
#include "platform/content/FieldCodec.h"
#include "platform/core/Ref.h"
#include "platform/core/TypeBuilder.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Mission::Model {

/// Status of a mission, and of the player's progress record.
enum class MissionStatus : std::int32_t {
    Locked = 0,
    Available = 1,
    InProgress = 2,
    Completed = 3,
    Failed = 4,
};

inline constexpr platform::EnumMember<MissionStatus> MissionStatusMembers[] = {
    {"Locked", MissionStatus::Locked},
    {"Available", MissionStatus::Available},
    {"InProgress", MissionStatus::InProgress},
    {"Completed", MissionStatus::Completed},
    {"Failed", MissionStatus::Failed},
};

/// Status of a step (carried as authored data).
enum class StepStatus : std::int32_t {
    Locked = 0,
    Available = 1,
    InProgress = 2,
    Completed = 3,
    Failed = 4,
};

inline constexpr platform::EnumMember<StepStatus> StepStatusMembers[] = {
    {"Locked", StepStatus::Locked},
    {"Available", StepStatus::Available},
    {"InProgress", StepStatus::InProgress},
    {"Completed", StepStatus::Completed},
    {"Failed", StepStatus::Failed},
};

/// The kind of hazard a step deals with.
enum class HazardType : std::int32_t {
    General = 0,
    Electrical = 1,
    TMechanical = 2,
    Mechanical = 3,
};

inline constexpr platform::EnumMember<HazardType> HazardTypeMembers[] = {
    {"General", HazardType::General},
    {"Electrical", HazardType::Electrical},
    {"TMechanical", HazardType::TMechanical},
    {"Mechanical", HazardType::Mechanical},
};

/// How the trainee carries out a step.
enum class InteractionType : std::int32_t {
    GrabAutoSnap = 0,
    LookConfirm = 1,
    ButtonPress = 2,
    LeverPull = 3,
    LeverRelease = 4,
    Teleport = 5,
    GrabRemove = 6,
};

inline constexpr platform::EnumMember<InteractionType> InteractionTypeMembers[] = {
    {"GrabAutoSnap", InteractionType::GrabAutoSnap},
    {"LookConfirm", InteractionType::LookConfirm},
    {"ButtonPress", InteractionType::ButtonPress},
    {"LeverPull", InteractionType::LeverPull},
    {"LeverRelease", InteractionType::LeverRelease},
    {"Teleport", InteractionType::Teleport},
    {"GrabRemove", InteractionType::GrabRemove},
};

/// The controller input a step asks for.
enum class ControllerInput : std::int32_t {
    Grip = 0,
    Trigger = 1,
    None = 2,
};

inline constexpr platform::EnumMember<ControllerInput> ControllerInputMembers[] = {
    {"Grip", ControllerInput::Grip},
    {"Trigger", ControllerInput::Trigger},
    {"None", ControllerInput::None},
};

/// Where a grabbed object snaps to.
enum class SnapZone : std::int32_t {
    Head = 0,
    Hands = 1,
    LockSlot = 2,
    None = 3,
};

inline constexpr platform::EnumMember<SnapZone> SnapZoneMembers[] = {
    {"Head", SnapZone::Head},
    {"Hands", SnapZone::Hands},
    {"LockSlot", SnapZone::LockSlot},
    {"None", SnapZone::None},
};

/// How a step's completion is confirmed to the trainee.
enum class ConfirmationType : std::int32_t {
    HUD = 0,
    Dialog = 1,
};

inline constexpr platform::EnumMember<ConfirmationType> ConfirmationTypeMembers[] = {
    {"HUD", ConfirmationType::HUD},
    {"Dialog", ConfirmationType::Dialog},
};

/// One step of a mission, authored as an element of Mission::requiredSteps; only stepCode and stepName
/// take part in behaviour, the rest is carried as authored data.
struct MissionStep {
    static void Reflect(platform::TypeBuilder<MissionStep>& type)
    {
        type.Field("stepCode", &MissionStep::stepCode)
            .Field("stepOrder", &MissionStep::stepOrder)
            .Field("stepName", &MissionStep::stepName)
            .Field("status", &MissionStep::status)
            .Field("hazardType", &MissionStep::hazardType)
            .Field("equipment", &MissionStep::equipment)
            .Field("safetyPurpose", &MissionStep::safetyPurpose)
            .Field("interactionType", &MissionStep::interactionType)
            .Field("controllerInput", &MissionStep::controllerInput)
            .Field("targetObject", &MissionStep::targetObject)
            .Field("snapZone", &MissionStep::snapZone)
            .Field("teleportRequired", &MissionStep::teleportRequired)
            .Field("confirmationType", &MissionStep::confirmationType)
            .Field("confirmationText", &MissionStep::confirmationText)
            .Field("audioFeedback", &MissionStep::audioFeedback)
            .Field("tutorialMode", &MissionStep::tutorialMode)
            .Field("assessmentMode", &MissionStep::assessmentMode)
            .Field("scoreWeight", &MissionStep::scoreWeight)
            .Field("lmsTrack", &MissionStep::lmsTrack)
            .Field("lmsStepId", &MissionStep::lmsStepId);
    }

    std::string stepCode;
    std::int32_t stepOrder = 0;
    std::string stepName;
    StepStatus status = StepStatus::Available;
    HazardType hazardType = HazardType::General;
    std::string equipment;
    std::string safetyPurpose;
    InteractionType interactionType = InteractionType::GrabAutoSnap;
    ControllerInput controllerInput = ControllerInput::Grip;
    std::string targetObject;
    SnapZone snapZone = SnapZone::None;
    bool teleportRequired = false;
    ConfirmationType confirmationType = ConfirmationType::HUD;
    std::string confirmationText;
    platform::Ref<platform::AudioClip> audioFeedback;
    bool tutorialMode = true;
    bool assessmentMode = false;
    std::int32_t scoreWeight = 0;
    bool lmsTrack = true;
    std::string lmsStepId;
};

/// One mission of one training: its codes and names, its own status and its steps in the order expected.
///
/// Loaded from the content folder "Missions" and shared by reference; the mission hub is the only writer
/// of `status` at run time, and nothing is written back to the content.
class Mission : public platform::AuthoredAsset {
public:
    template <typename T>
    static void Reflect(platform::TypeBuilder<T>& type)
    {
        type.AssetMenu("Isolvane/Mission", "New Mission", -1000)
            .Field("trainingId", &Mission::trainingId)
            .Field("missionCode", &Mission::missionCode)
            .Field("missionName", &Mission::missionName)
            .Field("active", &Mission::active)
            .Field("sceneId", &Mission::sceneId)
            .Field("sceneName", &Mission::sceneName)
            .Field("status", &Mission::status)
            .Field("requiredSteps", &Mission::requiredSteps);
    }

    std::string trainingId;
    std::string missionCode;
    std::string missionName;
    bool active = true;
    std::string sceneId;
    std::string sceneName;
    MissionStatus status = MissionStatus::Available;
    std::vector<MissionStep> requiredSteps;
};

} // namespace Mission::Model

#pragma once

#include "platform/content/FieldCodec.h"
#include "platform/core/LifecycleComponent.h"
#include "platform/xr/XRSimpleInteractable.h"

#include <string>
#include <vector>

namespace Mission {

/// A step object's trigger: the first accepted contact reports the step to the mission hub, disarms the
/// trigger and, as configured, hides the object and flashes a message on the mission display.
///
/// The hub alone decides whether the step counts; the trigger is spent whether or not it is accepted.
/// Its entity is expected to carry a trigger collider; it requires a simple interactable, which adding the
/// trigger adds when missing.
class MissionStepTrigger : public platform::LifecycleComponent {
public:
    /// Arms the trigger again; does not activate its entity.
    void ResetTrigger() { _hasTriggered = false; }

    template <typename T>
    static void Reflect(platform::TypeBuilder<T>& type)
    {
        type.template RequireComponent<platform::XRSimpleInteractable>()
            .Field("missionCode", &MissionStepTrigger::missionCode)
            .Heading("Mission Settings")
            .Field("stepCode", &MissionStepTrigger::stepCode)
            .Field("hideObjectAfterTrigger", &MissionStepTrigger::hideObjectAfterTrigger)
            .Heading("Trigger Settings")
            .Field("triggerTags", &MissionStepTrigger::triggerTags)
            .Field("showFlashMessage", &MissionStepTrigger::showFlashMessage)
            .Heading("Flash Message")
            .Field("flashMessageText", &MissionStepTrigger::flashMessageText)
            .Method("ResetTrigger", &MissionStepTrigger::ResetTrigger);
    }

protected:
    void OnTriggerContact(platform::Collider& other) override;

private:
    [[nodiscard]] bool IsValidTrigger(const platform::Collider& other) const;
    void TriggerStepCompletion();

    // Mission settings
    std::string missionCode;
    std::string stepCode;
    // Trigger settings
    bool hideObjectAfterTrigger = true;
    std::vector<std::string> triggerTags{"Player", "Hand", "Controller"}; ///< empty: any collider
    // Flash message
    bool showFlashMessage = true;
    std::string flashMessageText = "Step completed!";

    bool _hasTriggered = false;
};

} // namespace Mission

#pragma once

#include "Mission/Model/Mission.h"

#include "platform/animation/AnimationCurve.h"
#include "platform/content/FieldCodec.h"
#include "platform/core/LifecycleComponent.h"
#include "platform/core/Ref.h"
#include "platform/core/ResumableRoutine.h"
#include "platform/text/TextObject.h"

#include <glm/glm.hpp>

#include <string>
#include <string_view>

namespace Mission {

/// The head-locked mission display: a mission line that follows the hub's events and a flash message
/// that grows in, stays and shrinks away. It writes no log lines.
///
/// It follows the hub's status-changed, step-completed and mission-completed events while enabled; on its
/// first frame it places itself relative to its parent (the head camera) and hides the flash text.
class MissionUI : public platform::LifecycleComponent {
public:
    /// Flashes `message` for flashDisplayDuration seconds of game time.
    void ShowMessage(std::string_view message);
    /// Flashes `message` for `duration` seconds of game time; a message already showing stops where it stands.
    void ShowMessage(std::string_view message, float duration);
    /// Shrinks the flash message from its current scale and hides it.
    void HideFlashMessage();

    /// The text that shows the mission line, or nullptr.
    [[nodiscard]] const platform::TextObject* MissionText() const { return missionText.Get(); }
    /// The text that shows the flash message, or nullptr.
    [[nodiscard]] const platform::TextObject* FlashMessage() const { return flashMessage.Get(); }

    template <typename T>
    static void Reflect(platform::TypeBuilder<T>& type)
    {
        type.Field("missionText", &MissionUI::missionText)
            .Heading("UI Components")
            .Field("flashMessage", &MissionUI::flashMessage)
            .Field("flashDisplayDuration", &MissionUI::flashDisplayDuration)
            .Heading("Flash Message Settings")
            .Field("flashAnimationDuration", &MissionUI::flashAnimationDuration)
            .Field("flashAnimationCurve", &MissionUI::flashAnimationCurve)
            .Field("localPosition", &MissionUI::localPosition)
            .Heading("Position Settings (Local to Camera)")
            .Field("localScale", &MissionUI::localScale)
            .Method("ShowMessage", static_cast<void (MissionUI::*)(std::string_view)>(&MissionUI::ShowMessage))
            .Method("HideFlashMessage", &MissionUI::HideFlashMessage);
    }

protected:
    void OnEnabled() override;
    void OnDisabled() override;
    void OnFirstFrame() override;

private:
    void HandleStatusChanged(std::string_view displayName, Model::MissionStatus status);
    void HandleStepCompleted(std::string_view missionCode, int stepIndex);
    void HandleMissionCompleted(std::string_view missionCode);
    void ApplyTransformSettings();
    void UpdateDisplay();
    void InitializeFlashMessage();
    platform::ResumableRoutine FlashMessageCoroutine(std::string message, float duration);
    platform::ResumableRoutine AnimateFlashScale(glm::vec3 from, glm::vec3 to);
    platform::ResumableRoutine HideFlashMessageCoroutine();

    // UI components
    platform::Ref<platform::TextObject> missionText;
    platform::Ref<platform::TextObject> flashMessage;
    // Flash message settings
    float flashDisplayDuration = 2.0f;
    float flashAnimationDuration = 0.3f;
    platform::AnimationCurve flashAnimationCurve = platform::AnimationCurve::EaseInOut(0.0f, 0.0f, 1.0f, 1.0f);
    // Position settings (local to the camera)
    glm::vec3 localPosition{0.0f, -0.15f, 2.0f};
    glm::vec3 localScale{0.01f, 0.01f, 0.01f};

    std::string _activeDisplayName;
    platform::RoutineHandle _flashCoroutine;
    glm::vec3 _flashMessageOriginalScale{0.0f};
};

} // namespace Mission

#include "Mission/MissionUI.h"

#include "Mission/MissionManager.h"
#include "Utility/GameTimeSpan.h"

#include "platform/core/SceneEntity.h"
#include "platform/core/Time.h"

#include <glm/gtc/quaternion.hpp>

namespace Mission {

using Model::MissionStatus;

void MissionUI::OnEnabled()
{
    // Passing this as owner is what lets OnDisabled remove the subscription. The lambdas capture
    // this, so they must not outlive the component.
    MissionManager::OnMissionStatusChanged.Subscribe(
        [this](std::string_view displayName, MissionStatus status) { HandleStatusChanged(displayName, status); }, this);
    MissionManager::OnMissionStepCompleted.Subscribe(
        [this](std::string_view missionCode, int stepIndex) { HandleStepCompleted(missionCode, stepIndex); }, this);
    MissionManager::OnMissionCompleted.Subscribe([this](std::string_view missionCode) { HandleMissionCompleted(missionCode); },
                                                 this);
}

void MissionUI::OnDisabled()
{
    MissionManager::OnMissionStatusChanged.UnsubscribeOwner(this);
    MissionManager::OnMissionStepCompleted.UnsubscribeOwner(this);
    MissionManager::OnMissionCompleted.UnsubscribeOwner(this);
}

void MissionUI::OnFirstFrame()
{
    ApplyTransformSettings();
    UpdateDisplay();
    InitializeFlashMessage();
}

void MissionUI::ApplyTransformSettings()
{
    platform::SceneEntity& entity = Entity();
    entity.SetLocalPosition(localPosition);
    entity.SetLocalScale(localScale);
    // glm::quat takes Euler angles in radians, so this is a half turn about the vertical axis.
    entity.SetLocalRotation(glm::quat(glm::radians(glm::vec3(0.0f, 180.0f, 0.0f))));
}

void MissionUI::UpdateDisplay()
{
    if (platform::TextObject* text = missionText.Get()) text->SetText(_activeDisplayName);
}

void MissionUI::InitializeFlashMessage()
{
    platform::TextObject* flash = flashMessage.Get();
    if (!flash) return;
    // Read the authored scale before zeroing it, or every later flash would grow from zero to
    // zero.
    _flashMessageOriginalScale = flash->Entity().LocalScale();
    flash->Entity().SetLocalScale(glm::vec3(0.0f));
    flash->Entity().SetActive(false);
}

void MissionUI::HandleStatusChanged(std::string_view displayName, MissionStatus status)
{
    switch (status) {
    case MissionStatus::Failed: _activeDisplayName = "Misi gagal"; break;
    case MissionStatus::InProgress: _activeDisplayName = std::string(displayName); break;
    // These leave the line as it is; HandleMissionCompleted does the clearing on completion.
    case MissionStatus::Locked:
    case MissionStatus::Available:
    case MissionStatus::Completed: break;
    }
    UpdateDisplay();
}

void MissionUI::HandleStepCompleted(std::string_view, int) {}

void MissionUI::HandleMissionCompleted(std::string_view)
{
    _activeDisplayName.clear();
    UpdateDisplay();
}

void MissionUI::ShowMessage(std::string_view message) { ShowMessage(message, flashDisplayDuration); }

void MissionUI::ShowMessage(std::string_view message, float duration)
{
    if (!flashMessage) return;
    if (_flashCoroutine.IsSet()) _flashCoroutine.Stop();
    // The text is copied into a string because the coroutine runs on after the caller's view may
    // have gone.
    _flashCoroutine = StartRoutine(FlashMessageCoroutine(std::string(message), duration));
}

void MissionUI::HideFlashMessage()
{
    if (!flashMessage) return;
    if (_flashCoroutine.IsSet()) {
        _flashCoroutine.Stop();
        _flashCoroutine.Reset();
    }
    StartRoutine(HideFlashMessageCoroutine());
}

platform::ResumableRoutine MissionUI::FlashMessageCoroutine(std::string message, float duration)
{
    if (platform::TextObject* flash = flashMessage.Get()) {
        flash->SetText(std::move(message));
        flash->Entity().SetActive(true);
    }
    co_await StartRoutine(AnimateFlashScale(glm::vec3(0.0f), _flashMessageOriginalScale));
    co_await platform::WaitSeconds{GameTimeSpan(duration)};
    co_await StartRoutine(AnimateFlashScale(_flashMessageOriginalScale, glm::vec3(0.0f)));
    if (platform::TextObject* flash = flashMessage.Get()) flash->Entity().SetActive(false);
    _flashCoroutine.Reset();
}

platform::ResumableRoutine MissionUI::AnimateFlashScale(glm::vec3 from, glm::vec3 to)
{
    double elapsed = 0.0;
    while (elapsed < GameTimeSpan(flashAnimationDuration)) {
        elapsed += platform::Time::DeltaTime();
        const float t = flashAnimationCurve.Evaluate(static_cast<float>(elapsed) / flashAnimationDuration);
        if (platform::TextObject* flash = flashMessage.Get()) flash->Entity().SetLocalScale(from + (to - from) * t);
        co_await platform::WaitFrame{};
    }
    if (platform::TextObject* flash = flashMessage.Get()) flash->Entity().SetLocalScale(to);
}

platform::ResumableRoutine MissionUI::HideFlashMessageCoroutine()
{
    glm::vec3 current(0.0f);
    // Starting from the current scale avoids a jump when the message is hidden halfway through
    // growing.
    if (platform::TextObject* flash = flashMessage.Get()) current = flash->Entity().LocalScale();
    co_await StartRoutine(AnimateFlashScale(current, glm::vec3(0.0f)));
    if (platform::TextObject* flash = flashMessage.Get()) flash->Entity().SetActive(false);
}

} // namespace Mission

/*
 * Places the player's rig on the start point and fades the view in. The first frame starts a
 * routine that waits for the rig, then a second one that moves it, switches its interactors and
 * renderers off and hands over to a runner added to the rig's entity. The runner draws a
 * full-screen overlay, lowers its opacity over the duration, removes it, switches the visuals back
 * on and raises the completion event. Rig, overlay and canvas group are held as references that
 * can go empty, so they are tested again after waits.
 */
#include "Teleport/TeleportStartPoint.h"

#include "Systems/Player/PlayerManager.h"
#include "Utility/GameTimeSpan.h"

#include "platform/engine/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/SceneEntity.h"
#include "platform/core/Time.h"
#include "platform/physics/CharacterController.h"
#include "platform/rendering/Camera.h"
#include "platform/rendering/LineRenderer.h"
#include "platform/rendering/MeshRenderer.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/xr/XRBaseInteractor.h"

#include <fmt/format.h>

#include <algorithm>

namespace Teleport {

namespace {

/// The live rig of the player manager, reading the manager anew; absent when either is missing.
platform::Ref<platform::RigOrigin> LivePlayer()
{
    // Nothing is cached between calls, so a manager or rig that appears later is picked up by the
    // next poll.
    Systems::Player::PlayerManager* manager = Systems::Player::PlayerManager::Instance();
    if (!manager) return nullptr;
    return manager->player();
}

/// Switches every component of type T on the rig's entity and its descendants (inactive ones included);
/// returns how many there were.
template <typename T>
std::size_t SwitchAll(platform::RigOrigin& origin, bool enabled)
{
    const std::vector<T*> found = origin.Entity().GetComponentsInChildren<T>(true);
    for (T* component : found) component->SetEnabled(enabled);
    return found.size();
}

} // namespace

void TeleportStartPoint::OnFirstFrame()
{
    TeleportWaypoint::OnFirstFrame();
    StartRoutine(WaitForPlayerManagerAndTeleport());
}

platform::ResumableRoutine TeleportStartPoint::WaitForPlayerManagerAndTeleport()
{
    // The condition is polled until a live rig exists; without one the routine stays here and the
    // start point does nothing more.
    co_await platform::WaitUntil{[] { return static_cast<bool>(LivePlayer()); }};
    co_await platform::WaitFrame{};
    // The rig is read again because the one that ended the wait may have gone or been replaced
    // during the extra frame. If none is left, TeleportXROriginToStart logs an error and stops.
    xrOrigin = LivePlayer();
    TeleportXROriginToStart();
}

void TeleportStartPoint::TeleportXROriginToStart()
{
    if (!xrOrigin) {
        platform::Log::Error("[TeleportStartPoint] XR Origin reference is not assigned; the rig cannot be placed.", this);
        return;
    }
    StartRoutine(SpawnWithFadeAnimation());
}

platform::ResumableRoutine TeleportStartPoint::SpawnWithFadeAnimation()
{
    // The move comes first, so a rig without a camera is still placed. Nothing here awaits, so
    // moving, hiding the visuals and starting the fade happen in one go.
    MoveXROriginToStartPoint();
    platform::RigOrigin* origin = xrOrigin.Get();
    if (!origin) co_return;

    // The search skips inactive entities. Without a camera the routine ends before the visuals are
    // switched off, and the completion event is not raised.
    platform::Ref<platform::Camera> xrCamera = origin->Entity().GetComponentInChildren<platform::Camera>(false);
    if (!xrCamera) {
        platform::Log::Warning("[TeleportStartPoint] No camera found in XR Origin. Skipping fade animation.");
        co_return;
    }
    if (!xrCamera->Entity().CompareTag("MainCamera")) {
        xrCamera->Entity().SetTag("MainCamera");
        platform::Log::Info("[TeleportStartPoint] Tagged XR camera as MainCamera for OVRManager.");
    }
    // RunFade is what switches these back on, so this call has to be paired with a started fade.
    DisableControllerVisuals(*origin);
    auto& fadeRunner = origin->Entity().AddComponent<FadeCoroutineRunner>();
    fadeRunner.StartRoutine(fadeRunner.RunFade(xrOrigin, fadeInDuration, fadeColor, onFadeComplete));
}

void TeleportStartPoint::MoveXROriginToStartPoint()
{
    platform::RigOrigin* origin = xrOrigin.Get();
    if (!origin) return;
    const glm::vec3 position = GetTeleportPosition();
    const glm::quat rotation = Entity().WorldRotation();
    platform::SceneEntity& rig = origin->Entity();
    platform::Ref<platform::CharacterController> character =
        rig.GetComponentInChildren<platform::CharacterController>(false);
    // The character controller is off while the rig's transform is written and on again straight
    // after, whatever its state was before.
    if (character) character->SetEnabled(false);
    rig.SetWorldPositionAndRotation(position, rotation);
    if (character) character->SetEnabled(true);
}

void TeleportStartPoint::DisableControllerVisuals(platform::RigOrigin& origin)
{
    SwitchAll<platform::XRBaseInteractor>(origin, false);
    SwitchAll<platform::LineRenderer>(origin, false);
    SwitchAll<platform::MeshRenderer>(origin, false);
}

void TeleportStartPoint::FadeCoroutineRunner::Run(platform::Ref<platform::RigOrigin> origin, float duration,
                                                  platform::Color fadeColor, platform::AuthoredEvent<> onComplete)
{
    StartRoutine(RunFade(origin, duration, fadeColor, std::move(onComplete)));
}

// The parameters are taken by value, so the suspended routine keeps its own copies and does not
// read the start point's fields during the fade.
platform::ResumableRoutine TeleportStartPoint::FadeCoroutineRunner::RunFade(platform::Ref<platform::RigOrigin> origin,
                                                                            float duration, platform::Color fadeColor,
                                                                            platform::AuthoredEvent<> onComplete)
{
    platform::Ref<platform::SceneEntity> fadeOverlay = &CreateFadeOverlay(fadeColor);
    platform::Ref<platform::CanvasGroup> canvasGroup = fadeOverlay->GetComponent<platform::CanvasGroup>();
    // Set before the first wait, so the overlay starts fully opaque. The frame waited next is not
    // counted in the elapsed time.
    canvasGroup->alpha = 1.0f;
    co_await platform::WaitFrame{};

    double elapsed = 0.0;
    while (elapsed < GameTimeSpan(duration)) {
        elapsed += platform::Time::DeltaTime();
        // With a duration of 1.5, an elapsed 1.2 gives 1 - 0.8 = 0.2. If the next frame brings
        // elapsed to 1.6, the formula gives about -0.07 and the max holds it at 0; the loop then
        // ends.
        if (canvasGroup) canvasGroup->alpha = std::max(0.0f, 1.0f - static_cast<float>(elapsed) / duration);
        co_await platform::WaitFrame{};
    }
    if (canvasGroup) canvasGroup->alpha = 0.0f;
    if (fadeOverlay) platform::Destroy(*fadeOverlay);
    // Lets the overlay's destruction take effect before the rig's visuals return.
    co_await platform::WaitFrame{};

    // The rig may have been lost during the waits; the event is raised either way.
    if (platform::RigOrigin* rig = origin.Get()) EnableControllerVisuals(*rig);
    onComplete.Raise();
    // Removes the runner component, not the rig's entity that carries it. It stays last because
    // the routine belongs to this runner.
    platform::Destroy(*this);
}

platform::SceneEntity& TeleportStartPoint::FadeCoroutineRunner::CreateFadeOverlay(platform::Color fadeColor)
{
    platform::Engine& engine = *platform::Engine::Running();
    platform::SceneEntity& fadeCanvas = engine.CreateEntity("FadeCanvas");
    auto& canvas = fadeCanvas.AddComponent<platform::Canvas>();
    canvas.renderMode = platform::RenderMode::ScreenSpaceOverlay;
    canvas.sortingOrder = 9999;
    auto& group = fadeCanvas.AddComponent<platform::CanvasGroup>();
    group.interactable = false;
    group.blocksRaycasts = false;

    platform::SceneEntity& fadePanel = engine.CreateEntity("FadePanel");
    fadePanel.SetParent(&fadeCanvas, false);
    fadePanel.AddComponent<platform::Image>().color = fadeColor;
    auto& rect = platform::RectTransform::Require(fadePanel);
    // Anchors on opposite corners with no size difference stretch the panel over the whole canvas
    // at any resolution.
    rect.anchorMin = {0.0f, 0.0f};
    rect.anchorMax = {1.0f, 1.0f};
    rect.sizeDelta = {0.0f, 0.0f};
    return fadeCanvas;
}

void TeleportStartPoint::FadeCoroutineRunner::EnableControllerVisuals(platform::RigOrigin& origin)
{
    // Switches on whatever the rig holds now, not a remembered set, so components that were off
    // before the fade come on too. The counts are of components found, not of those changed.
    const std::size_t interactors = SwitchAll<platform::XRBaseInteractor>(origin, true);
    const std::size_t lines = SwitchAll<platform::LineRenderer>(origin, true);
    const std::size_t meshes = SwitchAll<platform::MeshRenderer>(origin, true);
    platform::Log::Warning(fmt::format("[FadeRunner] Re-enabled {0} interactors, {1} line renderers, {2} mesh renderers",
                                       interactors, lines, meshes));
}

} // namespace Teleport

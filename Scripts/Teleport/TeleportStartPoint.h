#pragma once

#include "Teleport/TeleportWayPoint.h"

#include "platform/core/AuthoredEvent.h"
#include "platform/core/Color.h"
#include "platform/content/FieldCodec.h"
#include "platform/core/LifecycleComponent.h"
#include "platform/core/Ref.h"
#include "platform/core/ResumableRoutine.h"
#include "platform/xr/RigOrigin.h"

namespace platform {
class SceneEntity;
}

namespace Teleport {

/// The scene's start point: a waypoint that, on its first frame, waits for the player's rig, moves it onto
/// itself and fades the view in from a full-screen colour, with the rig's interactors, line renderers and
/// mesh renderers switched off from the move until one frame after the colour is gone.
///
/// A rig without a camera on its entity or an active descendant is only moved. The fade runs on a
/// FadeCoroutineRunner added to the rig's entity for the fade's length, so it goes on when the start point
/// is switched off or destroyed.
class TeleportStartPoint : public TeleportWaypoint {
public:
    /// Runs one fade on the rig's entity, then removes itself.
    class FadeCoroutineRunner : public platform::LifecycleComponent {
    public:
        /// Starts the fade on this runner.
        void Run(platform::Ref<platform::RigOrigin> origin, float duration, platform::Color fadeColor,
                 platform::AuthoredEvent<> onComplete);

        /// No authored fields.
        template <typename T>
        static void Reflect(platform::TypeBuilder<T>&)
        {
        }

    private:
        friend class TeleportStartPoint;

        /// The overlay at full opacity now, faded out over `duration`, removed; one frame later the rig's
        /// visuals on again (when the rig lives), `onComplete` raised and this runner destroyed.
        platform::ResumableRoutine RunFade(platform::Ref<platform::RigOrigin> origin, float duration,
                                           platform::Color fadeColor, platform::AuthoredEvent<> onComplete);
        /// A new root "FadeCanvas" (overlay canvas, order 9999, a canvas group that takes no input) with a
        /// child "FadePanel" whose image in `fadeColor` covers it.
        static platform::SceneEntity& CreateFadeOverlay(platform::Color fadeColor);
        static void EnableControllerVisuals(platform::RigOrigin& origin);
    };

    /// Authored fields: the waypoint's, the fade's and the completion event.
    template <typename T>
    static void Reflect(platform::TypeBuilder<T>& type)
    {
        TeleportWaypoint::Reflect(type);
        type.Field("fadeInDuration", &TeleportStartPoint::fadeInDuration)
            .Heading("Entrance Animation")
            .Field("fadeColor", &TeleportStartPoint::fadeColor)
            .Field("onFadeComplete", &TeleportStartPoint::onFadeComplete)
            .Heading("Callbacks")
            .Tooltip("Invoked when the fade animation completes and controllers are enabled")
            .Field("xrOrigin", &TeleportStartPoint::xrOrigin);
    }

    /// The rig placed; taken from the player manager before use (an authored value is never read).
    platform::Ref<platform::RigOrigin> xrOrigin;

protected:
    /// The waypoint's set-up, then the wait for the rig.
    void OnFirstFrame() override;

private:
    platform::ResumableRoutine WaitForPlayerManagerAndTeleport();
    void TeleportXROriginToStart();
    platform::ResumableRoutine SpawnWithFadeAnimation();
    void MoveXROriginToStartPoint();
    static void DisableControllerVisuals(platform::RigOrigin& origin);

    // Entrance Animation
    float fadeInDuration = 1.5f;
    platform::Color fadeColor{0.0f, 0.0f, 0.0f, 1.0f};
    // Callbacks
    /// Invoked when the fade animation completes and controllers are enabled.
    platform::AuthoredEvent<> onFadeComplete;
};

} // namespace Teleport

#pragma once

#include "Teleport/TeleportWayPoint.h"

#include "platform/content/FieldCodec.h"
#include "platform/core/LifecycleComponent.h"
#include "platform/core/Ref.h"
#include "platform/input/InputAction.h"
#include "platform/input/InputActionAsset.h"
#include "platform/physics/CharacterController.h"
#include "platform/xr/XRRayInteractor.h"

#include <glm/vec3.hpp>

#include <cstdint>
#include <string>

/// Teleports the rig by pointing and pressing: every frame a ray from the ray interactor picks the waypoint
/// it hits first as the candidate (highlighted while it is one), and the teleport action moves this
/// component's own entity, the rig's root, to the candidate's teleport position.
///
/// Only the position changes, never the rotation. Without the input action (asset, map or action
/// missing) the ray and the highlight still work but nothing teleports.
class TeleportController : public platform::LifecycleComponent {
public:
    /// Authored fields.
    template <typename T>
    static void Reflect(platform::TypeBuilder<T>& type)
    {
        type.Field("rayInteractor", &TeleportController::rayInteractor)
            .Field("characterController", &TeleportController::characterController)
            .Field("raycastDistance", &TeleportController::raycastDistance)
            .Field("inputActionAsset", &TeleportController::inputActionAsset)
            .Field("actionMapName", &TeleportController::actionMapName)
            .Field("actionName", &TeleportController::actionName)
            .Field("waypointLayerMask", &TeleportController::waypointLayerMask);
    }

    /// The ray interactor whose hits the controller reads, or nullptr.
    [[nodiscard]] platform::XRRayInteractor* RayInteractor() const { return rayInteractor.Get(); }

protected:
    /// Looks the action up and subscribes to it.
    void OnEnabled() override;
    /// Unsubscribes from the action.
    void OnDisabled() override;
    /// Picks and highlights the waypoint the ray hits first.
    void OnFrame() override;

private:
    void DetectWaypoints();
    void OnTeleportActionPerformed(const platform::InputAction& context);
    void ExecuteTeleport(glm::vec3 targetPosition);

    platform::Ref<platform::XRRayInteractor> rayInteractor;
    platform::Ref<platform::CharacterController> characterController;
    float raycastDistance = 7.0f;
    platform::Ref<platform::InputActionAsset> inputActionAsset;
    std::string actionMapName = "XRActions Tolvex";
    std::string actionName = "Teleport";
    std::int32_t waypointLayerMask = -1; ///< every layer

    platform::InputAction* _teleportAction = nullptr; ///< lives in inputActionAsset; unset while disabled
    platform::InputAction::Handle _performedListener = 0;
    platform::Ref<Teleport::TeleportWaypoint> _currentTargetWaypoint;
};

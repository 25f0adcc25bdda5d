/*
 * Moves the rig to the waypoint its ray points at when the teleport action is performed. The ray
 * test of each frame and the action's callback share only _currentTargetWaypoint: DetectWaypoints
 * keeps it and the highlight in step, and ExecuteTeleport clears both after the move. Enabling and
 * disabling the component bracket the subscription to the action.
 */
#include "Teleport/TeleportController.h"

#include "platform/engine/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/SceneEntity.h"
#include "platform/core/TextForm.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"

#include <fmt/format.h>

void TeleportController::OnEnabled()
{
    platform::InputActionAsset* asset = inputActionAsset.Get();
    if (!asset) return;
    platform::InputActionMap* map = asset->FindActionMap(actionMapName);
    if (!map) return;
    _teleportAction = map->FindAction(actionName);
    // Each early return leaves _teleportAction null, which is how OnDisabled knows there is
    // nothing to undo.
    if (!_teleportAction) return;
    // The callback captures this, so the handle is kept for OnDisabled to remove it before the
    // component goes.
    _performedListener = _teleportAction->SubscribePerformed(
        [this](const platform::InputAction& context) { OnTeleportActionPerformed(context); });
    _teleportAction->Enable();
}

void TeleportController::OnDisabled()
{
    if (!_teleportAction) return;
    // The action lives in its asset: when the asset is gone, so are the subscription and the action.
    if (inputActionAsset) {
        _teleportAction->UnsubscribePerformed(_performedListener);
        _teleportAction->Disable();
    }
    _teleportAction = nullptr;
}

void TeleportController::OnFrame() { DetectWaypoints(); }

void TeleportController::DetectWaypoints()
{
    platform::XRRayInteractor* interactor = rayInteractor.Get();
    if (!interactor) return;
    platform::RaycastHit hit;
    Teleport::TeleportWaypoint* candidate = nullptr;
    const auto layers = static_cast<std::uint32_t>(waypointLayerMask);
    // Trigger colliders count as hits too. Only the nearest hit is examined, so an object without
    // a waypoint component that stands in front of a waypoint leaves no candidate.
    if (platform::Engine::Running()->Physics().Raycast(interactor->RayOrigin(), interactor->RayDirection(),
                                                       raycastDistance, hit, layers, platform::TriggerHits::Collide))
        candidate = hit.collider->Entity().GetComponent<Teleport::TeleportWaypoint>();

    Teleport::TeleportWaypoint* current = _currentTargetWaypoint.Get();
    // Highlight calls are made only on a change; holding the ray on one waypoint costs none after
    // the first frame.
    if (candidate == current) return;
    if (current) current->UnhighlightWaypoint();
    _currentTargetWaypoint = candidate;
    if (candidate) candidate->HighlightWaypoint();
}

void TeleportController::OnTeleportActionPerformed(const platform::InputAction&)
{
    platform::Log::Info("Teleport button pressed!");
    platform::Log::Info(fmt::format("Current target: {0}", platform::ToText(_currentTargetWaypoint.Get())));
    if (Teleport::TeleportWaypoint* target = _currentTargetWaypoint.Get()) ExecuteTeleport(target->GetTeleportPosition());
}

void TeleportController::ExecuteTeleport(glm::vec3 targetPosition)
{
    if (platform::CharacterController* character = characterController.Get()) {
        // The character controller is off while the position is written, so that it takes no part
        // in the jump. It is enabled afterwards whatever its state was before.
        character->SetEnabled(false);
        Entity().SetWorldPosition(targetPosition);
        character->SetEnabled(true);
    } else {
        // Clears the speed gathered so far, which would otherwise carry the body away from the
        // waypoint on arrival.
        if (auto* body = Entity().GetComponent<platform::Rigidbody>()) body->linearVelocity = glm::vec3(0.0f);
        Entity().SetWorldPosition(targetPosition);
    }
    // With the target cleared, a second press before the next ray test moves nothing;
    // DetectWaypoints then picks a target from the new position.
    if (Teleport::TeleportWaypoint* target = _currentTargetWaypoint.Get()) {
        target->UnhighlightWaypoint();
        _currentTargetWaypoint = nullptr;
    }
    platform::Log::Info(fmt::format("Teleported to {0}", platform::ToText(targetPosition)));
}

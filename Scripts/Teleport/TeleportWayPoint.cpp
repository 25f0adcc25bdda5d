/*
 * Gives a waypoint its highlight and its range test. The first frame settles the normal material
 * and collects the renderers; the two highlight calls then swap materials on that list, with one
 * flag making repeated calls harmless. Before the first frame both calls log and change nothing.
 */
#include "Teleport/TeleportWayPoint.h"

#include "platform/core/Log.h"
#include "platform/core/SceneEntity.h"
#include "platform/physics/CapsuleCollider.h"

#include <glm/geometric.hpp>

namespace Teleport {

void TeleportWaypoint::OnFirstFrame()
{
    _waypointRenderer = Entity().GetComponent<platform::Renderer>();
    // With neither an authored normal material nor a renderer (or material) of its own, the normal
    // material stays absent: unhighlighting then empties the renderers' first material slot.
    if (!normalMaterial)
        if (platform::Renderer* own = _waypointRenderer.Get()) normalMaterial = own->GetMaterial();
    if (auto* capsule = Entity().GetComponent<platform::CapsuleCollider>()) capsule->SetRadius(detectionRadius);
    _teleportMaterials.emplace();
    // Renderers on inactive children are gathered too, so a part shown later already carries the
    // current material. Renderers added after this point are not in the list.
    for (platform::Renderer* renderer : Entity().GetComponentsInChildren<platform::Renderer>(true))
        _teleportMaterials->emplace_back(renderer);
}

void TeleportWaypoint::HighlightWaypoint()
{
    platform::Log::Info("Highlighting waypoint: " + Entity().Name());
    // Without a highlight material the flag stays false, so the matching unhighlight leaves the
    // renderers untouched as well.
    if (_isHighlighted || !highlightMaterial || !_teleportMaterials) return;
    _isHighlighted = true;
    for (const auto& renderer : *_teleportMaterials)
        if (renderer) renderer->SetMaterial(highlightMaterial.Get());
}

void TeleportWaypoint::UnhighlightWaypoint()
{
    platform::Log::Info("Unhighlighting waypoint: " + Entity().Name());
    if (!_isHighlighted || !_teleportMaterials) return;
    _isHighlighted = false;
    // All gathered renderers receive the one normal material, not the material each had before the
    // highlight.
    for (const auto& renderer : *_teleportMaterials)
        if (renderer) renderer->SetMaterial(normalMaterial.Get());
}

glm::vec3 TeleportWaypoint::GetTeleportPosition() const { return Entity().WorldPosition(); }

bool TeleportWaypoint::IsWithinDetectionRange(glm::vec3 point) const
{
    return glm::distance(Entity().WorldPosition(), point) <= detectionRadius;
}

} // namespace Teleport

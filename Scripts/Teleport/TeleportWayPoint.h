#pragma once

#include "platform/content/FieldCodec.h"
#include "platform/core/LifecycleComponent.h"
#include "platform/core/Ref.h"
#include "platform/rendering/Material.h"
#include "platform/rendering/Renderer.h"

#include <glm/vec3.hpp>

#include <optional>
#include <vector>

namespace Teleport {

/// A place the trainee can teleport to: its renderers swap between a normal and a highlight material while
/// the teleport ray points at it, and its entity's world position is the teleport target.
///
/// The teleport ray finds a waypoint through a collider on the waypoint's own entity; a capsule collider
/// there takes `detectionRadius` as its radius on the first frame.
class TeleportWaypoint : public platform::LifecycleComponent {
public:
    /// Logs the highlight line; once set up and not yet highlighted, puts the highlight material (when
    /// there is one) on every renderer gathered at set-up.
    void HighlightWaypoint();
    /// Logs the unhighlight line; once set up and highlighted, puts the normal material back on every
    /// renderer gathered at set-up.
    void UnhighlightWaypoint();
    /// The world position of the waypoint's entity now.
    [[nodiscard]] glm::vec3 GetTeleportPosition() const;
    /// True when `point` is at most `detectionRadius` from the entity's world position.
    [[nodiscard]] bool IsWithinDetectionRange(glm::vec3 point) const;
    /// The authored detection radius.
    [[nodiscard]] float GetDetectionRadius() const { return detectionRadius; }
    /// True while the highlight material is on.
    [[nodiscard]] bool IsHighlighted() const { return _isHighlighted; }

    /// Authored fields and the two bindable highlight switches.
    template <typename T>
    static void Reflect(platform::TypeBuilder<T>& type)
    {
        type.Field("detectionRadius", &TeleportWaypoint::detectionRadius)
            .Field("highlightMaterial", &TeleportWaypoint::highlightMaterial)
            .Field("normalMaterial", &TeleportWaypoint::normalMaterial)
            .Method("HighlightWaypoint", &TeleportWaypoint::HighlightWaypoint)
            .Method("UnhighlightWaypoint", &TeleportWaypoint::UnhighlightWaypoint);
    }

protected:
    /// The set-up: takes the normal material, sizes the capsule collider and gathers the renderers.
    void OnFirstFrame() override;

private:
    float detectionRadius = 0.5f;
    platform::Ref<platform::Material> highlightMaterial;
    platform::Ref<platform::Material> normalMaterial;

    bool _isHighlighted = false;
    std::optional<std::vector<platform::Ref<platform::Renderer>>> _teleportMaterials; ///< unset until set-up
    platform::Ref<platform::Renderer> _waypointRenderer;
};

} // namespace Teleport

#pragma once

#include "Teleport/TeleportWayPoint.h"

#include "platform/content/FieldCodec.h"
#include "platform/core/LifecycleComponent.h"
#include "platform/core/Ref.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Teleport {

/// The scene's registry of teleport waypoints: on its first frame it registers the active waypoints on its
/// entity and below it under their entity names and switches every one of them off but the start points.
///
/// A per-scene singleton: the first registry created is `Instance`; one created while it lives destroys its
/// own entity. The switches reach registered waypoints only, and pass over those destroyed since.
class TeleportManager : public platform::LifecycleComponent {
public:
    /// One registered waypoint, under the name its entity had at registration.
    struct RegisteredWaypoint {
        std::string name;                         ///< the key
        platform::Ref<TeleportWaypoint> waypoint; ///< the waypoint, tested for liveness by the switches
    };

    /// The scene's registry; a registry destroyed since (its scene unloaded) reads as absent.
    [[nodiscard]] static platform::Ref<TeleportManager> Instance() { return instance; }
    /// Clears `Instance` (a run-at-load hook at the registration moment).
    static void ResetStatics();

    /// Switches on the entity of every registered waypoint, start points included.
    void EnableAllWaypoints();
    /// Switches off the entity of every registered waypoint that is not a start point.
    void DisableAllWaypoints();
    /// Switches on the entity of the waypoint registered under that name, or logs a warning.
    void EnableWaypoint(std::string_view waypointName);
    /// Switches off the entity of the waypoint registered under that name (a start point too), or logs a warning.
    void DisableWaypoint(std::string_view waypointName);
    /// The registered waypoints in registration order, one per name; nullptr before the first frame.
    [[nodiscard]] const std::vector<RegisteredWaypoint>* WaypointMap() const
    {
        return _waypointMap ? &*_waypointMap : nullptr;
    }

    /// Bindable methods: the four switches (no authored fields).
    template <typename T>
    static void Reflect(platform::TypeBuilder<T>& type)
    {
        type.Method("EnableAllWaypoints", &TeleportManager::EnableAllWaypoints)
            .Method("DisableAllWaypoints", &TeleportManager::DisableAllWaypoints)
            .Method("EnableWaypoint", &TeleportManager::EnableWaypoint)
            .Method("DisableWaypoint", &TeleportManager::DisableWaypoint);
    }

protected:
    /// Becomes `Instance`, or destroys its own entity while another registry lives.
    void OnCreate() override;
    /// InitializeWaypoints.
    void OnFirstFrame() override;

private:
    void InitializeWaypoints();
    /// The live waypoint registered under `waypointName`, or nullptr.
    [[nodiscard]] TeleportWaypoint* Find(std::string_view waypointName) const;
    void SwitchByName(std::string_view waypointName, bool active);

    std::optional<std::vector<RegisteredWaypoint>> _waypointMap; ///< unset until the first frame
    bool _isDuplicate = false;

    static inline platform::Ref<TeleportManager> instance;
};

} // namespace Teleport

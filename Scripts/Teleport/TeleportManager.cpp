/*
 * Registers the waypoints on and below this entity under their names on the first frame, and
 * switches waypoint entities on and off through that list. OnCreate settles which manager owns the
 * static instance before InitializeWaypoints runs. The by-name switches share SwitchByName and its
 * lookup, Find. Calls made before registration change nothing.
 */
#include "Teleport/TeleportManager.h"

#include "Teleport/TeleportStartPoint.h"

#include "platform/engine/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/SceneEntity.h"

#include <fmt/format.h>

#include <algorithm>

namespace Teleport {

void TeleportManager::ResetStatics() { instance = nullptr; }

void TeleportManager::OnCreate()
{
    if (instance && instance != this) {
        _isDuplicate = true;
        platform::Destroy(Entity());
        return;
    }
    instance = this;
}

void TeleportManager::OnFirstFrame() { InitializeWaypoints(); }

void TeleportManager::InitializeWaypoints()
{
    // A duplicate created outside a frame (at the launch's first scene) still reaches its first frame
    // before its destruction at the end of that frame; it registers nothing.
    if (_isDuplicate) return;
    // Engaging the optional marks registration as done, so an empty list (no waypoints) stays
    // distinct from an unset one (before the first frame).
    _waypointMap.emplace();
    for (TeleportWaypoint* waypoint : Entity().GetComponentsInChildren<TeleportWaypoint>(false)) {
        const std::string& name = waypoint->Entity().Name();
        if (std::any_of(_waypointMap->begin(), _waypointMap->end(),
                        [&name](const RegisteredWaypoint& entry) { return entry.name == name; })) {
            platform::Log::Warning("[TeleportManager] Duplicate waypoint name found: " + name);
            // The first waypoint with a name keeps it. A later namesake stays out of the list, so
            // the switches do not reach it and the DisableAllWaypoints call below leaves it
            // active.
            continue;
        }
        _waypointMap->push_back(RegisteredWaypoint{name, waypoint});
    }
    platform::Log::Info(fmt::format("[TeleportManager] Initialized {0} waypoints", _waypointMap->size()));
    DisableAllWaypoints();
}

void TeleportManager::EnableAllWaypoints()
{
    if (!_waypointMap) return;
    for (const RegisteredWaypoint& entry : *_waypointMap)
        if (TeleportWaypoint* waypoint = entry.waypoint.Get()) waypoint->Entity().SetActive(true);
}

void TeleportManager::DisableAllWaypoints()
{
    if (!_waypointMap) return;
    for (const RegisteredWaypoint& entry : *_waypointMap) {
        TeleportWaypoint* waypoint = entry.waypoint.Get();
        if (waypoint && !dynamic_cast<TeleportStartPoint*>(waypoint)) waypoint->Entity().SetActive(false);
    }
}

void TeleportManager::EnableWaypoint(std::string_view waypointName) { SwitchByName(waypointName, true); }

void TeleportManager::DisableWaypoint(std::string_view waypointName) { SwitchByName(waypointName, false); }

TeleportWaypoint* TeleportManager::Find(std::string_view waypointName) const
{
    if (!_waypointMap) return nullptr;
    // Names are unique here, so the first match settles the search; if its waypoint has been
    // destroyed, the result is nullptr.
    for (const RegisteredWaypoint& entry : *_waypointMap)
        if (entry.name == waypointName) return entry.waypoint.Get();
    return nullptr;
}

void TeleportManager::SwitchByName(std::string_view waypointName, bool active)
{
    TeleportWaypoint* waypoint = Find(waypointName);
    // An unknown name, a destroyed waypoint and a call before the first frame all end in this
    // warning.
    if (!waypoint) {
        platform::Log::Warning("[TeleportManager] Waypoint not found: " + std::string(waypointName));
        return;
    }
    waypoint->Entity().SetActive(active);
}

} // namespace Teleport

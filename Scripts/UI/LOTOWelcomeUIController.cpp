/*
 * Swaps the welcome panel for the training and back: hiding runs mission start, waypoints and step
 * objects in one call, while showing only reactivates the entity.
 */
#include "UI/LOTOWelcomeUIController.h"

#include "Mission/MissionManager.h"
#include "Teleport/TeleportManager.h"

#include "platform/core/Log.h"
#include "platform/core/SceneEntity.h"

namespace Isolvane::UI {

void LOTOWelcomeUIController::HideWelcomePanel()
{
    Entity().SetActive(false);
    platform::Log::Info("LOTO Welcome Panel hidden");
    Mission::MissionManager::StartMission("LOTO_ELEC_01");
    // Without a registry the mission has already started, and the step objects are still enabled
    // below.
    if (Teleport::TeleportManager* registry = Teleport::TeleportManager::Instance().Get())
        registry->EnableAllWaypoints();
    else
        platform::Log::Info("[LOTOWelcomeUIController] TeleportManager not found. Cannot enable waypoints.");
    Mission::MissionManager::EnableAllMissionObjects();
}

void LOTOWelcomeUIController::ShowWelcomePanel()
{
    Entity().SetActive(true);
    platform::Log::Info("LOTO Welcome Panel shown");
}

void LOTOWelcomeUIController::OnFirstFrame() { SetEnabled(false); }

} // namespace Isolvane::UI

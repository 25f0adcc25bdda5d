/*
 * Filters contacts by tag and passes the first match to the mission hub as a step report, then
 * applies the configured visible effects. A flag set after the report ignores later contacts until
 * ResetTrigger clears it.
 */
#include "Mission/MissionStepTrigger.h"

#include "Mission/MissionManager.h"
#include "Mission/MissionUI.h"

#include "platform/engine/Engine.h"
#include "platform/core/Log.h"
#include "platform/physics/Collider.h"

#include <algorithm>

namespace Mission {

void MissionStepTrigger::OnTriggerContact(platform::Collider& other)
{
    if (_hasTriggered) return;
    if (!IsValidTrigger(other)) return;
    TriggerStepCompletion();
}

bool MissionStepTrigger::IsValidTrigger(const platform::Collider& other) const
{
    if (triggerTags.empty()) return true;
    const platform::SceneEntity& entity = other.Entity();
    // One matching tag is enough.
    return std::any_of(triggerTags.begin(), triggerTags.end(),
                       [&entity](const std::string& tag) { return entity.CompareTag(tag); });
}

void MissionStepTrigger::TriggerStepCompletion()
{
    // Returns before the flag is set, so a trigger lacking either code stays armed and warns again
    // on the next matching contact.
    if (missionCode.empty() || stepCode.empty()) {
        platform::Log::Warning("[MissionStepTrigger] Missing missionCode or stepCode on " + Entity().Name());
        return;
    }
    platform::Log::Info("[MissionStepTrigger] Triggering step '" + stepCode + "' for mission '" + missionCode + "'");
    MissionManager::SendStepCompleteByCode(missionCode, stepCode);
    _hasTriggered = true;
    if (hideObjectAfterTrigger) Entity().SetActive(false);
    // The report returns no result, so the message does not depend on the hub accepting the step.
    if (!showFlashMessage || flashMessageText.empty()) return;
    if (platform::Engine* engine = platform::Engine::Running())
        if (MissionUI* display = engine->FindFirst<MissionUI>()) display->ShowMessage(flashMessageText);
}

} // namespace Mission

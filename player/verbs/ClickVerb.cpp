/*
 * Reads the click verb into an action that looks up its entity and presses the Button on it, all
 * within one Begin call.
 */
#include "verbs/ClickVerb.h"

#include "ActionFields.h"
#include "ScenarioAction.h"

#include "platform/core/SceneEntity.h"
#include "platform/ui/Button.h"

namespace loto::player {

namespace {

class ClickAction final : public ScenarioAction {
public:
    explicit ClickAction(EntityPath entity) : _entity(std::move(entity)) {}

    bool Begin(platform::Engine& engine) override
    {
        platform::SceneEntity* entity = FindEntity(engine, _entity);
        // FindEntity has already written the error line. Returning true marks the action as
        // finished, so a failed click does not hold up the rest of the scenario.
        if (!entity) return true;
        platform::Button* button = entity->GetComponent<platform::Button>();
        if (!button) Fail("the entity '" + _entity.ToText() + "' has no Button");
        else if (!button->Press()) Fail("the button '" + _entity.ToText() + "' cannot be pressed now");
        return true;
    }

private:
    EntityPath _entity;
};

} // namespace

std::unique_ptr<ScenarioAction> ReadClick(ActionFields& fields)
{
    std::optional<EntityPath> entity = fields.Entity();
    if (!entity) return nullptr;
    return std::make_unique<ClickAction>(std::move(*entity));
}

} // namespace loto::player

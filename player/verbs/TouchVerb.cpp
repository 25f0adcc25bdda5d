/*
 * Builds the action that brings about a physics contact by placing one entity on another's world
 * position. Begin does the move and leaves one frame to run, in which the physics step can find
 * the overlap.
 */
#include "verbs/TouchVerb.h"

#include "ActionFields.h"
#include "ScenarioAction.h"

#include "platform/core/SceneEntity.h"
#include "platform/physics/Collider.h"

namespace loto::player {

namespace {

class TouchAction final : public ScenarioAction {
public:
    TouchAction(EntityPath collider, EntityPath target) : _collider(std::move(collider)), _target(std::move(target)) {}

    bool Begin(platform::Engine& engine) override
    {
        platform::SceneEntity* toucher = FindEntity(engine, _collider);
        if (!toucher) return true;
        // The collider must be on the named entity itself; one on a child does not satisfy this
        // test.
        if (!toucher->GetComponent<platform::Collider>()) {
            Fail("'" + _collider.ToText() + "' has no collider to touch with");
            return true;
        }
        const platform::SceneEntity* target = FindEntity(engine, _target);
        if (!target) return true;
        // Only the position changes; the toucher keeps its rotation.
        toucher->SetWorldPosition(target->WorldPosition());
        return false; // the contact comes in the next frame's physics step
    }

private:
    EntityPath _collider;
    EntityPath _target;
};

} // namespace

std::unique_ptr<ScenarioAction> ReadTouch(ActionFields& fields)
{
    const std::optional<std::string> colliderPath = fields.Text("collider");
    std::optional<EntityPath> target = fields.Entity();
    std::optional<EntityPath> collider;
    if (colliderPath) {
        collider = EntityPath::Parse(*colliderPath);
        if (!collider)
            fields.Error(*fields.Optional("collider"),
                         "expected an entity path \"Root/Child\" without empty names, found \"" + *colliderPath + "\"");
    }
    // Tested only after both fields have been read, so a bad collider path does not hide a mistake
    // in the target.
    if (!collider || !target) return nullptr;
    return std::make_unique<TouchAction>(std::move(*collider), std::move(*target));
}

} // namespace loto::player

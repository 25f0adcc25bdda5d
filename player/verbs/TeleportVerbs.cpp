/*
 * Builds two scenario actions: one turns a ray interactor towards an entity or a fixed point, the
 * other performs a named input action. The readers check the fields and pass plain values on;
 * entities, interactors and assets are looked up only in Begin, against the scenes loaded at that
 * moment. Aiming leaves one frame to run so that the ray is cast from the new direction, while
 * performing is over at once. A scenario that aims and then performs therefore has the new ray in
 * place first.
 */
#include "verbs/TeleportVerbs.h"

#include "ActionFields.h"
#include "ScenarioAction.h"

#include "Teleport/TeleportController.h"

#include "platform/content/AssetStore.h"
#include "platform/engine/Engine.h"
#include "platform/core/NearestName.h"
#include "platform/core/SceneEntity.h"
#include "platform/input/InputActionAsset.h"
#include "platform/xr/RigOrigin.h"
#include "platform/xr/XRRayInteractor.h"

#include <glm/gtc/quaternion.hpp>

#include <algorithm>
#include <cmath>
#include <optional>
#include <variant>

namespace loto::player {

namespace {

/// The content folder that holds the input-action assets.
constexpr std::string_view InputFolder = "Input";

// Holds either an entity path or a point as its target. An entity's position is read in Begin, so
// a target that moves afterwards is not followed.
class AimAction final : public ScenarioAction {
public:
    AimAction(std::optional<EntityPath> interactor, std::variant<EntityPath, glm::vec3> target)
        : _interactor(std::move(interactor)), _target(std::move(target))
    {
    }

    bool Begin(platform::Engine& engine) override
    {
        platform::XRRayInteractor* interactor = FindInteractor(engine);
        if (!interactor) return true;
        glm::vec3 point{0.0f};
        if (const auto* path = std::get_if<EntityPath>(&_target)) {
            const platform::SceneEntity* target = FindEntity(engine, *path);
            if (!target) return true;
            point = target->WorldPosition();
        } else {
            point = std::get<glm::vec3>(_target);
        }
        platform::SceneEntity& source = interactor->Entity();
        // Checked only for an interactor named in the scenario; the default one was itself taken
        // from a teleport controller. The failure does not end the action: the turn below still
        // takes place.
        if (_interactor && !IsReadByAController(engine, *interactor))
            Fail("the ray interactor on '" + _interactor->ToText() +
                 "' is read by no teleport controller, so aiming it highlights and teleports nothing");
        const glm::vec3 direction = point - source.WorldPosition();
        // Normalizing a vector of zero length would give NaN components and so an unusable
        // rotation.
        if (glm::length(direction) < 1e-6f) {
            Fail("the ray interactor on '" + source.Name() + "' stands at the point it is to aim at");
            return true;
        }
        const glm::vec3 forward = glm::normalize(direction);
        // The up vector must not be parallel to the view direction, or their cross product
        // vanishes. Within about 2.6 degrees of the vertical, z takes the place of y: for a point
        // straight below, forward is (0, -1, 0) and up becomes (0, 0, 1).
        const glm::vec3 up = std::abs(forward.y) > 0.999f ? glm::vec3(0.0f, 0.0f, 1.0f) : glm::vec3(0.0f, 1.0f, 0.0f);
        // The left-handed variant turns the entity's local +z axis onto forward, and it expects a
        // normalized direction.
        source.SetWorldRotation(glm::quatLookAtLH(forward, up));
        return false; // the ray is cast from the new direction in the next frame
    }

private:
    // A named interactor must sit on the named entity itself, as its children are not searched.
    // Without a name, the search goes from the first rig origin to a teleport controller beneath
    // it and on to the interactor that controller reads. Null tells Begin to end the action.
    platform::XRRayInteractor* FindInteractor(platform::Engine& engine) const
    {
        if (_interactor) {
            platform::SceneEntity* entity = FindEntity(engine, *_interactor);
            if (!entity) return nullptr;
            auto* interactor = entity->GetComponent<platform::XRRayInteractor>();
            if (!interactor) Fail("'" + _interactor->ToText() + "' has no ray interactor");
            return interactor;
        }
        platform::RigOrigin* rig = engine.FindFirst<platform::RigOrigin>();
        if (!rig) {
            Fail("no rig (an active entity with a rig origin) in the loaded scenes");
            return nullptr;
        }
        // The interactor that the rig's teleport controller reads: aiming any other one teleports nothing.
        const auto* controller = rig->Entity().GetComponentInChildren<TeleportController>(true);
        // A missing controller and a controller without an interactor both end as null and share
        // one message.
        platform::XRRayInteractor* interactor = controller ? controller->RayInteractor() : nullptr;
        if (!interactor)
            Fail("the rig '" + rig->Entity().Name() + "' has no teleport controller that reads a ray interactor; " +
                 "name one with \"interactor\"");
        return interactor;
    }

    // Compares addresses, so another interactor of the same kind or name does not count.
    static bool IsReadByAController(const platform::Engine& engine, const platform::XRRayInteractor& interactor)
    {
        const auto controllers = engine.FindAll<TeleportController>();
        return std::any_of(controllers.begin(), controllers.end(), [&interactor](const TeleportController* c) {
            return c->RayInteractor() == &interactor;
        });
    }

    std::optional<EntityPath> _interactor;
    std::variant<EntityPath, glm::vec3> _target;
};

// Runs the action in each asset that has it, and fails only if no asset does.
class PerformAction final : public ScenarioAction {
public:
    PerformAction(std::string map, std::string action) : _map(std::move(map)), _action(std::move(action)) {}

    bool Begin(platform::Engine& engine) override
    {
        const auto assets = engine.Assets().LoadAll<platform::InputActionAsset>(InputFolder);
        bool found = false;
        for (platform::InputActionAsset* asset : assets) {
            platform::InputActionMap* map = asset->FindActionMap(_map);
            platform::InputAction* action = map ? map->FindAction(_action) : nullptr;
            // An asset without the map or the action is passed over; the loop does not stop at the
            // first match either, since several assets may hold the same pair of names.
            if (!action) continue;
            found = true;
            action->Perform();
        }
        if (found) return true;
        // The nearest map name, and the nearest action name of the maps so named.
        platform::NearestName nearMap(_map);
        // Gets candidates only from maps whose name equals _map, so a misspelt map leaves it
        // without one.
        platform::NearestName nearAction(_action);
        for (platform::InputActionAsset* asset : assets)
            for (platform::InputActionMap& map : asset->Maps()) {
                nearMap.Consider(map.Name());
                if (map.Name() == _map)
                    for (platform::InputAction& action : map.Actions()) nearAction.Consider(action.Name());
            }
        // A near map name takes precedence; the action's suggestion is used only when there is
        // none.
        const std::string suggestion =
            nearMap.Best().empty() ? nearAction.Suggestion() : "; did you mean the map '" + nearMap.Best() + "'?";
        Fail("no input-action asset under '" + std::string(InputFolder) + "' has the action '" + _action +
             "' in a map '" + _map + "'" + suggestion);
        return true;
    }

private:
    std::string _map;
    std::string _action;
};

} // namespace

std::unique_ptr<ScenarioAction> ReadAim(ActionFields& fields)
{
    std::optional<EntityPath> interactor;
    if (const std::optional<std::string> path = fields.OptionalText("interactor")) {
        interactor = EntityPath::Parse(*path);
        // A malformed path is reported and reading goes on, so a mistake in the target fields is
        // reported in the same pass.
        if (!interactor)
            fields.Error(*fields.Optional("interactor"),
                         "expected an entity path \"Root/Child\" without empty names, found \"" + *path + "\"");
    }
    const bool hasEntity = fields.Optional("entity") != nullptr;
    const bool hasPoint = fields.Optional("point") != nullptr;
    // Equal flags mean that both targets were given or neither was; exactly one is required.
    if (hasEntity == hasPoint) {
        fields.Error(fields.Action(), "expected either \"entity\" or \"point\"");
        return nullptr;
    }
    if (hasEntity) {
        std::optional<EntityPath> target = fields.Entity();
        if (!target) return nullptr;
        return std::make_unique<AimAction>(std::move(interactor), std::move(*target));
    }
    const std::optional<glm::vec3> point = fields.OptionalVector("point");
    if (!point) return nullptr;
    return std::make_unique<AimAction>(std::move(interactor), *point);
}

std::unique_ptr<ScenarioAction> ReadPerform(ActionFields& fields)
{
    const std::optional<std::string> map = fields.Text("map");
    const std::optional<std::string> action = fields.Text("action");
    // Both fields are read before this test, so one missing name does not keep the other from
    // being read.
    if (!map || !action) return nullptr;
    return std::make_unique<PerformAction>(*map, *action);
}

} // namespace loto::player

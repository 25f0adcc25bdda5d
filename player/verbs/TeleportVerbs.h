#pragma once

#include <memory>

namespace loto::player {

class ActionFields;
class ScenarioAction;

/// {"do": "aim", "entity": "Path"} or {"do": "aim", "point": [x, y, z]}, optionally with "interactor": "Path":
/// turns a ray interactor (the first one under the rig, or the one on the named entity) so that its ray
/// points at the entity's world position or the point, and runs one frame so the aim takes effect.
std::unique_ptr<ScenarioAction> ReadAim(ActionFields& fields);
/// {"do": "perform", "map": "XRActions Tolvex", "action": "Teleport"}: performs that action of every
/// input-action asset under the content folder "Input" (only an enabled action reaches its listeners).
std::unique_ptr<ScenarioAction> ReadPerform(ActionFields& fields);

} // namespace loto::player

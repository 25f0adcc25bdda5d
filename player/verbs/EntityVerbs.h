#pragma once

#include <memory>

namespace loto::player {

class ActionFields;
class ScenarioAction;

/// {"do": "invoke", "entity": "Path", "event": "onClick"}: raises that event (one without arguments) on the
/// entity's first component that has it; {"do": "invoke", "entity": "Path", "method": "Name", "argument": v}:
/// calls that registered method on the entity's first component that has it.
std::unique_ptr<ScenarioAction> ReadInvoke(ActionFields& fields);
/// {"do": "move", "entity": "Path", "position": [x, y, z], "rotation": [x, y, z]}: sets the entity's world
/// position and rotation (either may be left out).
std::unique_ptr<ScenarioAction> ReadMove(ActionFields& fields);

} // namespace loto::player

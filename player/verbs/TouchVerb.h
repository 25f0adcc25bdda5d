#pragma once

#include <memory>

namespace loto::player {

class ActionFields;
class ScenarioAction;

/// {"do": "touch", "collider": "XR Origin/Right Controller", "entity": "Path"}: moves the collider's entity (a
/// hand or controller of the rig) onto the entity's world position and runs one frame, so the trigger
/// contact happens in that frame's physics step.
std::unique_ptr<ScenarioAction> ReadTouch(ActionFields& fields);

} // namespace loto::player

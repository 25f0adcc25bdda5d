#pragma once

#include <memory>

namespace loto::player {

class ActionFields;
class ScenarioAction;

/// {"do": "click", "entity": "Path/To/Button"}: the trainee presses the entity's button, which raises its
/// onClick; a button that cannot be pressed (switched off, on an inactive entity, not interactable or
/// under a non-interactable canvas group) gives an error line and raises nothing.
std::unique_ptr<ScenarioAction> ReadClick(ActionFields& fields);

} // namespace loto::player

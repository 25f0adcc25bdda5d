/*
 * Searches a map's actions in order by exact name and appends new actions without checking for
 * duplicate names.
 */
#include "platform/input/InputActionMap.h"

namespace platform {

InputAction* InputActionMap::FindAction(std::string_view actionName)
{
    for (InputAction& action : actions)
        if (action.Name() == actionName) return &action;
    return nullptr;
}

InputAction& InputActionMap::AddAction(std::string actionName) { return actions.emplace_back(std::move(actionName)); }

} // namespace platform

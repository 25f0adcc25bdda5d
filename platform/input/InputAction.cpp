/*
 * Stores an action's listeners with their ids and calls them in order when the enabled action is
 * performed.
 */
#include "platform/input/InputAction.h"

namespace platform {

InputAction::ListenerId InputAction::AddPerformedListener(Listener listener)
{
    // Ids count up from 1 and are not reused after a removal.
    _listeners.emplace_back(++_nextId, std::move(listener));
    return _nextId;
}

void InputAction::RemovePerformedListener(ListenerId id)
{
    std::erase_if(_listeners, [id](const auto& entry) { return entry.first == id; });
}

bool InputAction::Perform()
{
    if (!_enabled) return false;
    // Iterates over a copy, so listeners may add or remove entries during the calls; one removed
    // midway is still called this time.
    const auto listeners = _listeners;
    for (const auto& [id, listener] : listeners) listener(*this);
    return true;
}

} // namespace platform

/*
 * Keeps callbacks in subscription order under increasing handles, and calls them only while
 * enabled.
 */
#include "platform/input/InputAction.h"

namespace platform {

InputAction::Handle InputAction::SubscribePerformed(Callback callback)
{
    _subscribers.emplace_back(++_nextId, std::move(callback));
    return _nextId;
}

void InputAction::UnsubscribePerformed(Handle handle)
{
    std::erase_if(_subscribers, [handle](const auto& entry) { return entry.first == handle; });
}

bool InputAction::Perform()
{
    if (!_enabled) return false;
    // Loops over a copy, since a callback that subscribes or unsubscribes would invalidate
    // iterators into _subscribers.
    const auto subscribers = _subscribers;
    for (const auto& [handle, callback] : subscribers) callback(*this);
    return true;
}

} // namespace platform

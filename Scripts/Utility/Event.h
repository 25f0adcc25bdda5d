#pragma once

#include <algorithm>
#include <cstdint>
#include <functional>
#include <vector>

/// An event of plain callbacks, raised synchronously in subscription order.
///
/// A callback may subscribe and unsubscribe while it runs: one removed during a raise is not called
/// by that raise, one added is first called by the next raise.
template <typename... Args>
class Event {
public:
    using Callback = std::function<void(Args...)>;
    /// Names one subscription; never 0.
    using Handle = std::uint64_t;

    /// Adds a callback; `owner` tags it for UnsubscribeOwner (nullptr: no owner).
    Handle Subscribe(Callback callback, const void* owner = nullptr)
    {
        _subscribers.push_back({++_lastHandle, owner, std::move(callback)});
        return _lastHandle;
    }
    /// Removes one subscription; an unknown handle is ignored.
    void Unsubscribe(Handle handle)
    {
        std::erase_if(_subscribers, [handle](const Subscriber& entry) { return entry.handle == handle; });
    }
    /// Removes every subscription tagged with `owner`.
    void UnsubscribeOwner(const void* owner)
    {
        std::erase_if(_subscribers, [owner](const Subscriber& entry) { return entry.owner == owner; });
    }
    /// Removes every subscription.
    void Clear() { _subscribers.clear(); }
    [[nodiscard]] std::size_t SubscriberCount() const { return _subscribers.size(); }

    /// Calls the subscribers in subscription order, inside this call.
    void Raise(Args... args) const
    {
        std::vector<Handle> order;
        order.reserve(_subscribers.size());
        for (const Subscriber& entry : _subscribers) order.push_back(entry.handle);
        for (Handle handle : order) {
            auto it = std::find_if(_subscribers.begin(), _subscribers.end(),
                                   [handle](const Subscriber& entry) { return entry.handle == handle; });
            if (it == _subscribers.end()) continue;
            const Callback callback = it->callback; // the callback may unsubscribe itself
            callback(args...);
        }
    }

private:
    struct Subscriber {
        Handle handle;
        const void* owner;
        Callback callback;
    };
    std::vector<Subscriber> _subscribers;
    Handle _lastHandle = 0;
};

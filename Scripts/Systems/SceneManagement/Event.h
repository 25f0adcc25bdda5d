#pragma once

#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

namespace Systems::SceneManagement {

/// A plain event of the scene flow: handlers raised synchronously, in subscription order.
///
/// A handler added or removed while the event is raised takes effect from the next raise.
template <typename... Args>
class Event {
public:
    using Handler = std::function<void(Args...)>;
    /// Names one subscription; never 0.
    using Subscription = std::uint64_t;

    /// Adds a handler behind those already there.
    Subscription Subscribe(Handler handler)
    {
        _handlers.emplace_back(++_lastSubscription, std::move(handler));
        return _lastSubscription;
    }
    /// Removes one subscription; an unknown one is ignored.
    void Unsubscribe(Subscription subscription)
    {
        std::erase_if(_handlers, [subscription](const auto& entry) { return entry.first == subscription; });
    }
    /// The number of handlers, empty ones included.
    [[nodiscard]] std::size_t HandlerCount() const { return _handlers.size(); }

    /// Calls every handler in subscription order, inside this call.
    void Raise(Args... args) const
    {
        const auto handlers = _handlers;
        for (const auto& [subscription, handler] : handlers) handler(args...);
    }

private:
    std::vector<std::pair<Subscription, Handler>> _handlers;
    Subscription _lastSubscription = 0;
};

} // namespace Systems::SceneManagement

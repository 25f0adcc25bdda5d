#pragma once

#include "platform/content/FieldCodec.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace platform {

/// A named action of an action map: while enabled, each performance is delivered to its performed subscribers.
class InputAction {
public:
    /// A performed subscriber; it receives the action performed.
    using Callback = std::function<void(const InputAction&)>;
    /// Names a performed subscriber for UnsubscribePerformed.
    using Handle = std::uint64_t;

    InputAction() = default;
    /// A disabled action without subscribers.
    explicit InputAction(std::string name) : name(std::move(name)) {}

    /// The action's name within its map.
    [[nodiscard]] const std::string& Name() const { return name; }
    /// True between Enable and Disable; a new action is disabled.
    [[nodiscard]] bool IsEnabled() const { return _enabled; }
    /// Lets performances reach the subscribers.
    void Enable() { _enabled = true; }
    /// Keeps performances from the subscribers.
    void Disable() { _enabled = false; }

    /// Adds a performed subscriber after the others; the handle removes it.
    Handle SubscribePerformed(Callback callback);
    /// Removes a subscriber; an unknown handle is ignored.
    void UnsubscribePerformed(Handle handle);
    /// Number of performed subscribers.
    [[nodiscard]] std::size_t PerformedSubscriberCount() const { return _subscribers.size(); }

    /// Performs the action: when enabled, calls every performed subscriber in the order added (a change to
    /// the subscribers made by one of them takes effect from the next performance). Returns whether it was enabled.
    bool Perform();

    /// Authored fields: the name.
    static void Reflect(TypeBuilder<InputAction>& type) { type.Field("name", &InputAction::name); }

private:
    std::string name;
    bool _enabled = false;
    std::vector<std::pair<Handle, Callback>> _subscribers;
    Handle _nextId = 0;
};

} // namespace platform

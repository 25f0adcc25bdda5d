#pragma once

#include "platform/core/FieldCodec.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace platform {

/// A named action of an action map: while enabled, each performance is delivered to its performed listeners.
class InputAction {
public:
    /// A performed listener; it receives the action performed.
    using Listener = std::function<void(const InputAction&)>;
    /// Names a performed listener for removal.
    using ListenerId = std::uint64_t;

    InputAction() = default;
    /// A disabled action without listeners.
    explicit InputAction(std::string name) : name(std::move(name)) {}

    /// The action's name within its map.
    [[nodiscard]] const std::string& Name() const { return name; }
    /// True between Enable and Disable; a new action is disabled.
    [[nodiscard]] bool IsEnabled() const { return _enabled; }
    /// Lets performances reach the listeners.
    void Enable() { _enabled = true; }
    /// Keeps performances from the listeners.
    void Disable() { _enabled = false; }

    /// Adds a performed listener after the others; the id removes it.
    ListenerId AddPerformedListener(Listener listener);
    /// Removes a listener; an unknown id is ignored.
    void RemovePerformedListener(ListenerId id);
    /// Number of performed listeners.
    [[nodiscard]] std::size_t PerformedListenerCount() const { return _listeners.size(); }

    /// Performs the action: when enabled, calls every performed listener in the order added (a change to
    /// the listeners made by one of them takes effect from the next performance). Returns whether it was enabled.
    bool Perform();

    /// Authored fields: the name.
    static void Reflect(TypeBuilder<InputAction>& type) { type.Field("name", &InputAction::name); }

private:
    std::string name;
    bool _enabled = false;
    std::vector<std::pair<ListenerId, Listener>> _listeners;
    ListenerId _nextId = 0;
};

} // namespace platform

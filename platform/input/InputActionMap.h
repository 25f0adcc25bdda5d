#pragma once

#include "platform/content/FieldCodec.h"
#include "platform/input/InputAction.h"

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace platform {

/// A named group of actions of an input-action asset.
class InputActionMap {
public:
    InputActionMap() = default;
    /// An empty map.
    explicit InputActionMap(std::string name) : name(std::move(name)) {}

    /// The map's name within its asset.
    [[nodiscard]] const std::string& Name() const { return name; }
    /// The first action with exactly that name, or nullptr.
    [[nodiscard]] InputAction* FindAction(std::string_view actionName);
    /// Appends an action (for assets built in code); earlier pointers into this map no longer hold.
    InputAction& AddAction(std::string actionName);
    /// The actions in authored order.
    [[nodiscard]] std::vector<InputAction>& Actions() { return actions; }

    /// Authored fields: the name and the actions.
    static void Reflect(TypeBuilder<InputActionMap>& type)
    {
        type.Field("name", &InputActionMap::name).Field("actions", &InputActionMap::actions);
    }

private:
    std::string name;
    std::vector<InputAction> actions;
};

} // namespace platform

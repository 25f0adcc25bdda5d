#pragma once

#include "platform/core/AuthoredAsset.h"
#include "platform/content/FieldCodec.h"
#include "platform/input/InputActionMap.h"

#include <string>
#include <string_view>
#include <vector>

namespace platform {

/// An asset of input actions grouped in named action maps.
///
/// Content form: {"kind": "asset", "type": "InputActionAsset", "fields": {"maps": [{"name": "XRActions Tolvex",
/// "actions": [{"name": "Teleport"}]}]}}. Which device input performs an action is not modelled: the player
/// and tests perform actions by name.
class InputActionAsset : public AuthoredAsset {
public:
    /// The first action map with exactly that name, or nullptr.
    [[nodiscard]] InputActionMap* FindActionMap(std::string_view mapName);
    /// Appends an action map (for assets built in code); earlier pointers into this asset no longer hold.
    InputActionMap& AddMap(std::string mapName);
    /// The action maps in authored order.
    [[nodiscard]] std::vector<InputActionMap>& Maps() { return maps; }

    /// Authored fields: the action maps.
    template <typename T>
    static void Reflect(TypeBuilder<T>& type)
    {
        type.Field("maps", &InputActionAsset::maps);
    }

private:
    std::vector<InputActionMap> maps;
};

} // namespace platform

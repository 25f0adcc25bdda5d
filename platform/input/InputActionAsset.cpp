/*
 * Finds action maps by a linear, case-sensitive name search and appends new ones without checking
 * for duplicate names.
 */
#include "platform/input/InputActionAsset.h"

namespace platform {

InputActionMap* InputActionAsset::FindActionMap(std::string_view mapName)
{
    for (InputActionMap& map : maps)
        if (map.Name() == mapName) return &map;
    return nullptr;
}

InputActionMap& InputActionAsset::AddMap(std::string mapName) { return maps.emplace_back(std::move(mapName)); }

} // namespace platform

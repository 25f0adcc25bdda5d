/*
 * Looks up a scene of a group by its role, searching front to back, so of two ActiveScene entries
 * the earlier one supplies the name.
 */
#include "Systems/SceneManagement/SceneGroup.h"

#include <algorithm>

namespace Systems::SceneManagement {

std::optional<std::string> SceneGroup::FindSceneNameByType(Systems::SceneManagement::SceneType sceneType) const
{
    auto entry = std::find_if(Scenes.begin(), Scenes.end(),
                              [sceneType](const SceneData& data) { return data.SceneType == sceneType; });
    if (entry == Scenes.end()) return std::nullopt;
    return entry->Name();
}

} // namespace Systems::SceneManagement

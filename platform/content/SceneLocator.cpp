/*
 * Answers how a scene path can be loaded and converts locators to and from JSON. State compares
 * the path with the lists of the running engine's settings and caches nothing, so its answer can
 * change between calls. The codec checks the form of a path, not whether a scene exists there.
 */
#include "platform/content/SceneLocator.h"

#include "platform/content/AssetStore.h"
#include "platform/content/BuildSettings.h"
#include "platform/content/ContentPath.h"
#include "platform/core/EngineCore.h"

#include <algorithm>

namespace platform {

std::string SceneLocator::Name() const { return std::string(ContentPath::Name(_path)); }

SceneLocatorState SceneLocator::State() const
{
    AssetStore* assets = RunningFacility<AssetStore>();
    if (!assets || _path.empty()) return SceneLocatorState::NotLoadable;
    const BuildSettings& build = assets->Build();
    auto lists = [this](const std::vector<std::string>& paths) {
        return std::find(paths.begin(), paths.end(), _path) != paths.end();
    };
    // The order decides for a path in both lists: it gives InBuildList.
    if (lists(build.scenes)) return SceneLocatorState::InBuildList;
    if (lists(build.keyedDelivery)) return SceneLocatorState::DeliveredByKey;
    return SceneLocatorState::NotLoadable;
}

void FieldCodec<SceneLocator>::Read(const JsonNode& node, ReadContext& context, SceneLocator& out)
{
    if (node.IsNull()) {
        out = SceneLocator();
        return;
    }
    // On this error and the next, out keeps its earlier value; only null resets it.
    if (!node.IsString()) return context.Error(node, "expected a scene path as text or null" + detail::Found(node));
    const std::string& path = node.AsString();
    if (auto problem = ContentPath::Problem(path))
        return context.Error(node, "scene path '" + path + "' is refused: " + *problem);
    out = SceneLocator(path);
}

JsonNode FieldCodec<SceneLocator>::Write(const SceneLocator& value, WriteContext&)
{
    // An empty path is written as null, which Read turns back into an empty locator.
    return value.Path().empty() ? JsonNode() : JsonNode(value.Path());
}

} // namespace platform

/*
 * Splits a text path into names and searches the engine's scenes for the first entity that matches
 * them. Find chooses the scenes and their order, and Walk matches one name per level below the
 * roots.
 */
#include "EntityPath.h"

#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneEntity.h"

namespace loto::player {

namespace {

// Needs at least one name, which Parse ensures. A matching candidate whose children lead nowhere
// does not end the search: for "A/B" with two siblings named A, the second is tried when the first
// has no B.
platform::SceneEntity* Walk(std::span<const std::unique_ptr<platform::SceneEntity>> candidates,
                            std::span<const std::string> names)
{
    for (const auto& candidate : candidates) {
        if (candidate->Name() != names.front()) continue;
        if (names.size() == 1) return candidate.get();
        if (platform::SceneEntity* found = Walk(candidate->Children(), names.subspan(1))) return found;
    }
    return nullptr;
}

} // namespace

std::optional<EntityPath> EntityPath::Parse(std::string_view path, std::string scene)
{
    EntityPath parsed;
    parsed._scene = std::move(scene);
    std::size_t start = 0;
    while (true) {
        const std::size_t slash = path.find('/', start);
        const std::string_view name = path.substr(start, slash == std::string_view::npos ? slash : slash - start);
        // Also refuses an empty path and a trailing slash: after "Root/" the start is 5, the
        // text's length, and the rest is empty.
        if (name.empty()) return std::nullopt;
        parsed._names.emplace_back(name);
        if (slash == std::string_view::npos) return parsed;
        start = slash + 1;
    }
}

platform::SceneEntity* EntityPath::Find(platform::Engine& engine) const
{
    auto search = [this](const platform::Scene& scene) -> platform::SceneEntity* {
        if (!_scene.empty() && scene.Name() != _scene) return nullptr;
        return Walk(scene.Roots(), _names);
    };
    for (std::size_t i = 0; i < engine.SceneCount(); ++i) {
        const platform::Scene& scene = engine.SceneAt(i);
        if (!scene.IsLoaded()) continue;
        if (platform::SceneEntity* found = search(scene)) return found;
    }
    // The scene name filters the persistent scene too, so it is searched only when no scene or its
    // own name is given.
    return search(engine.PersistentScene());
}

std::string EntityPath::ToText() const
{
    std::string text = _scene.empty() ? "" : _scene + ": ";
    for (std::size_t i = 0; i < _names.size(); ++i) text += (i == 0 ? "" : "/") + _names[i];
    return text;
}

} // namespace loto::player

#include "platform/core/EntityPath.h"

#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneEntity.h"

namespace platform {

namespace {

SceneEntity* Walk(std::span<const std::unique_ptr<SceneEntity>> candidates, std::span<const std::string> names)
{
    for (const auto& candidate : candidates) {
        if (candidate->Name() != names.front()) continue;
        if (names.size() == 1) return candidate.get();
        if (SceneEntity* found = Walk(candidate->Children(), names.subspan(1))) return found;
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
        if (name.empty()) return std::nullopt;
        parsed._names.emplace_back(name);
        if (slash == std::string_view::npos) return parsed;
        start = slash + 1;
    }
}

SceneEntity* EntityPath::Find(Engine& engine) const
{
    for (std::size_t i = 0; i < engine.SceneCount(); ++i) {
        const Scene& scene = engine.SceneAt(i);
        if (!scene.IsLoaded()) continue;
        if (SceneEntity* found = Find(scene)) return found;
    }
    return Find(engine.PersistentScene());
}

SceneEntity* EntityPath::Find(const Scene& scene) const
{
    if (!_scene.empty() && scene.Name() != _scene) return nullptr;
    return Walk(scene.Roots(), _names);
}

std::string EntityPath::ToText() const
{
    std::string text = _scene.empty() ? "" : _scene + ": ";
    for (std::size_t i = 0; i < _names.size(); ++i) text += (i == 0 ? "" : "/") + _names[i];
    return text;
}

} // namespace platform

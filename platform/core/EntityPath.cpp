/*
 * Splits a slash-separated path into names and resolves them against the scene trees. Both Find
 * overloads hand a scene's roots to one recursive walk, while Nearest goes through the engine's
 * scenes level by level to build a corrected path. An empty scene name in a path matches every
 * scene.
 */
#include "platform/core/EntityPath.h"

#include "platform/core/EngineCore.h"
#include "platform/core/Scene.h"
#include "platform/core/NearestName.h"
#include "platform/core/SceneEntity.h"

#include <algorithm>

namespace platform {

namespace {

// Searches depth first and backtracks: with two roots named A, of which only the second holds B,
// "A/B" fails under the first and is found under the second. `names` must not be empty, because
// front() is read before the size is tested.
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
        // Rejects "", "/A", "A//B" and "A/", so a parsed path holds at least one name, as Walk
        // requires.
        if (name.empty()) return std::nullopt;
        parsed._names.emplace_back(name);
        if (slash == std::string_view::npos) return parsed;
        start = slash + 1;
    }
}

std::vector<const Scene*> EntityPath::SearchedScenes(EngineCore& engine) const
{
    std::vector<const Scene*> scenes;
    auto add = [this, &scenes](const Scene& scene) {
        if (_scene.empty() || scene.Name() == _scene) scenes.push_back(&scene);
    };
    for (std::size_t i = 0; i < engine.SceneCount(); ++i)
        if (engine.SceneAt(i).IsLoaded()) add(engine.SceneAt(i));
    // Added last and without the IsLoaded test, so an equal path in a loaded scene wins.
    add(engine.PersistentScene());
    return scenes;
}

SceneEntity* EntityPath::Find(EngineCore& engine) const
{
    for (const Scene* scene : SearchedScenes(engine))
        if (SceneEntity* found = Walk(scene->Roots(), _names)) return found;
    return nullptr;
}

SceneEntity* EntityPath::Find(const Scene& scene) const
{
    if (!_scene.empty() && scene.Name() != _scene) return nullptr;
    return Walk(scene.Roots(), _names);
}

std::optional<EntityPath> EntityPath::Nearest(EngineCore& engine) const
{
    std::vector<const SceneEntity*> candidates;
    for (const Scene* scene : SearchedScenes(engine))
        for (const auto& root : scene->Roots()) candidates.push_back(root.get());

    EntityPath nearest;
    nearest._scene = _scene;
    for (const std::string& name : _names) {
        // The name itself when an entity of this level carries it, else the nearest name of the level.
        NearestName near(name);
        // Tracked here because Consider skips a candidate equal to the name, so Best() can't
        // report an exact match.
        bool exact = false;
        for (const SceneEntity* candidate : candidates) {
            exact = exact || candidate->Name() == name;
            near.Consider(candidate->Name());
        }
        const std::string& chosen = exact ? name : near.Best();
        if (chosen.empty()) return std::nullopt;
        nearest._names.push_back(chosen);
        std::vector<const SceneEntity*> next;
        for (const SceneEntity* candidate : candidates)
            if (candidate->Name() == chosen)
                for (const auto& child : candidate->Children()) next.push_back(child.get());
        // The children of every entity with the chosen name go on to the next level, but the
        // choice of name is not revisited if a later level fails.
        candidates = std::move(next);
    }
    // Equal names mean that each level matched exactly, so there is nothing to correct.
    if (nearest._names == _names) return std::nullopt;
    return nearest;
}

EntityPath EntityPath::Of(const SceneEntity& entity)
{
    EntityPath path;
    for (const SceneEntity* at = &entity; at; at = at->Parent()) path._names.push_back(at->Name());
    std::reverse(path._names.begin(), path._names.end());
    return path;
}

std::string EntityPath::ToText() const
{
    std::string text = _scene.empty() ? "" : _scene + ": ";
    for (std::size_t i = 0; i < _names.size(); ++i) text += (i == 0 ? "" : "/") + _names[i];
    return text;
}

} // namespace platform

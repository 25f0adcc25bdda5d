#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

class EngineCore;
class Scene;
class SceneEntity;

/// An entity named by its path of names from a root, "Root/Child/Grandchild", optionally in one scene.
class EntityPath {
public:
    /// The path of a text, or nullopt when a name is empty.
    [[nodiscard]] static std::optional<EntityPath> Parse(std::string_view path, std::string scene = {});
    /// The path of names from an entity's root down to the entity, naming no scene.
    [[nodiscard]] static EntityPath Of(const SceneEntity& entity);

    /// The first entity along the path: the loaded scenes in list order, then the persistent scene, roots
    /// and children in order (a name shared by siblings is tried for each of them); inactive entities
    /// count. With a scene name, only that scene is searched. nullptr when none matches.
    [[nodiscard]] SceneEntity* Find(EngineCore& engine) const;
    /// The first entity along the path in one scene, loaded or not (the authoring tool's scenes run no
    /// moments and are never loaded); nullptr when none matches or the path names another scene.
    [[nodiscard]] SceneEntity* Find(const Scene& scene) const;
    /// The path of an entity that this one most likely meant, when every name that matches no entity at its
    /// level is near one that does ("Mission Objects/PRESS_01/StopButon" for ".../StopButton"); nullopt when
    /// there is none or the path itself names an entity.
    [[nodiscard]] std::optional<EntityPath> Nearest(EngineCore& engine) const;
    /// The path as written, with its scene when one is named ("Training: Root/Child").
    [[nodiscard]] std::string ToText() const;

private:
    /// The scenes a search through the engine walks, in the order of Find(EngineCore&).
    [[nodiscard]] std::vector<const Scene*> SearchedScenes(EngineCore& engine) const;

    std::vector<std::string> _names;
    std::string _scene;
};

} // namespace platform

#pragma once

#include "platform/core/SceneEntity.h"

#include <memory>
#include <span>
#include <string>
#include <vector>

namespace platform {

/// A loaded (or loading) scene: a name, the content path it came from, and its root entities.
class Scene {
public:
    Scene(std::string name, std::string path);
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;
    ~Scene();

    [[nodiscard]] const std::string& Name() const { return _name; }
    /// The content path the scene was loaded from ("" for scenes made in code).
    [[nodiscard]] const std::string& Path() const { return _path; }
    /// True once its entities exist and their creation has run; false while its load is pending.
    [[nodiscard]] bool IsLoaded() const { return _loaded; }
    [[nodiscard]] std::span<const std::unique_ptr<SceneEntity>> Roots() const { return _roots; }

    /// Adds a root entity; when the scene is loaded its components are created and enabled inside this call.
    SceneEntity& AddRoot(std::unique_ptr<SceneEntity> entity);
    /// Adds root entities in order; when the scene is loaded, their components are created and enabled inside
    /// this call once all of them are in, in hierarchy order, as a scene load does.
    void AddRoots(std::vector<std::unique_ptr<SceneEntity>> entities);

private:
    friend class EngineCore;
    friend class SceneEntity;

    std::string _name;
    std::string _path;
    bool _loaded = false;
    std::vector<std::unique_ptr<SceneEntity>> _roots;
};

} // namespace platform

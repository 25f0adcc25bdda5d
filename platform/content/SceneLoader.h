#pragma once

#include <memory>
#include <optional>
#include <string_view>
#include <vector>

namespace platform {

class AssetStore;
class EngineCore;
class Scene;
class SceneEntity;

/// Loads scene files into the engine's scenes.
///
/// A scene is built in two steps: its entities are read detached (not live, no moment runs) and their
/// references resolved; only then do the roots join the scene, which cannot fail halfway. Bad content
/// gives its error lines and is left out; the rest loads.
class SceneLoader {
public:
    /// The root entities of the scene file at `path`, detached with their references resolved; nullopt
    /// (after one error line) when the file is missing or cannot be read, does not parse or is not a scene.
    [[nodiscard]] static std::optional<std::vector<std::unique_ptr<SceneEntity>>> Read(AssetStore& store,
                                                                                       std::string_view path);
    /// Reads the scene file at `path` and adds its roots to `scene` in file order. When the scene is loaded,
    /// their creation and enabling run inside this call once all of them are in; else when the engine
    /// finishes loading it. False when the file is left out.
    static bool Populate(AssetStore& store, std::string_view path, Scene& scene);
    /// Loads the scene file at `path` through the engine's store as a new loaded scene, named after the
    /// path's last segment; nullptr when the file is left out (no scene is added then).
    static Scene* Load(EngineCore& engine, std::string_view path);
};

} // namespace platform

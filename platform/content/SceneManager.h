#pragma once

#include "platform/content/KeyedDelivery.h"
#include "platform/core/AsyncOperation.h"

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

class AssetStore;
class EngineCore;
class Scene;

/// The engine's scene operations: additive loads from the build's scene list, unloads by name, the freeing
/// of unreferenced assets, and keyed delivery. Each returns an AsyncOperation that the engine carries out
/// in the engine-operations phase of its frame steps (after the task phase, before deferred destruction).
///
/// A load lists its scene at once (in the engine's scene list, not loaded); each engine-operations phase
/// advances every pending load by one frame, and when its frames are used up its content is read, added
/// and created, in that phase. In one phase, the unloads asked for before it come first (in request order),
/// then the loads whose frames are up (higher priority first, then in request order; loads from the build
/// list have priority 0), then the freeing of assets. The scene list queries, the active scene and the
/// loaded flag are the engine's (Engine::SceneCount, SceneAt, FindScene, SetActiveScene, Scene::IsLoaded);
/// a lookup that finds no scene gives nullptr, the invalid scene.
class SceneManager {
public:
    /// Frames a load takes when no cost of its own is set for its path, at first.
    static constexpr int DefaultLoadingFrames = 3;

    explicit SceneManager(EngineCore& engine) : _engine(engine), _delivery(*this) {}
    SceneManager(const SceneManager&) = delete;
    SceneManager& operator=(const SceneManager&) = delete;

    /// Sets the frames every load takes when no cost of its own is set for its path (at least 1).
    void SetLoadingFrames(int frames);
    /// Sets the frames the loads of the scene at `path` take (at least 1), by path or key.
    void SetLoadingFrames(std::string path, int frames);
    /// The frames a load of the scene at `path` takes.
    [[nodiscard]] int LoadingFrames(std::string_view path) const;

    /// Starts an additive load of a scene of the build's scene list by content path; the scene, named after
    /// the path's last segment, is listed at once and loaded when the operation is done. A path that is not
    /// in the build's list gives one error line and no operation.
    std::optional<AsyncOperation> LoadSceneAsync(std::string_view path);
    /// Starts the unload of the first loaded scene of that name whose unload is not under way yet; it is
    /// destroyed in the next engine-operations phase. No operation when there is no such scene.
    std::optional<AsyncOperation> UnloadSceneAsync(std::string_view name);
    /// Frees the assets that no object of the listed scenes or the persistent scene holds (see
    /// AssetStore::FreeUnreferenced), done in the next engine-operations phase after its unloads and loads.
    AsyncOperation UnloadUnusedAssets();

    /// Scenes delivered by key.
    [[nodiscard]] KeyedDelivery& Delivery() { return _delivery; }

    /// Engine side: the engine-operations phase of a frame step.
    void Advance();
    /// Engine side: a scene leaves the scene list; its pending load is dropped (it never completes), its
    /// pending unload completes and its keyed handles are released.
    void Forget(const Scene& scene);

private:
    friend class KeyedDelivery;

    struct Load {
        Scene* scene; // nullptr once the scene has left the list
        std::string path;
        int framesLeft;
        int frames;
        int priority;
        AsyncOperation operation;
    };
    struct Unload {
        Scene* scene; // nullptr once the scene has left the list
        AsyncOperation operation;
    };

    /// Lists the scene of `path` and queues its load; for loads from the build list and by key.
    Load StartLoad(std::string_view path, int priority);
    void CompleteLoad(const Load& load);
    /// The store the running engine provides; set before the first frame.
    [[nodiscard]] AssetStore& Assets() const;

    EngineCore& _engine;
    KeyedDelivery _delivery;
    int _loadingFrames = DefaultLoadingFrames;
    std::map<std::string, int, std::less<>> _loadingFramesByPath;
    std::vector<Load> _loads;      // in request order
    std::vector<Load> _completing; // the loads completing in this phase, in completion order
    std::vector<Unload> _unloads; // in request order
    std::vector<AsyncOperation> _freeings;
};

} // namespace platform

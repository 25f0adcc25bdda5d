/*
 * Queues scene loads, unloads and asset freeing, and carries them out in Advance. A request
 * appends an entry and returns its operation; a load also creates its scene at once, still without
 * content. Each Advance runs unloads first, then loads whose frames are up, then freeing. Forget
 * clears a departing scene from every queue, so no later step uses its pointer.
 */
#include "platform/content/SceneManager.h"

#include "platform/content/AssetStore.h"
#include "platform/content/BuildSettings.h"
#include "platform/content/ContentPath.h"
#include "platform/content/SceneLoader.h"
#include "platform/core/EngineCore.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"

#include <fmt/format.h>

#include <algorithm>

namespace platform {

AssetStore& SceneManager::Assets() const { return *_engine.Facility<AssetStore>(); }

// At least one frame, because Advance divides by this count; 0 or a negative value becomes 1.
void SceneManager::SetLoadingFrames(int frames) { _loadingFrames = std::max(frames, 1); }

void SceneManager::SetLoadingFrames(std::string path, int frames)
{
    _loadingFramesByPath.insert_or_assign(std::move(path), std::max(frames, 1));
}

int SceneManager::LoadingFrames(std::string_view path) const
{
    auto it = _loadingFramesByPath.find(path);
    return it == _loadingFramesByPath.end() ? _loadingFrames : it->second;
}

std::optional<AsyncOperation> SceneManager::LoadSceneAsync(std::string_view path)
{
    const std::vector<std::string>& scenes = Assets().Build().scenes;
    if (std::find(scenes.begin(), scenes.end(), path) == scenes.end()) {
        Log::Error(fmt::format("Scene '{0}' cannot be loaded: it is not in the build's scene list", path));
        return std::nullopt;
    }
    return StartLoad(path, 0).operation;
}

SceneManager::Load SceneManager::StartLoad(std::string_view path, int priority)
{
    Scene& scene = _engine.CreateScene(std::string(ContentPath::Name(path)), std::string(path));
    const int frames = LoadingFrames(path);
    _loads.push_back(Load{&scene, std::string(path), frames, frames, priority, AsyncOperation()});
    return _loads.back();
}

std::optional<AsyncOperation> SceneManager::UnloadSceneAsync(std::string_view name)
{
    for (std::size_t i = 0; i < _engine.SceneCount(); ++i) {
        Scene& scene = _engine.SceneAt(i);
        if (!scene.IsLoaded() || scene.Name() != name) continue;
        // A scene already queued for unloading is passed over, so with two loaded scenes of one
        // name a second call picks the other, and a third gives nullopt.
        const bool underWay = std::any_of(_unloads.begin(), _unloads.end(),
                                          [&scene](const Unload& unload) { return unload.scene == &scene; });
        if (underWay) continue;
        _unloads.push_back(Unload{&scene, AsyncOperation()});
        return _unloads.back().operation;
    }
    return std::nullopt;
}

AsyncOperation SceneManager::UnloadUnusedAssets()
{
    _freeings.emplace_back();
    return _freeings.back();
}

void SceneManager::Advance()
{
    // Work asked for by the moments this phase runs waits for the next phase.
    const std::size_t unloadCount = _unloads.size();
    // Goes by index up to the count taken above, since unloading can append to _unloads and move
    // its storage.
    for (std::size_t i = 0; i < unloadCount; ++i)
        if (Scene* scene = _unloads[i].scene) _engine.UnloadScene(*scene); // Forget completes the operation
    _unloads.erase(_unloads.begin(), _unloads.begin() + static_cast<std::ptrdiff_t>(unloadCount));

    for (Load& load : _loads) {
        if (!load.scene) continue;
        --load.framesLeft;
        // With 4 loading frames, successive calls give 0.25, 0.5, 0.75 and 1, and the load
        // completes in the fourth.
        load.operation.SetProgress(static_cast<float>(load.frames - load.framesLeft) / static_cast<float>(load.frames));
        if (load.framesLeft > 0) continue;
        // Moved to a list of its own, so that a load started while these complete goes to _loads
        // and leaves the loop below undisturbed.
        _completing.push_back(load);
        load.scene = nullptr;
    }
    std::erase_if(_loads, [](const Load& load) { return load.scene == nullptr; });
    // The stable sort keeps request order among equals: priorities 0, 5, 0 complete as second,
    // first, third.
    std::stable_sort(_completing.begin(), _completing.end(),
                     [](const Load& a, const Load& b) { return a.priority > b.priority; });
    for (const Load& load : _completing) CompleteLoad(load);
    _completing.clear();

    const std::size_t freeingCount = _freeings.size();
    // One pass serves all waiting requests. It runs after the loads, so the content they just
    // brought in is part of the scenes passed as live.
    if (freeingCount > 0) {
        std::vector<const Scene*> live;
        for (std::size_t i = 0; i < _engine.SceneCount(); ++i) live.push_back(&_engine.SceneAt(i));
        live.push_back(&_engine.PersistentScene());
        Assets().FreeUnreferenced(live);
    }
    for (std::size_t i = 0; i < freeingCount; ++i) _freeings[i].Complete();
    _freeings.erase(_freeings.begin(), _freeings.begin() + static_cast<std::ptrdiff_t>(freeingCount));
}

void SceneManager::CompleteLoad(const Load& load)
{
    if (!load.scene) return; // its scene left the list while an earlier load of this phase completed
    // A file that is left out gives its error lines; the scene then loads empty.
    SceneLoader::Populate(Assets(), load.path, *load.scene);
    _engine.FinishLoading(*load.scene);
    // Copied because load is const here; completing the copy has to reach the operation the caller
    // holds, so copies must share their state.
    AsyncOperation operation = load.operation;
    operation.Complete();
}

void SceneManager::Forget(const Scene& scene)
{
    for (Unload& unload : _unloads)
        if (unload.scene == &scene) {
            // The entry is cleared, not erased, because Advance may be walking this list by index;
            // the same holds for _completing below.
            unload.scene = nullptr;
            unload.operation.Complete();
        }
    for (Load& load : _loads)
        if (load.scene == &scene) load.scene = nullptr;
    for (Load& load : _completing)
        if (load.scene == &scene) load.scene = nullptr;
    _delivery.Release(scene);
}

} // namespace platform

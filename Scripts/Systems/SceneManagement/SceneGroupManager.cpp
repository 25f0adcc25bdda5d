/*
 * Replaces the loaded scenes with those of a group, bringing the new ones in before the old ones
 * go. LoadScenes fixes the list of scenes to unload, starts the loads, polls them, sets the active
 * scene and then leaves the rest to UnloadScenes. Path loads are tracked in a local group, whereas
 * keyed handles sit in a member that GetScenesToUnload reads and UnloadScenes empties, so switches
 * must not overlap. After each polling delay the liveness watch is tested before any member is
 * used again.
 */
#include "Systems/SceneManagement/SceneGroupManager.h"

#include "platform/content/KeyedDelivery.h"
#include "platform/content/SceneManager.h"
#include "platform/engine/Engine.h"
#include "platform/core/Scene.h"

#include <algorithm>
#include <numeric>
#include <set>

namespace Systems::SceneManagement {

namespace {

/// The scene flow's polling interval, in milliseconds of real time.
constexpr int PollMilliseconds = 100;
/// The priority of keyed scene loads.
constexpr int KeyedLoadPriority = 100;
/// The scene that a switch never unloads.
constexpr std::string_view KeptSceneName = "Main";

// Callers must make sure an engine is running, since the pointer is dereferenced without a test.
platform::Engine& CurrentEngine() { return *platform::Engine::Running(); }

template <typename Item, typename Read>
float Mean(const std::vector<Item>& items, Read read)
{
    // Avoids dividing by zero when a switch has no loads of one kind. For items reading 1.0, 0.5
    // and 0.0 the sum is 1.5 and the mean 0.5.
    if (items.empty()) return 0.0f;
    const float sum = std::accumulate(items.begin(), items.end(), 0.0f,
                                      [&read](float total, const Item& item) { return total + read(item); });
    return sum / static_cast<float>(items.size());
}

} // namespace

float AsyncOperationGroup::Progress() const
{
    return Mean(Operations, [](const platform::AsyncOperation& operation) { return operation.Progress(); });
}

bool AsyncOperationGroup::IsDone() const
{
    return std::all_of(Operations.begin(), Operations.end(),
                       [](const platform::AsyncOperation& operation) { return operation.IsDone(); });
}

float AsyncOperationHandleGroup::Progress() const
{
    return Mean(Handles, [](const platform::SceneDeliveryHandle& handle) { return handle.PercentComplete(); });
}

bool AsyncOperationHandleGroup::IsDone() const
{
    return std::all_of(Handles.begin(), Handles.end(),
                       [](const platform::SceneDeliveryHandle& handle) { return handle.IsDone(); });
}

SceneGroupManager::SceneGroupManager()
{
    OnSceneLoaded.Subscribe([](std::string_view) {});
    OnSceneUnloaded.Subscribe([](std::string_view) {});
    OnSceneGroupLoaded.Subscribe([] {});
}

platform::Task<> SceneGroupManager::LoadScenes(SceneGroup group, ProgressSink* progress, bool reloadDupScenes)
{
    const auto alive = _liveness.Watch();
    _activeSceneGroup = group;
    // Taken before any load starts and kept as names rather than scene references, because the
    // list is used only after the waits below, when the engine's scene list may have changed.
    const std::vector<std::string> scenesToUnload = GetScenesToUnload(group);

    platform::Engine& engine = CurrentEngine();
    std::vector<std::string> loadedScenes; // every listed scene, loaded or still loading
    for (std::size_t i = 0; i < engine.SceneCount(); ++i) loadedScenes.push_back(engine.SceneAt(i).Name());

    const std::size_t totalScenesToLoad = group.Scenes.size();
    AsyncOperationGroup operationGroup(totalScenesToLoad);
    for (std::size_t i = 0; i < totalScenesToLoad; ++i) {
        const SceneData& entry = group.Scenes[i];
        const std::string name = entry.Name();
        // The names include scenes that are still loading, so a load already in flight is not
        // started a second time. A skipped entry raises no OnSceneLoaded either.
        if (!reloadDupScenes && std::find(loadedScenes.begin(), loadedScenes.end(), name) != loadedScenes.end())
            continue;
        switch (entry.Reference.State()) {
        case platform::SceneLocatorState::InBuildList:
            // A refused load adds no operation, so the polling below has nothing to wait for on
            // its behalf.
            if (auto operation = engine.Scenes().LoadSceneAsync(entry.Reference.Path()))
                operationGroup.Operations.push_back(*operation);
            break;
        case platform::SceneLocatorState::DeliveredByKey:
            _handleGroup.Handles.push_back(
                engine.Scenes().Delivery().LoadSceneAsync(entry.Reference.Path(), KeyedLoadPriority));
            break;
        case platform::SceneLocatorState::NotLoadable:
            break;
        }
        OnSceneLoaded.Raise(name);
    }

    while (!(operationGroup.IsDone() && _handleGroup.IsDone())) {
        // Each kind of load counts for half: path loads at 0.6 and keyed loads at 0.2 report 0.4.
        // A kind without loads contributes 0.
        if (progress) progress->Report((operationGroup.Progress() + _handleGroup.Progress()) * 0.5f);
        co_await platform::Delay{PollMilliseconds};
        // The manager may have been destroyed during the delay. The loop condition reads
        // _handleGroup, so the test must come before the next pass.
        if (!alive) co_return;
    }

    // Activation waits for the loads because only a scene that is loaded is accepted, and it
    // precedes the unloading so that the new scene takes over while the old ones are still there.
    // Without an ActiveScene entry, or without a loaded scene of that name, the active scene is
    // not changed here.
    if (const std::optional<std::string> activeName = _activeSceneGroup->FindSceneNameByType(SceneType::ActiveScene)) {
        platform::Engine& now = CurrentEngine();
        for (std::size_t i = 0; i < now.SceneCount(); ++i) {
            platform::Scene& scene = now.SceneAt(i);
            if (scene.IsLoaded() && scene.Name() == *activeName) {
                now.SetActiveScene(scene);
                break;
            }
        }
    }

    co_await UnloadScenes(scenesToUnload);
    // UnloadScenes also returns early when the manager is gone, so a second test is needed before
    // the event, a member, is raised.
    if (!alive) co_return;
    OnSceneGroupLoaded.Raise();
}

std::vector<std::string> SceneGroupManager::GetScenesToUnload(const SceneGroup& newGroup) const
{
    std::set<std::string, std::less<>> needed;
    for (const SceneData& entry : newGroup.Scenes) needed.insert(entry.Name());

    std::vector<std::string> scenes;
    const platform::Engine& engine = CurrentEngine();
    // Counts down with an unsigned index: the test runs before the decrement takes effect in the
    // body, so three scenes are visited as 2, 1, 0 and an empty list is not entered.
    for (std::size_t i = engine.SceneCount(); i-- > 0;) {
        const platform::Scene& scene = engine.SceneAt(i);
        if (!scene.IsLoaded()) continue;
        if (scene.Name() == KeptSceneName) continue;
        if (needed.contains(scene.Name())) continue;
        // UnloadScenes empties the handle list, so a handle found here belongs to a switch that
        // did not reach that step. Validity and result are tested first because a handle may have
        // no scene to compare yet.
        const bool heldByKey = std::any_of(_handleGroup.Handles.begin(), _handleGroup.Handles.end(),
                                           [&scene](const platform::SceneDeliveryHandle& handle) {
                                               return handle.IsValid() && handle.Result() &&
                                                      handle.Result()->Name() == scene.Name();
                                           });
        if (heldByKey) continue;
        scenes.push_back(scene.Name());
    }
    return scenes;
}

platform::Task<> SceneGroupManager::UnloadScenes(std::vector<std::string> scenes)
{
    const auto alive = _liveness.Watch();
    AsyncOperationGroup operationGroup(scenes.size());
    for (const std::string& name : scenes) {
        std::optional<platform::AsyncOperation> operation = CurrentEngine().Scenes().UnloadSceneAsync(name);
        // An unload that was not started is neither waited for nor announced.
        if (!operation) continue;
        operationGroup.Operations.push_back(*operation);
        OnSceneUnloaded.Raise(name);
    }
    // Keyed loads were asked to be released when their scene unloads: nothing to release here.
    _handleGroup.Handles.clear();

    while (!operationGroup.IsDone()) {
        co_await platform::Delay{PollMilliseconds};
        if (!alive) co_return;
    }
    // Runs only after the unloads are done, since assets used by a scene that is still loaded
    // would count as referenced. No member is used after this wait.
    co_await CurrentEngine().Scenes().UnloadUnusedAssets();
}

} // namespace Systems::SceneManagement

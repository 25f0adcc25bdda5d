#pragma once

#include "Utility/Event.h"
#include "Systems/SceneManagement/SceneGroup.h"

#include "platform/content/SceneDeliveryHandle.h"
#include "platform/core/AsyncOperation.h"
#include "platform/core/Liveness.h"
#include "platform/core/Task.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Systems::SceneManagement {

/// Receives the progress of a scene-group switch, a fraction from 0 to 1.
class ProgressSink {
public:
    virtual ~ProgressSink() = default;
    virtual void Report(float value) = 0;
};

/// The engine's pending scene operations of a switch as one progress value and one completeness test.
struct AsyncOperationGroup {
    /// An empty list with room for `initialCapacity` operations.
    explicit AsyncOperationGroup(std::size_t initialCapacity) { Operations.reserve(initialCapacity); }

    /// The mean progress of the operations; 0 for an empty list.
    [[nodiscard]] float Progress() const;
    /// True when every operation is done; true for an empty list.
    [[nodiscard]] bool IsDone() const;

    std::vector<platform::AsyncOperation> Operations;
};

/// The handles of a switch's keyed scene loads as one progress value and one completeness test.
struct AsyncOperationHandleGroup {
    /// An empty list with room for `initialCapacity` handles.
    explicit AsyncOperationHandleGroup(std::size_t initialCapacity) { Handles.reserve(initialCapacity); }

    /// The mean percent complete of the handles; 0 for an empty list.
    [[nodiscard]] float Progress() const;
    /// True when every handle is done; true for an empty list.
    [[nodiscard]] bool IsDone() const;

    std::vector<platform::SceneDeliveryHandle> Handles;
};

/// Switches the loaded scenes to one scene group: lists the loaded scenes the group does not need, starts
/// the group's scenes additively (from the build's scene list by path, or by key), polls every 100 ms of
/// real time until they are loaded while reporting progress, makes the group's ActiveScene entry the active
/// scene, unloads the listed scenes, frees unreferenced assets and raises its events along the way.
///
/// Built for one switch at a time: the active group and the keyed-load handles are shared by all calls.
/// A switch still running when its manager goes ends at its next resumption without doing anything more.
class SceneGroupManager {
public:
    /// A manager whose three events each start with an empty handler.
    SceneGroupManager();
    SceneGroupManager(const SceneGroupManager&) = delete;
    SceneGroupManager& operator=(const SceneGroupManager&) = delete;

    /// One switch to `group`. Runs inside the call up to its first wait: every OnSceneLoaded of the switch,
    /// and the first report when loads are pending and a sink is given. Ends after OnSceneGroupLoaded, or
    /// with the fault raised on the way. Scenes already in the engine's scene list are loaded again only
    /// with `reloadDupScenes`. A load by path that the engine refuses is passed over.
    platform::Task<> LoadScenes(SceneGroup group, ProgressSink* progress, bool reloadDupScenes);

    /// Raised with the scene's name for each entry of a switch that is not skipped, right after its load
    /// was started (also for an entry that is not loadable).
    Event<std::string_view> OnSceneLoaded;
    /// Raised with the scene's name for each scene whose unload was started.
    Event<std::string_view> OnSceneUnloaded;
    /// Raised last in a switch.
    Event<> OnSceneGroupLoaded;

private:
    /// The loaded scenes that `newGroup` does not need, in reverse order of the engine's scene list.
    [[nodiscard]] std::vector<std::string> GetScenesToUnload(const SceneGroup& newGroup) const;
    platform::Task<> UnloadScenes(std::vector<std::string> scenes);

    AsyncOperationHandleGroup _handleGroup{10};
    std::optional<SceneGroup> _activeSceneGroup;
    /// A running switch watches it across every wait.
    platform::Liveness _liveness;
};

} // namespace Systems::SceneManagement

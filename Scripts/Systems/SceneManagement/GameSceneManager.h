#pragma once

#include "Utility/Event.h"
#include "Systems/SceneManagement/SceneGroup.h"
#include "Systems/SceneManagement/SceneGroupManager.h"
#include "Utility/PersistentSingleton.h"

#include "platform/core/EnumMember.h"
#include "platform/content/FieldCodec.h"
#include "platform/core/Ref.h"
#include "platform/core/Task.h"
#include "platform/core/TurnQueue.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"

#include <cstdint>
#include <string_view>
#include <vector>

namespace Systems::SceneManagement {

/// The scene groups the application can ask for.
enum class GameSceneGroup : std::int32_t {
    MainMenu = 0,
    SceneMenu = 1,
    LOTO_CONV = 2,
};

inline constexpr platform::EnumMember<GameSceneGroup> GameSceneGroupMembers[] = {
    {"MainMenu", GameSceneGroup::MainMenu},
    {"SceneMenu", GameSceneGroup::SceneMenu},
    {"LOTO_CONV", GameSceneGroup::LOTO_CONV},
};

/// The progress sink of one group load: passes each report on to its subscribers.
class LoadingProgress : public ProgressSink {
public:
    /// Raised by Report with the value unchanged.
    Event<float> Progressed;

    /// Raises Progressed when it has handlers; does nothing otherwise.
    void Report(float value) override;
};

/// The application's persistent scene service: holds the configured scene groups and the loading screen (a
/// canvas with a filled bar), loads a group when asked for it by its GameSceneGroup value, and logs every
/// scene event of its loader.
///
/// Placed in the first scene it loads LOTO_CONV on its first frame; copied from its template after the
/// first scene it waits to be asked. A request that arrives while a group loads waits until that load has
/// ended and then runs in turn, the loading screen staying shown; requests run in the order they were made.
/// A request still waiting when its manager is destroyed ends with a warning line.
/// Without a bar or a canvas the loads run all the same, with nothing shown.
class GameSceneManager : public PersistentSingleton<GameSceneManager> {
public:
    template <typename T>
    static void Reflect(platform::TypeBuilder<T>& type)
    {
        PersistentSingleton<GameSceneManager>::Reflect(type);
        type.Field("loadingBar", &GameSceneManager::loadingBar)
            .Field("fillSpeed", &GameSceneManager::fillSpeed)
            .Field("loadingCanvas", &GameSceneManager::loadingCanvas)
            .Field("sceneGroups", &GameSceneManager::sceneGroups);
    }

    /// The registered manager; else the first one on an active entity of the loaded scenes; else a copy of
    /// the template "Utility/GameSceneManager", named "GameSceneManager" and marked as made automatically.
    /// Nullptr, after an error line, when there is no manager and no usable template.
    [[nodiscard]] static GameSceneManager* Instance();

    /// Run-at-load hook after the first scene: obtains the manager.
    static void AutoInitialize();

    /// Loads the first configured group with that name behind the loading screen; completes when the
    /// switch is done and faults with its fault. No such group: one error line, and the task completes.
    platform::Task<> LoadSceneGroup(GameSceneGroup gameSceneGroup);

    /// The loader, made by this manager.
    [[nodiscard]] SceneGroupManager& Manager() { return _manager; }

protected:
    void OnCreate() override;
    void OnFirstFrame() override;
    void OnFrame() override;

private:
    static constexpr std::string_view TemplatePath = "Utility/GameSceneManager";

    platform::Task<> FirstFrameAsync();
    platform::Task<> LoadSceneGroupInternal(SceneGroup sceneGroup);
    void EnableLoadingCanvas(bool enable);

    platform::Ref<platform::Image> loadingBar;
    float fillSpeed = 0.5f;
    platform::Ref<platform::Canvas> loadingCanvas;
    std::vector<SceneGroup> sceneGroups;

    SceneGroupManager _manager;
    bool _isLoading = false;
    float _targetProgress = 0.0f;
    bool _wasAutoInstantiated = false;
    platform::TurnQueue _loadTurns; // loads run one at a time, in request order
};

} // namespace Systems::SceneManagement

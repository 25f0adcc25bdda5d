/*
 * Gives the application one scene manager, puts its scene group requests in a queue and animates
 * the loading bar. A request is looked up by name, waits for its turn, shows the loading canvas
 * and passes its own copy of the group to the loader. The coroutine and the per-frame hook meet in
 * _isLoading, which EnableLoadingCanvas sets and OnFrame tests before it moves the bar. Members
 * may be touched after a wait only once the turn or the self reference has shown that the manager
 * still exists.
 */
#include "Systems/SceneManagement/GameSceneManager.h"

#include "platform/content/RuntimeAssetFolder.h"
#include "platform/content/TemplateObject.h"
#include "platform/engine/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/SceneEntity.h"
#include "platform/core/TextForm.h"
#include "platform/core/Time.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <exception>
#include <string>

namespace Systems::SceneManagement {

using platform::Log;

namespace {

void LogSceneLoaded(std::string_view name) { Log::Info("Loaded: " + std::string(name)); }
void LogSceneUnloaded(std::string_view name) { Log::Info("Unloaded: " + std::string(name)); }
void LogSceneGroupLoaded() { Log::Info("Scene group loaded"); }

} // namespace

void LoadingProgress::Report(float value)
{
    if (Progressed.SubscriberCount() > 0) Progressed.Raise(value);
}

GameSceneManager* GameSceneManager::Instance()
{
    // A manager that is already registered or placed in a scene wins over the template, so a copy
    // is made only when neither exists and the engine is running.
    if (GameSceneManager* found = RegisteredOrFound()) return found;
    if (!platform::Engine::Running()) return nullptr;
    GameSceneManager* manager = CopyTemplate("GameSceneManager", TemplatePath);
    // FirstFrameAsync reads this mark to decide whether to load LOTO_CONV, so it has to be set
    // before the copy's first frame.
    if (manager) manager->_wasAutoInstantiated = true;
    return manager;
}

void GameSceneManager::AutoInitialize() { (void)Instance(); }

void GameSceneManager::OnCreate()
{
    PersistentSingleton<GameSceneManager>::OnCreate();
    _manager.OnSceneLoaded.Subscribe(&LogSceneLoaded);
    _manager.OnSceneUnloaded.Subscribe(&LogSceneUnloaded);
    _manager.OnSceneGroupLoaded.Subscribe(&LogSceneGroupLoaded);
}

void GameSceneManager::OnFirstFrame()
{
    platform::Detach(FirstFrameAsync());
}

platform::Task<> GameSceneManager::FirstFrameAsync()
{
    Log::Info(fmt::format("GameSceneManager: wasAutoInstantiated: {0}", platform::ToText(_wasAutoInstantiated)));
    if (_wasAutoInstantiated) co_return;
    co_await LoadSceneGroup(GameSceneGroup::LOTO_CONV);
}

void GameSceneManager::OnFrame()
{
    if (!_isLoading) return;
    platform::Image* bar = loadingBar.Get();
    if (!bar) return;
    const float fill = bar->fillAmount;
    const float target = _targetProgress;
    // The blend factor itself shrinks with the remaining distance, so the bar slows down as it
    // nears the target. With fill 0, target 1, fillSpeed 0.5 and a 0.02 s frame, t is 0.01 and the
    // bar moves to 0.01; from fill 0.5, t is 0.005 and the step only 0.0025. The clamp keeps a
    // long frame from overshooting the target.
    const float t = std::clamp(platform::Time::DeltaTime() * (fillSpeed * std::abs(fill - target)), 0.0f, 1.0f);
    bar->fillAmount = fill + (target - fill) * t;
}

platform::Task<> GameSceneManager::LoadSceneGroup(GameSceneGroup gameSceneGroup)
{
    // When several groups share a GroupName, the first in list order is taken.
    auto group = std::find_if(sceneGroups.begin(), sceneGroups.end(),
                              [gameSceneGroup](const SceneGroup& candidate) { return candidate.GroupName == gameSceneGroup; });
    if (group == sceneGroups.end()) {
        Log::Error(fmt::format("Scene group '{0}' not found. Ensure a SceneGroup with this GroupName exists.",
                               platform::ToText(gameSceneGroup)));
        co_return;
    }
    co_await LoadSceneGroupInternal(*group);
}

platform::Task<> GameSceneManager::LoadSceneGroupInternal(SceneGroup sceneGroup)
{
    // The manager may be gone when a wait ends (a duplicate destroys its own entity).
    const platform::Ref<GameSceneManager> self = this;
    platform::TurnQueue::Turn turn = co_await _loadTurns.Take();
    if (!turn) {
        Log::Warning("GameSceneManager: a scene group request was dropped: its manager was destroyed before its turn");
        co_return;
    }

    // The bar is reset only after the turn is granted; doing it earlier would set back the bar of
    // the load still running.
    if (platform::Image* bar = loadingBar.Get()) bar->fillAmount = 0.0f;
    _targetProgress = 1.0f;
    LoadingProgress progress;
    progress.Progressed.Subscribe([this](float value) { _targetProgress = std::max(_targetProgress, value); });
    EnableLoadingCanvas(true);

    // The fault is stored instead of leaving at once, so that the turn is released on both paths
    // before it is rethrown.
    std::exception_ptr fault;
    try {
        co_await _manager.LoadScenes(std::move(sceneGroup), &progress, false);
    } catch (...) {
        fault = std::current_exception();
    }
    const bool handedOver = turn.Release();
    // A faulted load leaves the loading screen shown, until a later load ends normally; a load that hands
    // its turn to a waiting one leaves it shown for that one.
    if (fault) std::rethrow_exception(fault);
    // The loader also returns normally when its owner was destroyed during the load, hence the
    // test of self before a member is used.
    if (self && !handedOver) EnableLoadingCanvas(false);
}

void GameSceneManager::EnableLoadingCanvas(bool enable)
{
    // Set even when there is no canvas, because the bar is a separate reference and OnFrame moves
    // it only while this is true.
    _isLoading = enable;
    if (platform::Canvas* canvas = loadingCanvas.Get()) canvas->Entity().SetActive(enable);
}

} // namespace Systems::SceneManagement

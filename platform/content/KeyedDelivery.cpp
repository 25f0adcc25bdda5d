/*
 * Checks a key against the build settings' catalogue, then lets the scene manager do the load and
 * ties the result to a shared handle state. That state stays in _live until Release or the
 * destructor invalidates it.
 */
#include "platform/content/KeyedDelivery.h"

#include "platform/content/AssetStore.h"
#include "platform/content/BuildSettings.h"
#include "platform/content/SceneManager.h"
#include "platform/core/EngineCore.h"
#include "platform/core/Log.h"

#include <fmt/format.h>

#include <algorithm>

namespace platform {

KeyedDelivery::~KeyedDelivery()
{
    // Callers may still hold handles that share these states, so the scene pointers are cleared
    // and Result() gives nullptr from here on.
    for (const auto& state : _live) {
        state->valid = false;
        state->scene = nullptr;
    }
}

bool KeyedDelivery::Holds(std::string_view key) const
{
    const std::vector<std::string>& catalogue = _scenes.Assets().Build().keyedDelivery;
    return std::find(catalogue.begin(), catalogue.end(), key) != catalogue.end();
}

SceneDeliveryHandle KeyedDelivery::LoadSceneAsync(std::string_view key, int priority)
{
    auto state = std::make_shared<SceneDeliveryHandle::State>();
    if (!Holds(key)) {
        Log::Error(fmt::format("No scene with the key '{0}' in the keyed-delivery catalogue", key));
        // Completed at once so that code waiting on IsDone() gets an end; the state never enters
        // _live.
        state->load.Complete();
        return SceneDeliveryHandle(std::move(state));
    }
    const SceneManager::Load load = _scenes.StartLoad(key, priority);
    state->load = load.operation;
    state->scene = load.scene;
    state->valid = true;
    _live.push_back(state);
    return SceneDeliveryHandle(std::move(state));
}

void KeyedDelivery::Release(const Scene& scene)
{
    std::erase_if(_live, [&scene](const auto& state) {
        if (state->scene != &scene) return false;
        state->valid = false;
        state->scene = nullptr;
        return true;
    });
}

} // namespace platform

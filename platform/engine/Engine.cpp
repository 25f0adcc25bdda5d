/*
 * Owns the engine's facilities and runs graphics, physics and scene operations from the core's
 * frame hooks. The constructor provides four of them by type; the scene manager is reached through
 * Scenes or the hooks. The destructor unloads first, then withdraws and frees assets before
 * physics.
 */
#include "platform/engine/Engine.h"

#include "platform/content/AssetStore.h"
#include "platform/content/SceneManager.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/rendering/Graphics.h"
#include "platform/xr/XRRuntime.h"

namespace platform {

Engine::Engine(std::unique_ptr<Clock> clock)
    : EngineCore(std::move(clock)),
      _physics(std::make_unique<PhysicsWorld>()),
      _xr(std::make_unique<XRRuntime>()),
      _graphics(std::make_unique<Graphics>()),
      _assets(std::make_unique<AssetStore>()),
      _sceneManager(std::make_unique<SceneManager>(*this))
{
    Provide(_physics.get());
    Provide(_xr.get());
    Provide(_graphics.get());
    Provide(_assets.get());
}

Engine::~Engine()
{
    // Has to happen in this destructor: once ~EngineCore runs, virtual calls no longer reach
    // Engine's overrides and the scene manager is already freed.
    UnloadEverything();
    // Withdrawn before freed, so nothing freed with them reaches them through Facility.
    Provide<AssetStore>(nullptr);
    Provide<PhysicsWorld>(nullptr);
    _assets.reset(); // templates and assets, after every scene that could refer to them
    _physics.reset();
    Tasks().AbandonSuspended();
}

void Engine::SetAssets(std::unique_ptr<AssetStore> assets)
{
    _assets = std::move(assets);
    Provide(_assets.get());
}

void Engine::FrameBegun() { _graphics->BeginFrame(); }
void Engine::PhysicsPhase() { _physics->Step(); }
void Engine::OperationsPhase() { _sceneManager->Advance(); }
void Engine::SceneUnloading(Scene& scene) { _sceneManager->Forget(scene); }

} // namespace platform

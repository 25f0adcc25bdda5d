#pragma once

#include "platform/core/EngineCore.h"

#include <memory>

namespace platform {

class AssetStore;
class Graphics;
class PhysicsWorld;
class SceneManager;
class XRRuntime;

/// The composition root: the engine core with the facilities it runs, the physics world, the record of
/// draws, the XR runtime, the asset store and the scene operations.
class Engine final : public EngineCore {
public:
    explicit Engine(std::unique_ptr<Clock> clock = std::make_unique<ManualClock>());
    ~Engine();

    /// The engine that runs now, or nullptr.
    [[nodiscard]] static Engine* Running() { return static_cast<Engine*>(EngineCore::Running()); }

    [[nodiscard]] PhysicsWorld& Physics() { return *_physics; }
    [[nodiscard]] XRRuntime& XR() { return *_xr; }
    /// Immediate drawing; its record of draws is emptied as each frame step begins.
    [[nodiscard]] Graphics& Rendering() { return *_graphics; }
    /// The content store behind the runtime asset folder; an empty in-memory store until one is set.
    [[nodiscard]] AssetStore& Assets() { return *_assets; }
    void SetAssets(std::unique_ptr<AssetStore> assets);
    /// The scene operations: additive loads, unloads, freeing of assets and keyed delivery, carried out in
    /// the frame step's engine-operations phase.
    [[nodiscard]] SceneManager& Scenes() { return *_sceneManager; }

private:
    void FrameBegun() override;
    void PhysicsPhase() override;
    void OperationsPhase() override;
    void SceneUnloading(Scene& scene) override;

    std::unique_ptr<PhysicsWorld> _physics;
    std::unique_ptr<XRRuntime> _xr;
    std::unique_ptr<Graphics> _graphics;
    std::unique_ptr<AssetStore> _assets;
    std::unique_ptr<SceneManager> _sceneManager;
};

} // namespace platform

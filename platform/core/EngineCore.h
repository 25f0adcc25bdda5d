#pragma once

#include "platform/core/Application.h"
#include "platform/core/Clock.h"
#include "platform/core/ComponentMoments.h"
#include "platform/core/Log.h"
#include "platform/core/Ref.h"
#include "platform/core/RoutineScheduler.h"
#include "platform/core/RunAtLoadHook.h"
#include "platform/core/Scene.h"
#include "platform/core/TaskScheduler.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeinfo>
#include <utility>
#include <vector>

namespace platform {

/// The core of the running engine: scenes, the frame loop, time, routines, tasks, hooks and the log.
///
/// One engine exists at a time; the static facades (Log, Time, Application, Destroy) reach it through
/// Running(). The facilities above the core (physics, rendering, XR, content) belong to the composition
/// root that derives from this class: it provides them for Facility and runs them in the frame phases
/// below. Nothing here reads the wall clock unless a WallClock is injected.
class EngineCore {
public:
    EngineCore(const EngineCore&) = delete;
    EngineCore& operator=(const EngineCore&) = delete;

    /// The engine that runs now, or nullptr.
    [[nodiscard]] static EngineCore* Running() { return running; }

    /// The facility of type F the composition root provides, or nullptr.
    template <typename F>
    [[nodiscard]] F* Facility() const
    {
        for (const auto& [type, facility] : _facilities)
            if (*type == typeid(F)) return static_cast<F*>(facility);
        return nullptr;
    }

    /// Registers a hook for the next Launch.
    void AddHook(RunAtLoadHook hook) { _hooks.push_back(std::move(hook)); }
    /// Enters play mode and runs the launch: registration hooks; the first scene is made (empty, live and
    /// active, so entities made by the next hooks belong to it); before-first-scene hooks;
    /// `populateFirstScene` fills it; after-first-scene hooks. Frames follow with Step.
    Scene& Launch(std::string firstSceneName, std::string firstScenePath,
                  const std::function<void(Scene&)>& populateFirstScene);
    /// One frame: time, first frames, physics, every frame, routines, tasks, engine operations, destruction.
    void Step(double seconds);

    [[nodiscard]] Log& GetLog() { return _log; }
    [[nodiscard]] RoutineScheduler& Routines() { return _routines; }
    [[nodiscard]] TaskScheduler& Tasks() { return _tasks; }

    [[nodiscard]] double GameTime() const { return _gameTime; }
    [[nodiscard]] float DeltaTime() const { return _deltaTime; }
    [[nodiscard]] double RealTime() const { return _clock->Now(); }
    [[nodiscard]] float TimeScale() const { return _timeScale; }
    void SetTimeScale(float scale) { _timeScale = scale < 0.0f ? 0.0f : scale; }
    [[nodiscard]] std::uint64_t FrameCount() const { return _frame; }
    /// Grows with every change of a live entity's placement (SceneEntity::PlacementChanges); a still scene
    /// leaves it as it is.
    [[nodiscard]] std::uint64_t PlacementChanges() const { return _placementChanges; }
    /// Called by a live entity whose placement changed.
    void CountPlacementChange() { ++_placementChanges; }

    [[nodiscard]] bool IsPlaying() const { return _playing; }
    void SetPlaying(bool playing) { _playing = playing; }
    void RequestQuit() { _quitRequested = true; }
    [[nodiscard]] bool IsQuitRequested() const { return _quitRequested; }
    [[nodiscard]] RuntimePlatform Platform() const { return _platform; }
    void SetPlatform(RuntimePlatform platform) { _platform = platform; }

    /// Adds an empty scene that is still loading (not listed as loaded); FinishLoading makes it live.
    Scene& CreateScene(std::string name, std::string path = {});
    /// Marks a scene loaded and runs the creation and enabling of its active entities, in hierarchy order.
    void FinishLoading(Scene& scene);
    /// Destroys a scene's entities at once (children first, with their moments) and removes the scene.
    void UnloadScene(Scene& scene);
    [[nodiscard]] std::size_t SceneCount() const { return _scenes.size(); }
    [[nodiscard]] Scene& SceneAt(std::size_t index) const { return *_scenes[index]; }
    /// The first listed scene with that name, or nullptr.
    [[nodiscard]] Scene* FindScene(std::string_view name) const;
    [[nodiscard]] Scene* ActiveScene() const { return _activeScene; }
    /// Makes a loaded scene the one new entities go to.
    bool SetActiveScene(Scene& scene);
    /// The scene of entities kept across scene loads (made on first use, always loaded, not in the list).
    [[nodiscard]] Scene& PersistentScene();
    /// Moves a root entity (a child is first detached) into the persistent scene.
    void KeepAcrossLoads(SceneEntity& entity);

    /// Makes a root entity in the active scene; it is live and active at once.
    SceneEntity& CreateEntity(std::string name);
    /// Copies an entity with its components and children as a root of the active scene, named with the
    /// suffix "(Clone)"; references inside the copy point into the copy. A copy of an active entity runs
    /// its creation calls before it is returned; an inactive one runs them when first switched on.
    SceneEntity& Copy(const SceneEntity& original);

    /// Destroys an entity (children first) or a component at the end of the frame; until then it behaves
    /// as before, and its liveness flips at that moment.
    void Destroy(Object& object);
    /// Destroys at once, with the moments of its components (scene unloads, engine shutdown, tests).
    void DestroyNow(SceneEntity& entity);

    /// The first component of type T on an active entity of the loaded scenes, or nullptr.
    template <typename T>
    [[nodiscard]] T* FindFirst() const
    {
        T* found = nullptr;
        VisitLoaded(false, [&found](Component& component) {
            if (found) return;
            if (auto* typed = dynamic_cast<T*>(&component)) found = typed;
        });
        return found;
    }

    /// Every component of type T in the loaded scenes, those on inactive entities included.
    template <typename T>
    [[nodiscard]] std::vector<T*> FindAll(bool includeInactive = true) const
    {
        std::vector<T*> found;
        VisitLoaded(includeInactive, [&found](Component& component) {
            if (auto* typed = dynamic_cast<T*>(&component)) found.push_back(typed);
        });
        return found;
    }

    /// Number of components with creation run and not yet destroyed.
    [[nodiscard]] std::size_t LiveComponentCount() const { return _moments.LiveCount(); }
    /// The component moments (creation order, first frames, enabling and disabling).
    [[nodiscard]] ComponentMoments& Moments() { return _moments; }

protected:
    explicit EngineCore(std::unique_ptr<Clock> clock);
    ~EngineCore();

    /// Makes `facility` the one Facility<F> returns (nullptr withdraws it).
    template <typename F>
    void Provide(F* facility)
    {
        std::erase_if(_facilities, [](const auto& entry) { return *entry.first == typeid(F); });
        if (facility) _facilities.emplace_back(&typeid(F), facility);
    }
    /// Unloads every scene and empties the persistent scene, with their moments, while the facilities
    /// still run; the composition root calls it first as it shuts down.
    void UnloadEverything();

    /// The frame step begins (after time has advanced, before the first frames).
    virtual void FrameBegun() = 0;
    /// The physics phase, between the first frames and every frame.
    virtual void PhysicsPhase() = 0;
    /// The engine-operations phase, after the tasks and before the destruction.
    virtual void OperationsPhase() = 0;
    /// A scene is about to be unloaded.
    virtual void SceneUnloading(Scene& scene) = 0;

private:
    void RunHooks(HookMoment moment);
    /// Carries out the destruction queued from `from` on (all of it at the frame's end; what a launch or a
    /// load queued as it created its components, as that step ends).
    void FlushDestruction(std::size_t from = 0);
    void DestroyComponentNow(Component& component);
    void VisitLoaded(bool includeInactive, const std::function<void(Component&)>& visit) const;

    static EngineCore* running;

    std::unique_ptr<Clock> _clock;
    Log _log;
    RoutineScheduler _routines;
    ComponentMoments _moments{_routines};
    TaskScheduler _tasks;
    std::vector<std::pair<const std::type_info*, void*>> _facilities;
    std::vector<RunAtLoadHook> _hooks;
    std::vector<std::unique_ptr<Scene>> _scenes; // the scene list, in load order
    std::unique_ptr<Scene> _persistentScene;      // not listed; always loaded
    Scene* _activeScene = nullptr;
    std::vector<ObjectId> _destroyQueue;
    std::uint64_t _frame = 0;
    std::uint64_t _placementChanges = 0;
    double _gameTime = 0.0;
    float _deltaTime = 0.0f;
    float _timeScale = 1.0f;
    bool _playing = false;
    bool _quitRequested = false;
    RuntimePlatform _platform = RuntimePlatform::LinuxPlayer;
};

/// The running engine's facility of type F, or nullptr when none runs.
template <typename F>
[[nodiscard]] F* RunningFacility()
{
    const EngineCore* engine = EngineCore::Running();
    return engine ? engine->Facility<F>() : nullptr;
}

/// Destroys an entity or component at the end of the current frame.
void Destroy(Object& object);

} // namespace platform

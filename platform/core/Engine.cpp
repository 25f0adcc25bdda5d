/*
 * Drives the running engine from launch to shutdown and owns the scenes, the clock and the
 * physics, XR, graphics, asset and scene-loading parts. Launch runs the hooks around the first
 * scene, and each Step then advances time, runs the component moments and physics, resumes
 * routines and tasks, and ends with the destruction. Destroy only queues an id; FlushDestruction
 * later resolves it and frees the object after its moments. The static facades at the end reach
 * the engine through running, so one engine exists at a time.
 */
#include "platform/core/Engine.h"

#include "platform/core/AuthoredAsset.h"
#include "platform/core/Time.h"
#include "platform/core/TypeRegistry.h"
#include "platform/content/AssetStore.h"
#include "platform/content/SceneManager.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/rendering/Graphics.h"
#include "platform/xr/XRRuntime.h"

#include <algorithm>
#include <stdexcept>
#include <unordered_map>

namespace platform {

Engine* Engine::running = nullptr;

Engine::Engine(std::unique_ptr<Clock> clock)
    : _clock(std::move(clock)),
      _physics(std::make_unique<PhysicsWorld>()),
      _xr(std::make_unique<XRRuntime>()),
      _graphics(std::make_unique<Graphics>()),
      _assets(std::make_unique<AssetStore>()),
      _sceneManager(std::make_unique<SceneManager>(*this))
{
    // The destructor does not run for a constructor that throws, so a rejected second engine
    // leaves running pointing at the first.
    if (running) throw std::logic_error("only one engine may run at a time");
    running = this;
}

Engine::~Engine()
{
    // Scenes go first, with their moments, while the facades still reach this engine.
    while (!_scenes.empty()) UnloadScene(*_scenes.back());
    if (_persistentScene)
        while (!_persistentScene->_roots.empty()) DestroyNow(*_persistentScene->_roots.back());
    _moments.Compact();
    _assets.reset(); // templates and assets, after every scene that could refer to them
    _physics.reset();
    _tasks.AbandonSuspended();
    // Cleared last, since moments called during the steps above may still use the static facades.
    running = nullptr;
}

void Engine::SetAssets(std::unique_ptr<AssetStore> assets) { _assets = std::move(assets); }

void Engine::RunHooks(HookMoment moment)
{
    for (std::size_t i = 0; i < _hooks.size(); ++i)
        if (_hooks[i].moment == moment) _hooks[i].function();
}

Scene& Engine::Launch(std::string firstSceneName, std::string firstScenePath,
                      const std::function<void(Scene&)>& populateFirstScene)
{
    _playing = true;
    // Only destruction requested from here on is flushed when the launch ends. With 2 ids already
    // queued, that flush starts at index 2 and the first two stay queued.
    const std::size_t queued = _destroyQueue.size();
    RunHooks(HookMoment::Registration);
    Scene& first = CreateScene(std::move(firstSceneName), std::move(firstScenePath));
    FinishLoading(first);
    // FinishLoading picks an active scene only when there is none, so a scene loaded by a
    // registration hook could otherwise stay active.
    SetActiveScene(first);
    RunHooks(HookMoment::BeforeFirstScene);
    if (populateFirstScene) populateFirstScene(first);
    RunHooks(HookMoment::AfterFirstScene);
    FlushDestruction(queued);
    return first;
}

void Engine::Step(double seconds)
{
    ++_frame;
    _clock->Advance(seconds);
    // A step of 0.02 at scale 0.5 adds 0.01 to game time, while the clock advances by the full
    // 0.02. At scale 0 game time stands still, but the frame phases still run.
    _deltaTime = static_cast<float>(seconds) * _timeScale;
    _gameTime += _deltaTime;
    // Set before the moments, so the scheduler already has this frame's number and time when one
    // of them starts a routine.
    _routines.SetNow(_frame, _gameTime);
    _graphics->BeginFrame();

    _moments.RunFirstFrames();
    _physics->Step();
    _moments.RunEveryFrame();
    _routines.ResumeDue(_frame, _gameTime);
    // Tasks follow the clock, so the time scale does not slow them.
    _tasks.ResumeDue(_clock->Now());
    _sceneManager->Advance();
    FlushDestruction();
}

void Engine::Destroy(Object& object)
{
    if (auto* entity = dynamic_cast<SceneEntity*>(&object)) {
        if (entity->_destroyPending) return;
        entity->_destroyPending = true;
    } else if (auto* component = dynamic_cast<Component*>(&object)) {
        if (component->_destroyPending) return;
        component->_destroyPending = true;
    } else {
        return; // assets belong to the asset store
    }
    // The id is queued rather than the pointer, because the object may be freed before the flush,
    // for instance together with its parent.
    _destroyQueue.push_back(object.Id());
}

void Engine::FlushDestruction(std::size_t from)
{
    // A destruction moment may ask for more destruction; it is handled in the same flush.
    for (std::size_t i = from; i < _destroyQueue.size(); ++i) {
        Object* object = ObjectRegistry::Get().Resolve(_destroyQueue[i]);
        if (!object) continue;
        if (auto* entity = dynamic_cast<SceneEntity*>(object)) DestroyNow(*entity);
        else if (auto* component = dynamic_cast<Component*>(object)) DestroyComponentNow(*component);
    }
    // Cuts back to where this flush began. A scene finished inside a destruction moment flushes
    // only its own tail, so the outer loop finds its remaining entries intact.
    _destroyQueue.resize(from);
    _moments.Compact();
}

void Engine::DestroyComponentNow(Component& component)
{
    _moments.RunDestruction(component);
    std::vector<std::unique_ptr<Component>>& owned = component._entity->_components;
    // Searched after the moments, which may have changed the list. std::next(it).base() is the
    // forward iterator to the element it refers to: for the last of 3 components, it.base() is
    // position 3 and std::next(it).base() is position 2.
    auto it = std::find_if(owned.rbegin(), owned.rend(), [&component](const auto& c) { return c.get() == &component; });
    if (it != owned.rend()) owned.erase(std::next(it).base());
}

void Engine::DestroyNow(SceneEntity& entity)
{
    // Marked first, so that a moment calling Destroy on this entity does not queue it again.
    entity._destroyPending = true;
    while (!entity._children.empty()) DestroyNow(*entity._children.back());
    // Components get their moments last to first while the entity still owns them; they are freed
    // with it below. With 3 components the indices are 2, 1, 0.
    for (std::size_t i = entity._components.size(); i-- > 0;) _moments.RunDestruction(*entity._components[i]);
    std::unique_ptr<SceneEntity> owned = entity.ReleaseFromOwner();
    owned.reset();
}

Scene& Engine::CreateScene(std::string name, std::string path)
{
    _scenes.push_back(std::make_unique<Scene>(std::move(name), std::move(path)));
    return *_scenes.back();
}

void Engine::FinishLoading(Scene& scene)
{
    const std::size_t queued = _destroyQueue.size();
    scene._loaded = true;
    if (!_activeScene) _activeScene = &scene;
    // Index loop: creation calls may add roots to this scene.
    for (std::size_t i = 0; i < scene._roots.size(); ++i) scene._roots[i]->Adopt(&scene, true, true);
    FlushDestruction(queued);
}

void Engine::UnloadScene(Scene& scene)
{
    _sceneManager->Forget(scene);
    while (!scene._roots.empty()) DestroyNow(*scene._roots.back());
    _moments.Compact();
    // Cleared before the scene is freed below. The first loaded scene left then takes over; with
    // none, CreateEntity falls back to the persistent scene.
    if (_activeScene == &scene) _activeScene = nullptr;
    std::erase_if(_scenes, [&scene](const auto& owned) { return owned.get() == &scene; });
    if (!_activeScene)
        for (const auto& candidate : _scenes)
            if (candidate->_loaded) {
                _activeScene = candidate.get();
                break;
            }
}

Scene* Engine::FindScene(std::string_view name) const
{
    for (const auto& scene : _scenes)
        if (scene->Name() == name) return scene.get();
    return nullptr;
}

bool Engine::SetActiveScene(Scene& scene)
{
    if (!scene._loaded) return false;
    _activeScene = &scene;
    return true;
}

Scene& Engine::PersistentScene()
{
    if (!_persistentScene) {
        _persistentScene = std::make_unique<Scene>("Persistent", "");
        _persistentScene->_loaded = true;
    }
    return *_persistentScene;
}

void Engine::KeepAcrossLoads(SceneEntity& entity)
{
    if (entity._parent) entity.Detach();
    Scene& persistent = PersistentScene();
    if (entity._scene == &persistent || !entity._scene) return;
    // Ownership moves through this pointer while the entity keeps its address, so the reference is
    // still valid for Adopt.
    std::unique_ptr<SceneEntity> owned = entity.ReleaseFromOwner();
    if (!owned) return;
    persistent._roots.push_back(std::move(owned));
    entity.Adopt(&persistent, true, true);
}

SceneEntity& Engine::CreateEntity(std::string name)
{
    Scene* scene = _activeScene ? _activeScene : &PersistentScene();
    return scene->AddRoot(std::make_unique<SceneEntity>(std::move(name)));
}

namespace {

// Copies an entity, its components and then its children, depth first, and records each original
// with its copy for RemapTree. An unregistered component type throws, and the unique_ptrs free the
// partial tree.
std::unique_ptr<SceneEntity> CopyTree(const SceneEntity& original, std::unordered_map<Object*, Object*>& copies)
{
    auto copy = std::make_unique<SceneEntity>(original.Name());
    copies.emplace(const_cast<SceneEntity*>(&original), copy.get());
    copy->SetTag(original.Tag());
    copy->SetLayer(original.Layer());
    copy->SetActive(original.IsActiveSelf());
    copy->SetLocalPosition(original.LocalPosition());
    copy->SetLocalRotation(original.LocalRotation());
    copy->SetLocalScale(original.LocalScale());
    for (const auto& owned : original.Components()) {
        const Component& component = *owned;
        const ReflectedType* type = TypeRegistry::Find(typeid(component));
        if (!type) throw std::logic_error("cannot copy unregistered component type " + component.TypeName());
        std::unique_ptr<Component> cloned = type->Clone(component);
        copies.emplace(owned.get(), cloned.get());
        copy->Attach(std::move(cloned));
    }
    for (const auto& child : original.Children()) copy->AddChild(CopyTree(*child, copies));
    return copy;
}

// Needs the whole tree to be copied first, because a component may refer to a part that is copied
// after it.
void RemapTree(SceneEntity& entity, const ReferenceMap& map)
{
    for (const auto& owned : entity.Components()) {
        Component& component = *owned;
        if (const ReflectedType* type = TypeRegistry::Find(typeid(component))) type->Remap(component, map);
    }
    for (const auto& child : entity.Children()) RemapTree(*child, map);
}

} // namespace

SceneEntity& Engine::Copy(const SceneEntity& original)
{
    std::unordered_map<Object*, Object*> copies;
    std::unique_ptr<SceneEntity> copy = CopyTree(original, copies);
    copy->SetName(original.Name() + "(Clone)");
    RemapTree(*copy, [&copies](Object* object) -> Object* {
        auto it = copies.find(object);
        // An object outside the copied tree has no entry and maps to nullptr.
        return it == copies.end() ? nullptr : it->second;
    });
    // The copy becomes a root, so a child's local position would misplace it: at local x 2 under
    // an unrotated, unscaled parent at x 10, the copy must stand at x 12.
    copy->SetWorldPositionAndRotation(original.WorldPosition(), original.WorldRotation());
    Scene* scene = _activeScene ? _activeScene : &PersistentScene();
    return scene->AddRoot(std::move(copy));
}

// Visits the loaded scenes in list order, then the persistent one. The range loops require that
// visit leaves the scene and root lists unchanged.
void Engine::VisitLoaded(bool includeInactive, const std::function<void(Component&)>& visit) const
{
    auto walk = [&](const Scene& scene) {
        for (const auto& root : scene._roots) root->CollectInChildren(includeInactive, visit);
    };
    for (const auto& scene : _scenes)
        if (scene->_loaded) walk(*scene);
    if (_persistentScene) walk(*_persistentScene);
}

void Destroy(Object& object)
{
    if (Engine* engine = Engine::Running()) engine->Destroy(object);
}

bool Application::IsPlaying() { return Engine::Running() && Engine::Running()->IsPlaying(); }
void Application::Quit()
{
    if (Engine* engine = Engine::Running()) engine->RequestQuit();
}
bool Application::IsQuitRequested() { return Engine::Running() && Engine::Running()->IsQuitRequested(); }
RuntimePlatform Application::Platform()
{
    return Engine::Running() ? Engine::Running()->Platform() : RuntimePlatform::LinuxPlayer;
}

// Unlike the Application calls above, these have no fallback value and need a running engine.
double Time::GameTime() { return Engine::Running()->GameTime(); }
float Time::DeltaTime() { return Engine::Running()->DeltaTime(); }
double Time::RealTime() { return Engine::Running()->RealTime(); }
float Time::TimeScale() { return Engine::Running()->TimeScale(); }
void Time::SetTimeScale(float scale) { Engine::Running()->SetTimeScale(scale); }
std::uint64_t Time::FrameCount() { return Engine::Running()->FrameCount(); }

} // namespace platform

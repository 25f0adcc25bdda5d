/*
 * Runs the part of the engine that does not depend on physics, rendering or content: scenes, the
 * frame loop, deferred destruction and entity copying. Step fixes the order of a frame and calls
 * virtual phases, which the derived class fills with its own facilities. Destroy queues ids that
 * FlushDestruction carries out at the end of a frame, a launch or a scene load. The derived class
 * must call UnloadEverything while its facilities still run, because the destructor here only
 * clears running.
 */
#include "platform/core/EngineCore.h"

#include "platform/core/AuthoredAsset.h"
#include "platform/core/Time.h"
#include "platform/core/TypeRegistry.h"

#include <algorithm>
#include <stdexcept>
#include <unordered_map>

namespace platform {

EngineCore* EngineCore::running = nullptr;

EngineCore::EngineCore(std::unique_ptr<Clock> clock) : _clock(std::move(clock))
{
    // The check comes before the assignment, so a rejected second engine leaves the first one
    // registered.
    if (running) throw std::logic_error("only one engine may run at a time");
    running = this;
}

// Scenes cannot be unloaded from here: UnloadScene calls the pure virtual SceneUnloading, and the
// derived part that implements it is already gone.
EngineCore::~EngineCore() { running = nullptr; }

void EngineCore::UnloadEverything()
{
    // Scenes go first, with their moments, while the facades still reach this engine.
    while (!_scenes.empty()) UnloadScene(*_scenes.back());
    if (_persistentScene)
        while (!_persistentScene->_roots.empty()) DestroyNow(*_persistentScene->_roots.back());
    _moments.Compact();
}

void EngineCore::RunHooks(HookMoment moment)
{
    for (std::size_t i = 0; i < _hooks.size(); ++i)
        if (_hooks[i].moment == moment) _hooks[i].function();
}

Scene& EngineCore::Launch(std::string firstSceneName, std::string firstScenePath,
                      const std::function<void(Scene&)>& populateFirstScene)
{
    _playing = true;
    // Marks the end of the queue before the hooks run, so requests made earlier are left for a
    // full flush at the end of a frame.
    const std::size_t queued = _destroyQueue.size();
    RunHooks(HookMoment::Registration);
    Scene& first = CreateScene(std::move(firstSceneName), std::move(firstScenePath));
    FinishLoading(first);
    SetActiveScene(first);
    RunHooks(HookMoment::BeforeFirstScene);
    // The scene is already loaded and active here, so entities that the function makes through
    // CreateEntity land in it.
    if (populateFirstScene) populateFirstScene(first);
    RunHooks(HookMoment::AfterFirstScene);
    FlushDestruction(queued);
    return first;
}

void EngineCore::Step(double seconds)
{
    ++_frame;
    _clock->Advance(seconds);
    // The scale affects game time only. At scale 2, a step of 0.01 gives a delta of 0.02, while
    // RealTime follows the clock's own advance.
    _deltaTime = static_cast<float>(seconds) * _timeScale;
    _gameTime += _deltaTime;
    _routines.SetNow(_frame, _gameTime);
    FrameBegun();

    _moments.RunFirstFrames();
    // Physics runs between the two walks, so a component has had its first frame before the
    // physics of that frame, and OnFrame sees the result.
    PhysicsPhase();
    _moments.RunEveryFrame();
    _routines.ResumeDue(_frame, _gameTime);
    _tasks.ResumeDue(_clock->Now());
    OperationsPhase();
    FlushDestruction();
}

void EngineCore::Destroy(Object& object)
{
    if (auto* entity = dynamic_cast<SceneEntity*>(&object)) {
        // A repeated request stops here, so an object is queued once however often it is asked
        // for.
        if (entity->_destroyPending) return;
        entity->_destroyPending = true;
    } else if (auto* component = dynamic_cast<Component*>(&object)) {
        if (component->_destroyPending) return;
        component->_destroyPending = true;
    } else {
        return; // assets belong to the asset store
    }
    _destroyQueue.push_back(object.Id());
}

void EngineCore::FlushDestruction(std::size_t from)
{
    // A destruction moment may ask for more destruction; it is handled in the same flush.
    for (std::size_t i = from; i < _destroyQueue.size(); ++i) {
        // An id whose object is already gone is passed over: when a parent and then its child are
        // queued, the child goes with the parent and its own id resolves to nothing.
        Object* object = ObjectRegistry::Get().Resolve(_destroyQueue[i]);
        if (!object) continue;
        if (auto* entity = dynamic_cast<SceneEntity*>(object)) DestroyNow(*entity);
        else if (auto* component = dynamic_cast<Component*>(object)) DestroyComponentNow(*component);
    }
    // Entries before from belong to an outer flush or to the end of the frame and must survive.
    _destroyQueue.resize(from);
    _moments.Compact();
}

void EngineCore::DestroyComponentNow(Component& component)
{
    _moments.RunDestruction(component);
    // Taken after the moments, while the component still exists to name its entity. The erase
    // below frees it, and its destructor calls ComponentMoments::Forget.
    std::vector<std::unique_ptr<Component>>& owned = component._entity->_components;
    auto it = std::find_if(owned.rbegin(), owned.rend(), [&component](const auto& c) { return c.get() == &component; });
    if (it != owned.rend()) owned.erase(std::next(it).base());
}

void EngineCore::DestroyNow(SceneEntity& entity)
{
    entity._destroyPending = true;
    while (!entity._children.empty()) DestroyNow(*entity._children.back());
    for (std::size_t i = entity._components.size(); i-- > 0;) _moments.RunDestruction(*entity._components[i]);
    std::unique_ptr<SceneEntity> owned = entity.ReleaseFromOwner();
    owned.reset();
}

Scene& EngineCore::CreateScene(std::string name, std::string path)
{
    // The list holds pointers, so the returned reference stays valid when the list grows.
    _scenes.push_back(std::make_unique<Scene>(std::move(name), std::move(path)));
    return *_scenes.back();
}

void EngineCore::FinishLoading(Scene& scene)
{
    const std::size_t queued = _destroyQueue.size();
    // Set before Adopt, so that FindFirst or FindAll in a creation call also searches this scene.
    scene._loaded = true;
    if (!_activeScene) _activeScene = &scene;
    // Index loop: creation calls may add roots to this scene.
    for (std::size_t i = 0; i < scene._roots.size(); ++i) scene._roots[i]->Adopt(&scene, true, true);
    FlushDestruction(queued);
}

void EngineCore::UnloadScene(Scene& scene)
{
    SceneUnloading(scene);
    while (!scene._roots.empty()) DestroyNow(*scene._roots.back());
    _moments.Compact();
    // The pointer must not outlive the scene, which erase_if frees; the caller's reference is dead
    // from then on too.
    if (_activeScene == &scene) _activeScene = nullptr;
    std::erase_if(_scenes, [&scene](const auto& owned) { return owned.get() == &scene; });
    if (!_activeScene)
        for (const auto& candidate : _scenes)
            if (candidate->_loaded) {
                _activeScene = candidate.get();
                break;
            }
}

Scene* EngineCore::FindScene(std::string_view name) const
{
    // Scenes that are still loading are found as well, but the persistent scene is not in this
    // list.
    for (const auto& scene : _scenes)
        if (scene->Name() == name) return scene.get();
    return nullptr;
}

bool EngineCore::SetActiveScene(Scene& scene)
{
    // A scene that is still loading is refused, and the active scene stays as it was.
    if (!scene._loaded) return false;
    _activeScene = &scene;
    return true;
}

Scene& EngineCore::PersistentScene()
{
    if (!_persistentScene) {
        _persistentScene = std::make_unique<Scene>("Persistent", "");
        _persistentScene->_loaded = true;
    }
    return *_persistentScene;
}

void EngineCore::KeepAcrossLoads(SceneEntity& entity)
{
    // A child is owned by its parent, so it becomes a root before its ownership can move between
    // scenes.
    if (entity._parent) entity.Detach();
    Scene& persistent = PersistentScene();
    if (entity._scene == &persistent || !entity._scene) return;
    std::unique_ptr<SceneEntity> owned = entity.ReleaseFromOwner();
    if (!owned) return;
    persistent._roots.push_back(std::move(owned));
    entity.Adopt(&persistent, true, true);
}

SceneEntity& EngineCore::CreateEntity(std::string name)
{
    Scene* scene = _activeScene ? _activeScene : &PersistentScene();
    return scene->AddRoot(std::make_unique<SceneEntity>(std::move(name)));
}

namespace {

// Builds the copy outside any scene and fills copies with original-to-copy pairs for both entities
// and components. The const_cast only makes the key type fit; the original is not changed through
// it.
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

// A separate pass after copying: if the first child refers to the second, the second has no copy
// yet while the first is being cloned.
void RemapTree(SceneEntity& entity, const ReferenceMap& map)
{
    for (const auto& owned : entity.Components()) {
        Component& component = *owned;
        if (const ReflectedType* type = TypeRegistry::Find(typeid(component))) type->Remap(component, map);
    }
    for (const auto& child : entity.Children()) RemapTree(*child, map);
}

} // namespace

SceneEntity& EngineCore::Copy(const SceneEntity& original)
{
    std::unordered_map<Object*, Object*> copies;
    std::unique_ptr<SceneEntity> copy = CopyTree(original, copies);
    copy->SetName(original.Name() + "(Clone)");
    RemapTree(*copy, [&copies](Object* object) -> Object* {
        auto it = copies.find(object);
        return it == copies.end() ? nullptr : it->second;
    });
    // Placed before AddRoot, so creation calls already see the final position. World values are
    // used because the original may be a child, whose local ones are relative to a parent the copy
    // lacks.
    copy->SetWorldPositionAndRotation(original.WorldPosition(), original.WorldRotation());
    Scene* scene = _activeScene ? _activeScene : &PersistentScene();
    return scene->AddRoot(std::move(copy));
}

void EngineCore::VisitLoaded(bool includeInactive, const std::function<void(Component&)>& visit) const
{
    auto walk = [&](const Scene& scene) {
        for (const auto& root : scene._roots) root->CollectInChildren(includeInactive, visit);
    };
    // Scenes still loading are skipped, so searches do not meet their half-built entities.
    for (const auto& scene : _scenes)
        if (scene->_loaded) walk(*scene);
    if (_persistentScene) walk(*_persistentScene);
}

void Destroy(Object& object)
{
    if (EngineCore* engine = EngineCore::Running()) engine->Destroy(object);
}

bool Application::IsPlaying() { return EngineCore::Running() && EngineCore::Running()->IsPlaying(); }
void Application::Quit()
{
    if (EngineCore* engine = EngineCore::Running()) engine->RequestQuit();
}
bool Application::IsQuitRequested() { return EngineCore::Running() && EngineCore::Running()->IsQuitRequested(); }
RuntimePlatform Application::Platform()
{
    // Without an engine, the answer equals the default value of the engine's own platform field.
    return EngineCore::Running() ? EngineCore::Running()->Platform() : RuntimePlatform::LinuxPlayer;
}

// The Time calls go straight through Running() and need an engine to exist.
double Time::GameTime() { return EngineCore::Running()->GameTime(); }
float Time::DeltaTime() { return EngineCore::Running()->DeltaTime(); }
double Time::RealTime() { return EngineCore::Running()->RealTime(); }
float Time::TimeScale() { return EngineCore::Running()->TimeScale(); }
void Time::SetTimeScale(float scale) { EngineCore::Running()->SetTimeScale(scale); }
std::uint64_t Time::FrameCount() { return EngineCore::Running()->FrameCount(); }

} // namespace platform

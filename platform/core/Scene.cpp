/*
 * Takes ownership of root entities and brings each tree in step with the scene: scene and live
 * flags first, then active flags, and activation last if the scene is loaded.
 */
#include "platform/core/Scene.h"

#include "platform/core/Engine.h"

namespace platform {

Scene::Scene(std::string name, std::string path) : _name(std::move(name)), _path(std::move(path)) {}

Scene::~Scene() = default;

SceneEntity& Scene::AddRoot(std::unique_ptr<SceneEntity> entity)
{
    SceneEntity& added = *entity;
    added._parent = nullptr;
    _roots.push_back(std::move(entity));
    added.SetSceneRecursive(this, _loaded);
    added.SyncActiveFlags(added._activeSelf);
    if (_loaded) added.ActivateLiveTree();
    return added;
}

void Scene::AddRoots(std::vector<std::unique_ptr<SceneEntity>> entities)
{
    // Creation calls may add further roots and reallocate _roots, so this batch is remembered by
    // entity address. Activating in a second pass lets the first root's creation code already find
    // the last one.
    std::vector<SceneEntity*> added;
    added.reserve(entities.size());
    for (auto& entity : entities) {
        SceneEntity& root = *entity;
        root._parent = nullptr;
        _roots.push_back(std::move(entity));
        root.SetSceneRecursive(this, _loaded);
        root.SyncActiveFlags(root._activeSelf);
        added.push_back(&root);
    }
    // Destruction asked for by a creation call is deferred, so every entity added is still here.
    if (_loaded)
        for (SceneEntity* root : added) root->ActivateLiveTree();
}

} // namespace platform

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

} // namespace platform

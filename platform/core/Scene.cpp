#include "platform/core/Scene.h"

#include "platform/core/EngineCore.h"

namespace platform {

Scene::Scene(std::string name, std::string path) : _name(std::move(name)), _path(std::move(path)) {}

Scene::~Scene() = default;

SceneEntity& Scene::AddRoot(std::unique_ptr<SceneEntity> entity)
{
    SceneEntity& added = *entity;
    added._parent = nullptr;
    _roots.push_back(std::move(entity));
    added.Adopt(this, _loaded, true);
    return added;
}

void Scene::AddRoots(std::vector<std::unique_ptr<SceneEntity>> entities)
{
    std::vector<SceneEntity*> added;
    added.reserve(entities.size());
    for (auto& entity : entities) {
        entity->_parent = nullptr;
        added.push_back(entity.get());
        _roots.push_back(std::move(entity));
    }
    // Destruction asked for by a creation call is deferred, so every entity added is still here.
    for (SceneEntity* root : added) root->Adopt(this, _loaded, true);
}

} // namespace platform

/*
 * Keeps an entity's place in the tree consistent: who owns it, which scene it belongs to, whether
 * it is live and whether it is active in the hierarchy. A move changes ownership first, then
 * counts the placement change, and calls Adopt last, since Adopt can run component code that
 * should see the finished tree. World transforms are not cached; the getters walk up the parent
 * chain, and the world setters convert into the parent's space before storing.
 */
#include "platform/core/SceneEntity.h"

#include "platform/core/TypeRegistry.h"
#include "platform/core/EngineCore.h"
#include "platform/core/Scene.h"

#include <algorithm>
#include <stdexcept>

namespace platform {

SceneEntity::SceneEntity(std::string name) : _name(std::move(name)) {}

SceneEntity::~SceneEntity()
{
    // Children and components go first, while this entity still exists for their destructors.
    _children.clear();
    _components.clear();
}

void SceneEntity::SetLayer(int layer) { _layer = std::clamp(layer, 0, 31); }

void SceneEntity::SetActive(bool active)
{
    if (_activeSelf == active) return;
    _activeSelf = active;
    // Below an inactive parent the result stays false either way, so Adopt returns early and only
    // the entity's own flag has changed.
    Adopt(_scene, _live, ParentActiveInHierarchy());
}

void SceneEntity::Adopt(Scene* scene, bool live, bool parentActive)
{
    const bool activeInHierarchy = _activeSelf && parentActive;
    // A tree below takes its place from this entity's, so a place unchanged here is unchanged below.
    if (scene == _scene && live == _live && activeInHierarchy == _activeInHierarchy) return;
    // The old state is saved before the fields are overwritten, because the transitions below
    // compare old with new.
    const bool wasLive = _live;
    const bool wasActive = _activeInHierarchy;
    _scene = scene;
    _live = live;
    _activeInHierarchy = activeInHierarchy;
    // Either going live while active or becoming active while live counts. An entity loaded
    // inactive gets nothing yet; a later SetActive(true) finds it live with wasActive false and
    // activates it. Moving between two loaded scenes changes neither flag, so no moments run.
    const bool activate = _live && _activeInHierarchy && (!wasLive || !wasActive);
    const bool deactivate = _live && wasLive && wasActive && !_activeInHierarchy;
    EngineCore* engine = activate || deactivate ? EngineCore::Running() : nullptr;
    // Index loops: a moment may add components or children while we walk.
    for (std::size_t i = 0; engine && i < _components.size(); ++i) {
        if (activate) engine->Moments().Activate(*_components[i]);
        else engine->Moments().Deactivate(*_components[i]);
    }
    // Children are visited even when this entity had no transition, since their scene may still
    // change. The active state is read from the field again, because a component may have switched
    // this entity during the loop above.
    for (std::size_t i = 0; i < _children.size(); ++i) _children[i]->Adopt(scene, live, _activeInHierarchy);
}

glm::mat4 SceneEntity::WorldMatrix() const
{
    // Applied right to left: scale, rotate, then translate. With scale 2, no rotation and position
    // (1, 0, 0), the local point (1, 0, 0) lands at (3, 0, 0).
    glm::mat4 local = glm::translate(glm::mat4(1.0f), _localPosition) * glm::mat4_cast(_localRotation) *
                      glm::scale(glm::mat4(1.0f), _localScale);
    return _parent ? _parent->WorldMatrix() * local : local;
}

glm::vec3 SceneEntity::WorldPosition() const
{
    // The entity's own rotation and scale do not move its origin, so the parent's matrix is
    // enough; w = 1 lets its translation apply.
    return _parent ? glm::vec3(_parent->WorldMatrix() * glm::vec4(_localPosition, 1.0f)) : _localPosition;
}

glm::quat SceneEntity::WorldRotation() const
{
    return _parent ? NormalizedRotation(_parent->WorldRotation() * _localRotation) : _localRotation;
}

glm::vec3 SceneEntity::LossyScale() const { return _parent ? _parent->LossyScale() * _localScale : _localScale; }

glm::vec3 SceneEntity::LocalPositionFor(glm::vec3 position) const
{
    // Undoes WorldPosition, so the parent's matrix must be invertible. Below an unrotated parent
    // at (10, 0, 0) with scale 2, world (14, 0, 0) becomes local (2, 0, 0).
    return _parent ? glm::vec3(glm::inverse(_parent->WorldMatrix()) * glm::vec4(position, 1.0f)) : position;
}

glm::quat SceneEntity::LocalRotationFor(glm::quat rotation) const
{
    return _parent ? glm::inverse(_parent->WorldRotation()) * rotation : rotation;
}

void SceneEntity::SetWorldPosition(glm::vec3 position) { SetLocalPosition(LocalPositionFor(position)); }

void SceneEntity::SetWorldRotation(glm::quat rotation) { SetLocalRotation(LocalRotationFor(rotation)); }

void SceneEntity::PlacementChanged()
{
    // The engine's total rises once per change, however many descendants the entity has; the
    // entities' own counts rise through the whole subtree.
    if (_live)
        if (EngineCore* engine = EngineCore::Running()) engine->CountPlacementChange();
    CountPlacementChange();
}

void SceneEntity::CountPlacementChange()
{
    ++_placementChanges;
    for (const auto& child : _children) child->CountPlacementChange();
}

void SceneEntity::SetWorldPositionAndRotation(glm::vec3 position, glm::quat rotation)
{
    // Both set before the one count of the change.
    _localPosition = LocalPositionFor(position);
    _localRotation = NormalizedRotation(LocalRotationFor(rotation));
    PlacementChanged();
}

glm::vec3 SceneEntity::Forward() const { return glm::normalize(WorldRotation() * glm::vec3(0.0f, 0.0f, 1.0f)); }

std::unique_ptr<SceneEntity> SceneEntity::ReleaseFromOwner()
{
    auto take = [this](std::vector<std::unique_ptr<SceneEntity>>& owners) -> std::unique_ptr<SceneEntity> {
        auto it = std::find_if(owners.rbegin(), owners.rend(), [this](const auto& owned) { return owned.get() == this; });
        if (it == owners.rend()) return nullptr;
        std::unique_ptr<SceneEntity> self = std::move(*it);
        // A reverse iterator's base is one element further on, so the step is needed to erase the
        // match itself. The pointer was moved out first, otherwise erasing would destroy the
        // entity.
        owners.erase(std::next(it).base());
        return self;
    };
    // The parent is asked first because a child also has a scene but is not among that scene's
    // roots.
    if (_parent) return take(_parent->_children);
    if (_scene) return take(_scene->_roots);
    return nullptr;
}

void SceneEntity::SetParent(SceneEntity* parent, bool keepWorldPlacement)
{
    if (parent == _parent) return;
    // IsDescendantOf counts the entity itself, so this also rejects parenting an entity to itself.
    // Either case would make a cycle of owners.
    if (parent && parent->IsDescendantOf(*this)) throw std::logic_error("an entity cannot be attached below itself");
    Scene* targetScene = parent ? parent->_scene : _scene;
    if (!parent && !targetScene) return; // a template's root stays its template's root

    // Read while the old parent chain is still in place.
    const glm::vec3 worldPosition = WorldPosition();
    const glm::quat worldRotation = WorldRotation();
    const glm::vec3 worldScale = LossyScale();

    std::unique_ptr<SceneEntity> self = ReleaseFromOwner();
    if (!self) throw std::logic_error("entity has no owner to detach from");
    _parent = parent;
    if (parent) parent->_children.push_back(std::move(self));
    else targetScene->_roots.push_back(std::move(self));
    if (keepWorldPlacement) {
        // _parent is already the new parent here, so these conversions work in its space. The
        // scale is divided per axis: world scale 6 below a parent of scale 3 becomes local 2.
        _localPosition = LocalPositionFor(worldPosition);
        _localRotation = NormalizedRotation(LocalRotationFor(worldRotation));
        const glm::vec3 parentScale = parent ? parent->LossyScale() : glm::vec3(1.0f);
        _localScale = worldScale / parentScale;
    }
    PlacementChanged();
    Adopt(targetScene, targetScene && targetScene->_loaded, ParentActiveInHierarchy());
}

SceneEntity* SceneEntity::FindChild(std::string_view name) const
{
    for (const auto& child : _children)
        if (child->_name == name) return child.get();
    return nullptr;
}

bool SceneEntity::IsDescendantOf(const SceneEntity& ancestor) const
{
    for (const SceneEntity* entity = this; entity; entity = entity->_parent)
        if (entity == &ancestor) return true;
    return false;
}

std::vector<const ReflectedType*> SceneEntity::AddRequiredComponents(std::type_index type)
{
    std::vector<const ReflectedType*> added;
    const ReflectedType* reflected = TypeRegistry::Find(type);
    if (!reflected) return added;
    for (const ReflectedType* required : reflected->RequiredComponents()) {
        // Checked afresh for each required type, so components attached earlier in this loop count
        // as present.
        const bool present = std::any_of(_components.begin(), _components.end(),
                                         [required](const auto& component) { return required->IsTypeOf(*component); });
        if (present || !required->CanCreate()) continue;
        Attach(required->CreateComponent());
        added.push_back(required);
    }
    return added;
}

Component& SceneEntity::Attach(std::unique_ptr<Component> component)
{
    Component& attached = *component;
    attached._entity = this;
    // A type set beforehand is kept; otherwise typeid on the reference finds the component's
    // dynamic type, not Component.
    if (!attached._type) attached._type = TypeRegistry::Find(typeid(attached));
    _components.push_back(std::move(component));
    // Activation follows the push, so code run by it can already find the component on its entity.
    if (_live && _activeInHierarchy)
        if (EngineCore* engine = EngineCore::Running()) engine->Moments().Activate(attached);
    return attached;
}

SceneEntity& SceneEntity::AddChild(std::unique_ptr<SceneEntity> child)
{
    SceneEntity& added = *child;
    added._parent = this;
    _children.push_back(std::move(child));
    added.PlacementChanged();
    added.Adopt(_scene, _live, _activeInHierarchy);
    return added;
}

} // namespace platform

#pragma once

#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/core/Rotation.h"

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <vector>

namespace platform {

class Scene;

/// An object of a scene: name, tag, layer, active flag, a transform in a parent-child hierarchy, components.
///
/// An entity is live while it belongs to a loaded scene; only then does the engine call its components'
/// moments. Entities held by templates are not live.
class SceneEntity final : public Object {
public:
    explicit SceneEntity(std::string name = "Entity");
    ~SceneEntity() override;

    [[nodiscard]] const std::string& Name() const { return _name; }
    void SetName(std::string name) { _name = std::move(name); }
    [[nodiscard]] const std::string& Tag() const { return _tag; }
    void SetTag(std::string tag) { _tag = std::move(tag); }
    /// The engine's tag comparison: exact and case-sensitive.
    [[nodiscard]] bool CompareTag(std::string_view tag) const { return _tag == tag; }
    /// Layer 0 to 31.
    [[nodiscard]] int Layer() const { return _layer; }
    void SetLayer(int layer);
    /// The entity's own active flag.
    [[nodiscard]] bool IsActiveSelf() const { return _activeSelf; }
    /// Active itself and every ancestor active.
    [[nodiscard]] bool IsActiveInHierarchy() const { return _activeInHierarchy; }
    /// Switches the entity on or off; components below change moments accordingly (routines end on switch-off).
    void SetActive(bool active);

    [[nodiscard]] glm::vec3 LocalPosition() const { return _localPosition; }
    [[nodiscard]] glm::quat LocalRotation() const { return _localRotation; }
    [[nodiscard]] glm::vec3 LocalScale() const { return _localScale; }
    void SetLocalPosition(glm::vec3 position)
    {
        _localPosition = position;
        PlacementChanged();
    }
    void SetLocalRotation(glm::quat rotation)
    {
        _localRotation = NormalizedRotation(rotation);
        PlacementChanged();
    }
    void SetLocalScale(glm::vec3 scale)
    {
        _localScale = scale;
        PlacementChanged();
    }
    /// Grows with every change that may move the entity in the world: of its own local placement or parent, or
    /// of an ancestor's; equal counts mean an unchanged world placement.
    [[nodiscard]] std::uint64_t PlacementChanges() const { return _placementChanges; }
    /// Local-to-world matrix (translation × rotation × scale, parents applied).
    [[nodiscard]] glm::mat4 WorldMatrix() const;
    [[nodiscard]] glm::vec3 WorldPosition() const;
    [[nodiscard]] glm::quat WorldRotation() const;
    /// World scale as the product of the local scales (exact without rotated non-uniform parents).
    [[nodiscard]] glm::vec3 LossyScale() const;
    void SetWorldPosition(glm::vec3 position);
    void SetWorldRotation(glm::quat rotation);
    void SetWorldPositionAndRotation(glm::vec3 position, glm::quat rotation);
    /// The world direction of the local +Z axis.
    [[nodiscard]] glm::vec3 Forward() const;

    [[nodiscard]] SceneEntity* Parent() const { return _parent; }
    [[nodiscard]] std::span<const std::unique_ptr<SceneEntity>> Children() const { return _children; }
    /// Attaches under `parent` (nullptr: a root of the entity's scene), keeping or not keeping world placement.
    void SetParent(SceneEntity* parent, bool keepWorldPlacement = true);
    /// Detaches to a root of its scene, keeping world position, rotation and scale.
    void Detach() { SetParent(nullptr, true); }
    /// The first direct child with that name, or nullptr.
    [[nodiscard]] SceneEntity* FindChild(std::string_view name) const;
    /// True when `ancestor` is this entity or above it.
    [[nodiscard]] bool IsDescendantOf(const SceneEntity& ancestor) const;
    /// The scene holding the entity (nullptr for a template's entities).
    [[nodiscard]] Scene* GetScene() const { return _scene; }

    [[nodiscard]] std::span<const std::unique_ptr<Component>> Components() const { return _components; }

    /// The first component of type T on this entity, or nullptr.
    template <typename T>
    [[nodiscard]] T* GetComponent() const
    {
        for (const auto& component : _components)
            if (auto* typed = dynamic_cast<T*>(component.get())) return typed;
        return nullptr;
    }

    /// Every component of type T on this entity, in attachment order.
    template <typename T>
    [[nodiscard]] std::vector<T*> GetComponents() const
    {
        std::vector<T*> found;
        for (const auto& component : _components)
            if (auto* typed = dynamic_cast<T*>(component.get())) found.push_back(typed);
        return found;
    }

    /// Components of type T on this entity and its descendants, in hierarchy order (self first, depth first).
    template <typename T>
    [[nodiscard]] std::vector<T*> GetComponentsInChildren(bool includeInactive) const
    {
        std::vector<T*> found;
        CollectInChildren(includeInactive, [&found](Component& component) {
            if (auto* typed = dynamic_cast<T*>(&component)) found.push_back(typed);
        });
        return found;
    }

    /// The first component of type T in hierarchy order, or nullptr.
    template <typename T>
    [[nodiscard]] T* GetComponentInChildren(bool includeInactive) const
    {
        auto found = GetComponentsInChildren<T>(includeInactive);
        return found.empty() ? nullptr : found.front();
    }

    /// Adds a component, after the components its type requires that the entity lacks; on a live active
    /// entity their creation and enabling run inside this call.
    template <typename T, typename... Args>
    T& AddComponent(Args&&... args)
    {
        static_assert(std::is_base_of_v<Component, T>);
        AddRequiredComponents(typeid(T));
        auto component = std::make_unique<T>(std::forward<Args>(args)...);
        T& added = *component;
        Attach(std::move(component));
        return added;
    }

    /// Adds, in declaration order, each component that the registered type `type` requires and this entity
    /// lacks; the types added.
    std::vector<const ReflectedType*> AddRequiredComponents(std::type_index type);
    /// Takes ownership of a component made elsewhere (the content loader's factories) and attaches it; the
    /// components its type requires are not added.
    Component& Attach(std::unique_ptr<Component> component);
    /// Adds a child entity made elsewhere, attached without changing its local placement.
    SceneEntity& AddChild(std::unique_ptr<SceneEntity> child);

    /// The entity's name.
    [[nodiscard]] std::string ToText() const override { return _name; }

private:
    friend class Component;
    friend class EngineCore;
    friend class Scene;

    template <typename Visit>
    void CollectInChildren(bool includeInactive, Visit&& visit) const
    {
        if (!includeInactive && !_activeInHierarchy) return;
        for (const auto& component : _components) visit(*component);
        for (const auto& child : _children) child->CollectInChildren(includeInactive, visit);
    }

    /// Takes the entity out of its parent's children or its scene's roots (searched from the back, where
    /// teardown works).
    std::unique_ptr<SceneEntity> ReleaseFromOwner();
    /// The one path by which a tree takes its place, once it is in its new owner: it joins `scene` (live
    /// when `live`) below a parent active or not, and creation, enabling or disabling run for whatever that
    /// changed, in hierarchy order. Every load, copy, re-parenting, keep-across-loads and switch goes here.
    void Adopt(Scene* scene, bool live, bool parentActive);
    [[nodiscard]] bool ParentActiveInHierarchy() const { return _parent ? _parent->_activeInHierarchy : true; }
    /// The local position and (unnormalised) rotation that give this world placement below the parent.
    [[nodiscard]] glm::vec3 LocalPositionFor(glm::vec3 position) const;
    [[nodiscard]] glm::quat LocalRotationFor(glm::quat rotation) const;
    /// Counts a change of the world placement here and below, and in the running engine's total for live entities.
    void PlacementChanged();
    void CountPlacementChange();

    std::string _name;
    std::string _tag = "Untagged";
    int _layer = 0;
    bool _activeSelf = true;
    bool _activeInHierarchy = true;
    bool _live = false;
    bool _destroyPending = false;
    glm::vec3 _localPosition{0.0f};
    glm::quat _localRotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 _localScale{1.0f};
    std::uint64_t _placementChanges = 0;
    SceneEntity* _parent = nullptr;
    Scene* _scene = nullptr;
    std::vector<std::unique_ptr<SceneEntity>> _children;
    std::vector<std::unique_ptr<Component>> _components;
};

} // namespace platform

#pragma once

#include "platform/core/Object.h"
#include "platform/core/Ref.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace platform {

class ComponentMoments;
class SceneEntity;
class Collider;
class ReflectedType;
class ResumableRoutine;
class RoutineHandle;

/// A part attached to one entity, with an enabled flag and the engine's moments.
///
/// Moments, in order for one component: OnCreate (first time it exists on an active entity), OnEnabled
/// (after creation and at every switch to enabled-and-active), OnFirstFrame (once, at the start of the
/// first frame step after enabling), OnFrame, OnTriggerContact, OnDisabled, OnDestroyed. A moment may
/// change the scene freely: destruction it asks for is deferred to the end of the frame.
class Component : public Object {
public:
    Component() = default;
    ~Component() override;

    /// The entity this component is attached to.
    [[nodiscard]] SceneEntity& Entity() const { return *_entity; }
    /// The authored enabled flag.
    [[nodiscard]] bool IsEnabled() const { return _enabled; }
    /// Switches the component on or off, calling OnEnabled or OnDisabled when its entity is active.
    void SetEnabled(bool enabled);
    /// Enabled and on an entity active in the hierarchy.
    [[nodiscard]] bool IsActiveAndEnabled() const;

    /// The type name the type registry knows this component by (its simple class name).
    [[nodiscard]] std::string TypeName() const;
    /// "EntityName (TypeName)".
    [[nodiscard]] std::string ToText() const override;

    /// Starts a routine owned by this component; its first part runs inside this call.
    RoutineHandle StartRoutine(ResumableRoutine routine);
    /// Stops one routine of this component; an ended or foreign handle is ignored.
    void StopRoutine(RoutineHandle& handle);
    /// Stops every routine this component owns.
    void StopAllRoutines();

protected:
    virtual void OnCreate() {}
    virtual void OnEnabled() {}
    virtual void OnFirstFrame() {}
    virtual void OnFrame() {}
    /// Another collider began to overlap a trigger on this entity (or this entity's trigger hit it).
    virtual void OnTriggerContact(Collider&) {}
    virtual void OnDisabled() {}
    virtual void OnDestroyed() {}

private:
    friend class SceneEntity;
    friend class EngineCore;
    friend class PhysicsWorld;
    friend class ComponentMoments;
    friend class RoutineScheduler;

    static constexpr std::uint32_t NotListed = ~std::uint32_t{0};

    SceneEntity* _entity = nullptr;
    const ReflectedType* _type = nullptr;
    bool _enabled = true;
    bool _enabledCalled = false; // OnEnabled ran more recently than OnDisabled
    bool _started = false;      // OnFirstFrame has run
    bool _destroyPending = false;
    ComponentMoments* _moments = nullptr; // set once OnCreate has run, until freed
    std::uint32_t _createdIndex = NotListed;
    std::uint32_t _unstartedIndex = NotListed;
    std::uint32_t _routineCount = 0; // running routines this component owns
};

} // namespace platform

#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace platform {

class Component;
class RoutineScheduler;

/// The one owner of the component moments: the creation-order list, which components still wait for their
/// first frame, and the calls of creation, enabling, disabling and destruction.
///
/// Within one moment components are called in creation order. A moment may change the scene freely: a
/// component destroyed meanwhile is skipped, one created meanwhile joins the walk of a later moment (the
/// first-frame walk takes it in the same pass).
class ComponentMoments {
public:
    explicit ComponentMoments(RoutineScheduler& routines) : _routines(routines) {}
    ComponentMoments(const ComponentMoments&) = delete;
    ComponentMoments& operator=(const ComponentMoments&) = delete;

    /// Creation (the first time) and enabling (when enabled on an active entity) of a live component.
    void Activate(Component& component);
    /// Disabling (when enabling ran last) and the end of the component's routines.
    void Deactivate(Component& component);
    /// The moment of a change of the enabled flag of a created component on a live active entity.
    void EnabledChanged(Component& component);
    /// Disabling, routine end and destruction moment of a component that is about to go.
    void RunDestruction(Component& component);

    void RunFirstFrames();
    void RunEveryFrame();

    /// Takes a component out of the lists as it is freed.
    void Forget(Component& component);
    /// Closes the gaps destroyed components left in the creation-order list; not while a moment walks it.
    void Compact();

    /// Number of components with creation run and not yet destroyed.
    [[nodiscard]] std::size_t LiveCount() const { return _liveCount; }

private:
    void Enable(Component& component);
    void Disable(Component& component);

    RoutineScheduler& _routines;
    std::vector<Component*> _created;   // creation order; nullptr where a component was freed
    std::vector<Component*> _unstarted; // enabled and waiting for their first frame; nullptr where freed
    std::size_t _liveCount = 0;
    bool _gaps = false;
    bool _walking = false;
};

} // namespace platform

/*
 * Calls the moments of components and keeps the two lists behind them. Activate enters a component
 * in _created the first time, and Enable queues it in _unstarted until RunFirstFrames takes it;
 * from then on RunEveryFrame calls it while it is enabled. Each component stores its index in both
 * lists, so Forget can blank its slots without a search, and Compact later closes the gaps in
 * _created.
 */
#include "platform/core/ComponentMoments.h"

#include "platform/core/Component.h"
#include "platform/core/RoutineScheduler.h"
#include "platform/core/SceneEntity.h"

#include <algorithm>

namespace platform {

void ComponentMoments::Activate(Component& component)
{
    // A null _moments means creation has not run. It is set before OnCreate, so a nested Activate
    // cannot create the component twice.
    if (!component._moments) {
        component._moments = this;
        component._createdIndex = static_cast<std::uint32_t>(_created.size());
        _created.push_back(&component);
        ++_liveCount;
        component.OnCreate();
    }
    // OnCreate may have switched the component or its entity, so the state is tested afresh.
    if (component._enabled && !component._enabledCalled && component._entity->IsActiveInHierarchy()) Enable(component);
}

void ComponentMoments::Enable(Component& component)
{
    // Set before the call, so that SetEnabled(false) inside OnEnabled still leads to Disable.
    component._enabledCalled = true;
    if (!component._started && component._unstartedIndex == Component::NotListed) {
        component._unstartedIndex = static_cast<std::uint32_t>(_unstarted.size());
        _unstarted.push_back(&component);
    }
    component.OnEnabled();
}

void ComponentMoments::Disable(Component& component)
{
    component._enabledCalled = false;
    component.OnDisabled();
}

void ComponentMoments::Deactivate(Component& component)
{
    if (component._enabledCalled) Disable(component);
    // Routines end when the entity goes inactive, not with the enabled flag: EnabledChanged leaves
    // them running.
    _routines.StopAllOwnedBy(component);
}

void ComponentMoments::EnabledChanged(Component& component)
{
    if (component._enabled && !component._enabledCalled) Enable(component);
    else if (!component._enabled && component._enabledCalled) Disable(component);
}

void ComponentMoments::RunDestruction(Component& component)
{
    component._destroyPending = true;
    Deactivate(component);
    if (component._moments) component.OnDestroyed();
}

void ComponentMoments::RunFirstFrames()
{
    if (_unstarted.empty()) return;
    // Enabling order can differ from creation order (a component enabled late); the moment keeps creation order.
    auto byCreation = [](const Component* a, const Component* b) {
        return (a ? a->_createdIndex : 0) < (b ? b->_createdIndex : 0);
    };
    if (!std::is_sorted(_unstarted.begin(), _unstarted.end(), byCreation)) {
        std::stable_sort(_unstarted.begin(), _unstarted.end(), byCreation);
        // Forget finds slots through _unstartedIndex, so sorting must renumber: creation indices
        // queued as 2, 0, 1 become 0, 1, 2.
        for (std::size_t i = 0; i < _unstarted.size(); ++i)
            if (_unstarted[i]) _unstarted[i]->_unstartedIndex = static_cast<std::uint32_t>(i);
    }
    // Components enabled by a first-frame call are started in this same pass.
    _walking = true;
    for (std::size_t i = 0; i < _unstarted.size(); ++i) {
        Component* component = _unstarted[i];
        if (!component) continue;
        _unstarted[i] = nullptr;
        // Delisted before the test below, so a component skipped as disabled is queued again by
        // its next Enable.
        component->_unstartedIndex = Component::NotListed;
        if (component->_started || !component->_enabledCalled) continue;
        component->_started = true;
        component->OnFirstFrame();
    }
    _unstarted.clear();
    _walking = false;
}

void ComponentMoments::RunEveryFrame()
{
    _walking = true;
    const std::size_t count = _created.size(); // components created meanwhile wait for the next frame
    for (std::size_t i = 0; i < count; ++i) {
        Component* component = _created[i];
        if (component && component->_started && component->_enabledCalled) component->OnFrame();
    }
    _walking = false;
}

void ComponentMoments::Forget(Component& component)
{
    _created[component._createdIndex] = nullptr;
    if (component._unstartedIndex != Component::NotListed) _unstarted[component._unstartedIndex] = nullptr;
    component._moments = nullptr;
    --_liveCount;
    _gaps = true;
}

void ComponentMoments::Compact()
{
    // Shifting entries during a walk would upset its index; _gaps stays set, so a later call does
    // the work.
    if (!_gaps || _walking) return;
    _gaps = false;
    std::erase(_created, nullptr);
    // With slots A, null, C, the entry C moves from index 2 to 1, and its stored index must
    // follow.
    for (std::size_t i = 0; i < _created.size(); ++i) _created[i]->_createdIndex = static_cast<std::uint32_t>(i);
}

} // namespace platform

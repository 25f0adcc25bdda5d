#include "platform/xr/XRPokeFilter.h"

#include "platform/core/Ref.h"

#include <algorithm>
#include <cmath>

namespace platform {

BindingsGroup::Binding XRPokeFilter::SubscribePokeState(Listener listener)
{
    const std::uint64_t id = ++_nextListenerId;
    _listeners.emplace_back(id, std::move(listener));
    // The binding may outlive the filter: it reaches it through a liveness-tested reference.
    return BindingsGroup::Binding([filter = Ref<XRPokeFilter>(this), id] {
        if (XRPokeFilter* live = filter.Get()) live->Unsubscribe(id);
    });
}

void XRPokeFilter::SetInteractionStrength(float strength)
{
    const float clamped = std::isnan(strength) ? 0.0f : std::clamp(strength, 0.0f, 1.0f);
    if (clamped == _state.interactionStrength) return;
    _state.interactionStrength = clamped;
    const PokeState reported = _state;
    // A snapshot, so that listeners may change the subscriptions; one ended meanwhile is not called.
    const auto listeners = _listeners;
    for (const auto& [id, listener] : listeners)
        if (IsSubscribed(id)) listener(reported);
}

void XRPokeFilter::Unsubscribe(std::uint64_t id)
{
    std::erase_if(_listeners, [id](const auto& entry) { return entry.first == id; });
}

bool XRPokeFilter::IsSubscribed(std::uint64_t id) const
{
    return std::any_of(_listeners.begin(), _listeners.end(), [id](const auto& entry) { return entry.first == id; });
}

} // namespace platform

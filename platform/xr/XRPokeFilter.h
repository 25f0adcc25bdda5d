#pragma once

#include "platform/core/Component.h"
#include "platform/core/TypeBuilder.h"
#include "platform/xr/BindingsGroup.h"

#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

namespace platform {

/// Turns a poke (a press by touch) of its entity into an observable poke state.
///
/// The interaction layer's poke detection, tests and scenarios report the press depth with
/// SetInteractionStrength. A listener may subscribe or end subscriptions while it is called; a listener
/// added then is first called at the next change.
class XRPokeFilter : public Component {
public:
    /// What the filter reports of a poke.
    struct PokeState {
        /// How far the entity is pressed: 0 not at all, 1 fully.
        float interactionStrength = 0.0f;
    };
    /// Called with the new poke state.
    using Listener = std::function<void(const PokeState&)>;

    /// Calls `listener` on every later change of the poke state (not with the current one) until the
    /// returned binding ends.
    [[nodiscard]] BindingsGroup::Binding SubscribePokeState(Listener listener);
    /// Sets the interaction strength (clamped to 0..1, NaN read as 0); listeners are called when it changed.
    void SetInteractionStrength(float strength);
    /// Number of listeners subscribed now.
    [[nodiscard]] std::size_t SubscriberCount() const { return _listeners.size(); }

    template <typename T>
    static void Reflect(TypeBuilder<T>& type)
    {
        type.Method("SetInteractionStrength", &XRPokeFilter::SetInteractionStrength);
    }

private:
    void Unsubscribe(std::uint64_t id);
    [[nodiscard]] bool IsSubscribed(std::uint64_t id) const;

    PokeState _state;
    std::vector<std::pair<std::uint64_t, Listener>> _listeners;
    std::uint64_t _nextListenerId = 0;
};

} // namespace platform

#pragma once

#include "platform/content/FieldCodec.h"
#include "platform/core/LifecycleComponent.h"
#include "platform/core/Ref.h"
#include "platform/rendering/Light.h"
#include "platform/xr/BindingsGroup.h"
#include "platform/xr/XRPokeFilter.h"

/// A push button worked by a finger poke that switches a light: each new press reported at or past
/// `triggerThreshold` flips the light, at most once per `cooldownDuration` seconds of game time.
///
/// It listens to the poke filter's state while enabled; without a poke filter it logs an error and switches
/// itself off.
class PushButtonToggleHandler : public platform::LifecycleComponent {
public:
    template <typename T>
    static void Reflect(platform::TypeBuilder<T>& type)
    {
        type.Field("triggerThreshold", &PushButtonToggleHandler::triggerThreshold)
            .Heading("Settings")
            .Range(0.0, 1.0)
            .Tooltip("How deep the button must be pressed to trigger (0-1). Higher = harder press.")
            .Field("cooldownDuration", &PushButtonToggleHandler::cooldownDuration)
            .Tooltip("Minimum seconds between toggles to prevent accidental double-clicks.")
            .Field("testLight", &PushButtonToggleHandler::testLight)
            .Heading("References")
            .Field("pokeFilter", &PushButtonToggleHandler::pokeFilter);
    }

protected:
    /// Finds the poke filter, shows the light state and subscribes to the poke state.
    void OnEnabled() override;
    /// Drops the subscription.
    void OnDisabled() override;

private:
    void OnPokeStateChanged(const platform::XRPokeFilter::PokeState& state);
    void ToggleLight();
    void SetLightState(bool on);

    // Settings
    /// How deep the button must be pressed to trigger (0-1). Higher = harder press.
    float triggerThreshold = 0.5f;
    /// Minimum seconds between toggles to prevent accidental double-clicks.
    float cooldownDuration = 0.2f;

    // References
    /// The light that the button switches.
    platform::Ref<platform::Light> testLight;
    /// The filter whose poke state drives the button; looked up on the own entity when unset.
    platform::Ref<platform::XRPokeFilter> pokeFilter;

    platform::BindingsGroup _bindingsGroup;
    bool _isLightOn = false;
    bool _wasPressed = false;
    double _lastToggleTime = -1.0;
};

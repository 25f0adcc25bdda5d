#include "PushButtonToggleHandler.h"

#include "Utility/GameTimeSpan.h"

#include "platform/core/Log.h"
#include "platform/core/SceneEntity.h"
#include "platform/core/Time.h"

void PushButtonToggleHandler::OnEnabled()
{
    if (!pokeFilter) pokeFilter = Entity().GetComponent<platform::XRPokeFilter>();
    if (!pokeFilter) {
        platform::Log::Error(
            "PushButtonToggleHandler: poke filter missing (none assigned and none on the entity); switching off", this);
        SetEnabled(false);
        return;
    }
    SetLightState(_isLightOn);
    _bindingsGroup.AddBinding(pokeFilter->SubscribePokeState(
        [this](const platform::XRPokeFilter::PokeState& state) { OnPokeStateChanged(state); }));
}

void PushButtonToggleHandler::OnDisabled() { _bindingsGroup.Clear(); }

void PushButtonToggleHandler::OnPokeStateChanged(const platform::XRPokeFilter::PokeState& state)
{
    const bool pressed = state.interactionStrength >= triggerThreshold;
    const double now = platform::Time::GameTime();
    if (pressed && !_wasPressed && now >= _lastToggleTime + GameTimeSpan(cooldownDuration)) {
        ToggleLight();
        _lastToggleTime = now;
    }
    _wasPressed = pressed;
}

void PushButtonToggleHandler::ToggleLight()
{
    _isLightOn = !_isLightOn;
    SetLightState(_isLightOn);
    platform::Log::Info(std::string("Button Toggled! Light is now: ") + (_isLightOn ? "ON" : "OFF"));
}

void PushButtonToggleHandler::SetLightState(bool on)
{
    if (platform::Light* light = testLight.Get()) light->SetEnabled(on);
}

/*
 * Turns a touch switch between two angles. A trigger contact that passes the tag and cooldown
 * tests flips the state, which only sets a target angle; OnFrame then moves the shown angle
 * towards it and writes the rotation. OnCreate must run first, since each rotation is built on the
 * rest pose it stores.
 */
#include "TriggerSwitchToggle.h"

#include "Utility/GameTimeSpan.h"

#include "platform/core/Log.h"
#include "platform/core/SceneEntity.h"
#include "platform/core/Time.h"
#include "platform/physics/Collider.h"
#include "platform/rendering/Gizmos.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

/// Equal within a millionth of the larger magnitude, or within eight of the smallest positive floats.
bool Approximately(float a, float b)
{
    // The small floor matters near zero: for two zeros the relative part is 0, and the strict
    // comparison below would call them different.
    const float tolerance =
        std::max(1e-6f * std::max(std::abs(a), std::abs(b)), std::numeric_limits<float>::denorm_min() * 8.0f);
    return std::abs(b - a) < tolerance;
}

} // namespace

void TriggerSwitchToggle::SetSwitchState(bool state)
{
    isOn = state;
    _targetAngle = isOn ? onAngle : offAngle;
}

void TriggerSwitchToggle::OnCreate()
{
    platform::SceneEntity& entity = Entity();
    _initialRotation = entity.LocalRotation();

    // The start setting replaces any authored isOn value. Copying the target into the current
    // angle next shows the state at once, without easing.
    SetSwitchState(startOn);
    _currentAngle = _targetAngle;
    ApplyRotation(_currentAngle);

    if (toggleSound) {
        _audioSource = entity.GetComponent<platform::AudioSource>();
        if (!_audioSource) {
            auto& added = entity.AddComponent<platform::AudioSource>();
            added.playOnAwake = false;
            added.spatialBlend = 1.0f;
            _audioSource = added;
        }
    }

    const auto colliders = entity.GetComponents<platform::Collider>();
    if (std::any_of(colliders.begin(), colliders.end(), [](const platform::Collider* c) { return !c->IsTrigger(); }))
        platform::Log::Warning("[TriggerSwitchToggle] " + entity.Name() +
                               ": its box collider should be set as a trigger for touch detection");
}

void TriggerSwitchToggle::OnTriggerContact(platform::Collider& other)
{
    if (!ShouldDetect(other)) return;
    const double now = platform::Time::GameTime();
    // With a cooldown of 0.3, a toggle at 5.0 makes a contact at 5.2 ignored. Ignored contacts do
    // not extend the cooldown, and the initial time of -10 lets a touch at time 0 through.
    if (now < _lastToggleTime + GameTimeSpan(toggleCooldown)) return;
    Toggle();
    _lastToggleTime = now;
}

void TriggerSwitchToggle::OnFrame()
{
    if (Approximately(_currentAngle, _targetAngle)) return;
    // At speed 10 a 0.02 s frame gives t = 0.2, so a turn from 0 to -40 shows -8, then -14.4. The
    // clamp stops a long frame from overshooting: from 0.1 s on, the angle lands on the target.
    const float t = std::clamp(platform::Time::DeltaTime() * animationSpeed, 0.0f, 1.0f);
    // At t = 1 the target itself, which a + (b - a) * 1 may miss by a rounding.
    _currentAngle = t >= 1.0f ? _targetAngle : _currentAngle + (_targetAngle - _currentAngle) * t;
    ApplyRotation(_currentAngle);
}

void TriggerSwitchToggle::DrawSelected(platform::Gizmos& gizmos) const
{
    const platform::SceneEntity& entity = Entity();
    gizmos.SetColor(isOn ? platform::Color{0.0f, 1.0f, 0.0f, 1.0f} : platform::Color{1.0f, 0.0f, 0.0f, 1.0f});
    gizmos.DrawWireSphere(entity.WorldPosition(), 0.02f);
    gizmos.SetColor(platform::Color{1.0f, 0.92156863f, 0.015686275f, 1.0f});
    gizmos.DrawRay(entity.WorldPosition(), entity.WorldRotation() * rotationAxis * 0.05f);
}

bool TriggerSwitchToggle::ShouldDetect(const platform::Collider& other) const
{
    return controllerTag.empty() || other.Entity().CompareTag(controllerTag);
}

void TriggerSwitchToggle::Toggle()
{
    SetSwitchState(!isOn);
    if (platform::AudioClip* clip = toggleSound.Get())
        if (platform::AudioSource* source = _audioSource.Get()) source->PlayOneShot(*clip);
    platform::Log::Info("[TriggerSwitchToggle] " + Entity().Name() + " toggled to: " + (isOn ? "ON" : "OFF"));
}

void TriggerSwitchToggle::ApplyRotation(float angle)
{
    // angleAxis needs a unit axis, so the authored one is normalised; a zero axis gives no turn
    // instead of a division by zero.
    const float length = glm::length(rotationAxis);
    const glm::quat turn = length > 0.0f ? glm::angleAxis(glm::radians(angle), rotationAxis / length)
                                         : glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
    // Starting from the stored rest pose keeps turns from adding up over frames, and multiplying
    // on the right turns about the switch's own local axis.
    Entity().SetLocalRotation(_initialRotation * turn);
}

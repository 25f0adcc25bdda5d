#pragma once

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/content/FieldCodec.h"
#include "platform/core/LifecycleComponent.h"
#include "platform/core/Ref.h"

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <string>

namespace platform {
class Collider;
class Gizmos;
} // namespace platform

/// A flip switch worked by touch: each accepted trigger contact flips its state, plays the optional click,
/// logs the new state and starts an eased turn towards the state's angle about `rotationAxis`.
///
/// Angles are in degrees about the local axis, relative to the entity's local rotation at creation. Touches
/// are accepted from colliders tagged `controllerTag` (any collider when it is empty), at most once per
/// `toggleCooldown` seconds of game time.
class TriggerSwitchToggle : public platform::LifecycleComponent {
public:
    /// The switch's state: true when on.
    [[nodiscard]] bool GetSwitchState() const { return isOn; }
    /// Sets the state and the angle eased towards, silently: no sound, no line, the cooldown untouched.
    void SetSwitchState(bool state);

    template <typename T>
    static void Reflect(platform::TypeBuilder<T>& type)
    {
        type.Field("rotationAxis", &TriggerSwitchToggle::rotationAxis)
            .Heading("Switch Settings")
            .Tooltip("Rotation axis in local space (usually Z for left-right flip)")
            .Field("offAngle", &TriggerSwitchToggle::offAngle)
            .Tooltip("Angle when switch is OFF (down position)")
            .Field("onAngle", &TriggerSwitchToggle::onAngle)
            .Tooltip("Angle when switch is ON (up/default position)")
            .Field("animationSpeed", &TriggerSwitchToggle::animationSpeed)
            .Tooltip("Speed of switch animation")
            .Field("startOn", &TriggerSwitchToggle::startOn)
            .Tooltip("Should the switch start in the ON position?")
            .Field("isOn", &TriggerSwitchToggle::isOn)
            .Tooltip("Current state of the switch (read-only at runtime)")
            .Field("controllerTag", &TriggerSwitchToggle::controllerTag)
            .Heading("Detection Settings")
            .Tooltip("Tag to detect on the controller collider. Leave empty to detect any collider.")
            .Field("toggleCooldown", &TriggerSwitchToggle::toggleCooldown)
            .Tooltip("Cooldown between toggles to prevent rapid switching")
            .Field("toggleSound", &TriggerSwitchToggle::toggleSound)
            .Heading("Audio (Optional)")
            .Tooltip("Sound to play when switch toggles")
            .Method("SetSwitchState", &TriggerSwitchToggle::SetSwitchState)
            .DrawSelected(&TriggerSwitchToggle::DrawSelected);
    }

protected:
    /// Takes the rest pose, shows the start state at once, prepares the audio source and checks the collider.
    void OnCreate() override;
    void OnTriggerContact(platform::Collider& other) override;
    /// Eases the shown angle towards the state's angle.
    void OnFrame() override;

private:
    /// In the authoring tool, while selected: a wire sphere in the state's colour, then the axis as a ray.
    void DrawSelected(platform::Gizmos& gizmos) const;
    [[nodiscard]] bool ShouldDetect(const platform::Collider& other) const;
    void Toggle();
    void ApplyRotation(float angle);

    // Switch Settings
    /// Rotation axis in local space (usually Z for left-right flip)
    glm::vec3 rotationAxis{0.0f, 0.0f, 1.0f};
    /// Angle when switch is OFF (down position)
    float offAngle = -40.0f;
    /// Angle when switch is ON (up/default position)
    float onAngle = 0.0f;
    /// Speed of switch animation
    float animationSpeed = 10.0f;
    /// Should the switch start in the ON position?
    bool startOn = true;
    /// Current state of the switch (read-only at runtime)
    bool isOn = false;

    // Detection Settings
    /// Tag to detect on the controller collider. Leave empty to detect any collider.
    std::string controllerTag = "ControllerTouch";
    /// Cooldown between toggles to prevent rapid switching
    float toggleCooldown = 0.3f;

    // Audio (Optional)
    /// Sound to play when switch toggles
    platform::Ref<platform::AudioClip> toggleSound;

    glm::quat _initialRotation{1.0f, 0.0f, 0.0f, 0.0f};
    float _currentAngle = 0.0f;
    float _targetAngle = 0.0f;
    double _lastToggleTime = -10.0;
    platform::Ref<platform::AudioSource> _audioSource;
};

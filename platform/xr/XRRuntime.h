#pragma once

#include "platform/xr/XRDisplaySubsystem.h"

#include <memory>
#include <span>
#include <string>
#include <vector>

namespace platform {

class XRSettings;

/// The device profiles the player can run with.
enum class DeviceProfile {
    Quest,     ///< a standalone headset of the vendor family
    OtherXR,   ///< an XR device of another maker
    Simulator, ///< the desktop simulator, no XR
};

/// What the XR layer reports: management settings, display subsystems, the device model and the eye texture.
///
/// The engine owns one (`Engine::XR()`); it starts as the desktop simulator. Everything here is readable
/// before the first scene loads. The static facades XRSettings, XRDisplaySubsystem, XRDevice and
/// XREyeTexture read the running engine's runtime.
class XRRuntime {
public:
    /// The desktop simulator: settings without a manager, no displays, a desktop model, no eye texture.
    XRRuntime();
    XRRuntime(const XRRuntime&) = delete;
    XRRuntime& operator=(const XRRuntime&) = delete;
    ~XRRuntime();

    /// Selects what the XR layer reports from now on, and the running engine's platform (set before the launch).
    void ApplyProfile(DeviceProfile profile);

    /// The general XR settings, or nullptr when there are none.
    [[nodiscard]] XRSettings* Settings() const { return _settings.get(); }
    /// Replaces the settings by new ones without a manager; the old ones read as destroyed.
    XRSettings& CreateSettings();
    /// Removes the settings (and their manager).
    void RemoveSettings();

    /// The display subsystems in listing order, running or not.
    [[nodiscard]] std::span<const XRDisplaySubsystem> Displays() const { return _displays; }
    void SetDisplays(std::vector<XRDisplaySubsystem> displays) { _displays = std::move(displays); }

    /// The device model text, as the device names itself.
    [[nodiscard]] const std::string& DeviceModel() const { return _deviceModel; }
    void SetDeviceModel(std::string model) { _deviceModel = std::move(model); }

    /// The eye texture's size at resolution scale 1 (0 × 0 without an XR display).
    void SetEyeTextureBaseSize(int width, int height);
    /// Asks for eye textures of `scale` times the base size; the value is kept unchanged, unclamped.
    void SetEyeTextureResolutionScale(float scale) { _eyeTextureScale = scale; }
    [[nodiscard]] float EyeTextureResolutionScale() const { return _eyeTextureScale; }
    /// The base width times the scale, rounded to the nearest pixel, never below 0.
    [[nodiscard]] int EyeTextureWidth() const { return Scaled(_eyeTextureBaseWidth); }
    /// The base height times the scale, rounded to the nearest pixel, never below 0.
    [[nodiscard]] int EyeTextureHeight() const { return Scaled(_eyeTextureBaseHeight); }

private:
    [[nodiscard]] int Scaled(int base) const;

    std::unique_ptr<XRSettings> _settings;
    std::vector<XRDisplaySubsystem> _displays;
    std::string _deviceModel;
    int _eyeTextureBaseWidth = 0;
    int _eyeTextureBaseHeight = 0;
    float _eyeTextureScale = 1.0f;
};

} // namespace platform

/*
 * Keeps the state that the static XR facades read: settings, displays, device model, and the eye
 * texture's base size and scale. ApplyProfile rewrites all of it for one device, while the setters
 * change single parts. Eye texture sizes are not stored but computed by Scaled on each read, so a
 * new base or scale shows at once.
 */
#include "platform/xr/XRRuntime.h"

#include "platform/core/EngineCore.h"
#include "platform/xr/XRManager.h"
#include "platform/xr/XRSettings.h"

#include <cmath>
#include <limits>

namespace platform {

namespace {

constexpr const char* DesktopModel = "Desktop PC (Simulator)";

} // namespace

XRRuntime::XRRuntime() : _settings(std::make_unique<XRSettings>()), _deviceModel(DesktopModel) {}

// Defaulted here because deleting the settings needs the complete XRSettings type, which the
// header only declares.
XRRuntime::~XRRuntime() = default;

XRSettings& XRRuntime::CreateSettings()
{
    _settings = std::make_unique<XRSettings>();
    return *_settings;
}

void XRRuntime::RemoveSettings() { _settings.reset(); }

void XRRuntime::SetEyeTextureBaseSize(int width, int height)
{
    _eyeTextureBaseWidth = width;
    _eyeTextureBaseHeight = height;
}

int XRRuntime::Scaled(int base) const
{
    // In double, clamped before the conversion: a huge scale gives the largest size, not a wrapped one.
    const double size = std::round(static_cast<double>(base) * _eyeTextureScale);
    // Written as a negated comparison so that NaN, from a NaN scale or from 0 times infinity, also
    // ends as 0.
    if (!(size > 0.0)) return 0;
    // A base of 2064 at scale 1.5 gives 3096; a product beyond int's range stops at its maximum,
    // since casting it would be undefined.
    return size >= static_cast<double>(std::numeric_limits<int>::max()) ? std::numeric_limits<int>::max()
                                                                        : static_cast<int>(size);
}

void XRRuntime::ApplyProfile(DeviceProfile profile)
{
    // Holds for both headset profiles; only the simulator case overrides it.
    RuntimePlatform platform = RuntimePlatform::Android;
    // A scale asked for under an earlier profile does not carry over.
    _eyeTextureScale = 1.0f;
    switch (profile) {
    case DeviceProfile::Quest:
        CreateSettings().CreateManager().SetInitializationComplete(true);
        _displays = {XRDisplaySubsystem("oculus display", true)};
        _deviceModel = "Oculus Quest 3";
        SetEyeTextureBaseSize(2064, 2208);
        break;
    case DeviceProfile::OtherXR:
        CreateSettings().CreateManager().SetInitializationComplete(true);
        // The vendor family's display is installed but idle; another maker's display runs.
        _displays = {XRDisplaySubsystem("oculus display", false), XRDisplaySubsystem("generic xr display", true)};
        _deviceModel = "Generic XR Headset";
        SetEyeTextureBaseSize(1832, 1920);
        break;
    case DeviceProfile::Simulator:
        // Fresh settings also drop the manager that an earlier headset profile created.
        CreateSettings();
        _displays.clear();
        _deviceModel = DesktopModel;
        SetEyeTextureBaseSize(0, 0);
        platform = RuntimePlatform::LinuxPlayer;
        break;
    }
    if (EngineCore* engine = EngineCore::Running()) engine->SetPlatform(platform);
}

} // namespace platform

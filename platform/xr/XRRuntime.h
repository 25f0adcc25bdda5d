#pragma once

namespace platform {

/// The device profiles the player can run with.
enum class DeviceProfile {
    Quest,     ///< a standalone headset of the vendor family
    OtherXR,   ///< an XR device of another maker
    Simulator, ///< the desktop simulator, no XR
};

/// What the XR layer reports for the selected device profile.
class XRRuntime {
public:
    /// Selects what the XR layer reports from now on (set before the launch).
    void ApplyProfile(DeviceProfile) {}
};

} // namespace platform

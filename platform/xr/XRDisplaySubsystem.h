#pragma once

#include <span>
#include <string>
#include <utility>

namespace platform {

/// One XR display subsystem as the runtime lists it: its descriptor's identifier and whether it runs.
class XRDisplaySubsystem {
public:
    XRDisplaySubsystem(std::string descriptorId, bool running) : _descriptorId(std::move(descriptorId)), _running(running) {}

    /// The running engine's display subsystems in listing order (empty when no engine runs).
    [[nodiscard]] static std::span<const XRDisplaySubsystem> All();

    /// The identifier of the subsystem's descriptor, spelled as its provider gives it.
    [[nodiscard]] const std::string& DescriptorId() const { return _descriptorId; }
    /// True while the display subsystem runs.
    [[nodiscard]] bool IsRunning() const { return _running; }

private:
    std::string _descriptorId;
    bool _running;
};

} // namespace platform

#pragma once

#include <string>

namespace platform {

/// The device the application runs on, as it names itself.
class XRDevice {
public:
    /// The running engine's device model text ("" when no engine runs).
    [[nodiscard]] static std::string Model();
};

} // namespace platform

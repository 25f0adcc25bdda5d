#pragma once

#include "platform/core/Object.h"

namespace platform {

/// The XR manager of the management settings: it reports whether XR initialisation has completed.
class XRManager final : public Object {
public:
    /// True once XR has been initialised and runs.
    [[nodiscard]] bool IsInitializationComplete() const { return _initializationComplete; }
    void SetInitializationComplete(bool complete) { _initializationComplete = complete; }

private:
    bool _initializationComplete = false;
};

} // namespace platform

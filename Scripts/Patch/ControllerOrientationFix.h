#pragma once

#include "platform/core/LifecycleComponent.h"
#include "platform/core/TypeBuilder.h"

namespace Patch {

/// Sits on a controller-model entity: the first time it is enabled it mirrors the model vertically on a
/// headset (XR initialised, or the platform is Android) and sets it upright in the desktop simulator.
///
/// Every enabling writes one line; only the first sets the vertical scale, to exactly -1 or 1.
class ControllerOrientationFix : public platform::LifecycleComponent {
public:
    template <typename T>
    static void Reflect(platform::TypeBuilder<T>&)
    {
    }

protected:
    void OnEnabled() override;

private:
    bool _hasAppliedFix = false;
};

} // namespace Patch

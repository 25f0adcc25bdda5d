#pragma once

#include "platform/content/FieldCodec.h"
#include "platform/core/LifecycleComponent.h"

/// Sets the XR eye-texture resolution scale once, on its first frame, and logs the eye-texture size that results.
class XRResolutionScaler : public platform::LifecycleComponent {
public:
    template <typename T>
    static void Reflect(platform::TypeBuilder<T>& type)
    {
        type.Field("resolutionScale", &XRResolutionScaler::resolutionScale)
            .Tooltip("Resolution scale multiplier (1.0 = native, 1.2 = 120% resolution)")
            .Range(0.5, 2.0);
    }

protected:
    void OnFirstFrame() override;

private:
    /// Resolution scale multiplier (1.0 = native, 1.2 = 120% resolution)
    /// Authored between 0.5 and 2.0; passed on unclamped.
    float resolutionScale = 1.4f;
};

#pragma once

#include "platform/content/FieldCodec.h"

namespace platform {

/// One key of an animation curve: a value at a time, with the slopes the curve leaves and enters it with.
struct Keyframe {
    float time = 0.0f;       ///< where the key stands on the curve's time axis
    float value = 0.0f;      ///< the curve's value at that time
    float inTangent = 0.0f;  ///< slope (value per unit time) arriving at the key from the left
    float outTangent = 0.0f; ///< slope leaving the key to the right

    friend constexpr bool operator==(const Keyframe&, const Keyframe&) = default;

    static void Reflect(TypeBuilder<Keyframe>& type)
    {
        type.Field("time", &Keyframe::time)
            .Field("value", &Keyframe::value)
            .Field("inTangent", &Keyframe::inTangent)
            .Field("outTangent", &Keyframe::outTangent);
    }
};

} // namespace platform

#pragma once

#include "platform/animation/Keyframe.h"
#include "platform/content/FieldCodec.h"

#include <vector>

namespace platform {

/// A function of time authored as keys; between two keys a cubic Hermite segment joins their values and tangents.
///
/// Before the first key the curve holds the first key's value, after the last key the last key's value
/// (tangents play no part outside the keys). A curve without keys is 0 everywhere. Keys are expected in
/// ascending time order, as content authors them; two keys at the same time make a step to the later one.
struct AnimationCurve {
    /// The keys in ascending time order.
    std::vector<Keyframe> keys;

    /// Two keys (t0, v0) and (t1, v1) with zero tangents: v0 + (v1 − v0)(3s² − 2s³) with s the time fraction.
    [[nodiscard]] static AnimationCurve EaseInOut(float t0, float v0, float t1, float v1);

    /// The curve's value at `time`.
    [[nodiscard]] float Evaluate(float time) const;

    friend bool operator==(const AnimationCurve&, const AnimationCurve&) = default;

    static void Reflect(TypeBuilder<AnimationCurve>& type) { type.Field("keys", &AnimationCurve::keys); }
};

} // namespace platform

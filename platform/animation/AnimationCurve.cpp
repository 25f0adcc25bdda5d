/*
 * Evaluates keyed curves by finding the two keys around a time and blending their values and
 * slopes with cubic Hermite weights.
 */
#include "platform/animation/AnimationCurve.h"

#include <algorithm>

namespace platform {

AnimationCurve AnimationCurve::EaseInOut(float t0, float v0, float t1, float v1)
{
    return AnimationCurve{{Keyframe{t0, v0, 0.0f, 0.0f}, Keyframe{t1, v1, 0.0f, 0.0f}}};
}

float AnimationCurve::Evaluate(float time) const
{
    if (keys.empty()) return 0.0f;
    // Finds the first key strictly later than `time`, so among keys sharing that time the last one
    // becomes `from`.
    const auto after = std::upper_bound(keys.begin(), keys.end(), time,
                                        [](float t, const Keyframe& key) { return t < key.time; });
    if (after == keys.begin()) return keys.front().value;
    if (after == keys.end()) return keys.back().value;

    const Keyframe& from = *(after - 1);
    const Keyframe& to = *after;
    const float span = to.time - from.time; // positive: `to` lies strictly after `time`, `from` at or before it
    const float s = (time - from.time) / span;
    const float s2 = s * s;
    const float s3 = s2 * s;
    const float h00 = 2.0f * s3 - 3.0f * s2 + 1.0f;
    const float h10 = s3 - 2.0f * s2 + s;
    const float h01 = -2.0f * s3 + 3.0f * s2;
    const float h11 = s3 - s2;
    // Tangents are per unit time while s runs from 0 to 1, hence the factor span.
    return h00 * from.value + h10 * span * from.outTangent + h01 * to.value + h11 * span * to.inTangent;
}

} // namespace platform

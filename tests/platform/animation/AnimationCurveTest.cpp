/*
 * Checks how a curve is evaluated between, at and outside its keys, and how it is read from
 * content. A Keyframe is written as time, value, in tangent and out tangent, and expected values
 * come from the formula of the shape those tangents should give: a smooth step for flat tangents,
 * a line for tangents equal to the slope. The last test reads a curve from JSON through a context
 * that turns a content error into a test failure.
 */
#include "platform/animation/AnimationCurve.h"

#include "platform/PlatformTypes.h"
#include "platform/content/JsonReader.h"
#include "platform/core/ReadContext.h"

#include <gtest/gtest.h>

#include <string>
#include <variant>
#include <vector>

namespace loto::test {
namespace {

using platform::AnimationCurve;
using platform::Keyframe;

// Suits values near 1. The tests with larger values or longer sums pass 1e-5 instead, because
// float rounding grows with the size of the numbers.
constexpr float Tolerance = 1e-6f;

TEST(AnimationCurveTest, EaseInOutFollowsTheSmoothStepBetweenItsTwoKeys)
{
    const AnimationCurve curve = AnimationCurve::EaseInOut(0.0f, 0.0f, 1.0f, 1.0f);
    for (float s : {0.0f, 0.1f, 0.25f, 0.5f, 0.7f, 0.9f, 1.0f})
        EXPECT_NEAR(curve.Evaluate(s), 3.0f * s * s - 2.0f * s * s * s, Tolerance) << "at " << s;
}

TEST(AnimationCurveTest, EaseInOutScalesTheSmoothStepToItsTimesAndValues)
{
    // At fraction 0.25 the smooth step is 3 * 0.0625 - 2 * 0.015625 = 0.15625, so the value at
    // time 2.5 is 10 - 4 * 0.15625 = 9.375. The falling values also cover a negative difference.
    const AnimationCurve curve = AnimationCurve::EaseInOut(2.0f, 10.0f, 4.0f, 6.0f);
    for (float s : {0.0f, 0.25f, 0.5f, 0.8f, 1.0f}) {
        const float expected = 10.0f + (6.0f - 10.0f) * (3.0f * s * s - 2.0f * s * s * s);
        EXPECT_NEAR(curve.Evaluate(2.0f + 2.0f * s), expected, 1e-5f) << "at fraction " << s;
    }
}

TEST(AnimationCurveTest, TheCurveHoldsTheFirstValueBeforeItsFirstKeyAndTheLastValueAfterItsLastKey)
{
    // Steep tangents at both ends: holding means they play no part outside the keys.
    const AnimationCurve curve{{Keyframe{1.0f, 2.0f, 5.0f, 5.0f}, Keyframe{3.0f, 8.0f, -4.0f, -4.0f}}};
    struct Case {
        float time;
        float value;
    };
    // The times 0.999 and 3.001 lie just outside the keys, where a curve that continued along its
    // tangents would already drift from 2 and 8 by more than the tolerance.
    for (const Case& c : {Case{-100.0f, 2.0f}, Case{0.0f, 2.0f}, Case{0.999f, 2.0f}, Case{1.0f, 2.0f},
                          Case{3.0f, 8.0f}, Case{3.001f, 8.0f}, Case{4.0f, 8.0f}, Case{1e6f, 8.0f}})
        EXPECT_NEAR(curve.Evaluate(c.time), c.value, Tolerance) << "at " << c.time;
}

TEST(AnimationCurveTest, TangentsThatMatchTheSlopeBetweenKeysGiveAStraightLine)
{
    // The slope is (5 - 1) / (2 - 0) = 2, the same as all the tangents, so the cubic terms cancel.
    const AnimationCurve curve{{Keyframe{0.0f, 1.0f, 2.0f, 2.0f}, Keyframe{2.0f, 5.0f, 2.0f, 2.0f}}};
    for (float t : {0.0f, 0.3f, 1.0f, 1.7f, 2.0f}) EXPECT_NEAR(curve.Evaluate(t), 1.0f + 2.0f * t, 1e-5f) << "at " << t;
}

TEST(AnimationCurveTest, EachSegmentUsesTheOutTangentOfItsStartAndTheInTangentOfItsEnd)
{
    // The middle key enters with slope 0 and leaves with slope 3: the first segment is the smooth step,
    // the second is the straight line from (1, 1) to (2, 4).
    const AnimationCurve curve{{Keyframe{0.0f, 0.0f, 0.0f, 0.0f}, Keyframe{1.0f, 1.0f, 0.0f, 3.0f},
                                Keyframe{2.0f, 4.0f, 3.0f, 0.0f}}};
    EXPECT_NEAR(curve.Evaluate(0.5f), 0.5f, Tolerance);
    // A quarter of the way the smooth step gives 0.15625 where a straight line would give 0.25, so
    // this point tells the two shapes apart. The midpoint above cannot, as both give 0.5 there.
    EXPECT_NEAR(curve.Evaluate(0.25f), 3.0f * 0.0625f - 2.0f * 0.015625f, Tolerance);
    EXPECT_NEAR(curve.Evaluate(1.0f), 1.0f, Tolerance);
    EXPECT_NEAR(curve.Evaluate(1.5f), 2.5f, Tolerance);
    EXPECT_NEAR(curve.Evaluate(1.9f), 3.7f, 1e-5f);
}

TEST(AnimationCurveTest, ACurveWithoutKeysIsZeroAndOneWithASingleKeyIsThatKeysValue)
{
    // The single key has tangents of 1, which must not tilt the curve on either side of it.
    const AnimationCurve empty;
    const AnimationCurve single{{Keyframe{4.0f, 7.5f, 1.0f, 1.0f}}};
    for (float t : {-1.0f, 0.0f, 4.0f, 10.0f}) {
        EXPECT_EQ(empty.Evaluate(t), 0.0f);
        EXPECT_EQ(single.Evaluate(t), 7.5f);
    }
}

TEST(AnimationCurveTest, TwoKeysAtTheSameTimeMakeAStepToTheLaterKey)
{
    // The pair at time 1 spans no time, so nothing can be interpolated between its values 1 and 5.
    // Just before it the curve is still below 1, and from exactly 1.0 on the later key counts.
    const AnimationCurve curve{{Keyframe{0.0f, 0.0f, 0.0f, 0.0f}, Keyframe{1.0f, 1.0f, 0.0f, 0.0f},
                                Keyframe{1.0f, 5.0f, 0.0f, 0.0f}, Keyframe{2.0f, 5.0f, 0.0f, 0.0f}}};
    EXPECT_LT(curve.Evaluate(0.999f), 1.0f);
    EXPECT_EQ(curve.Evaluate(1.0f), 5.0f);
    EXPECT_EQ(curve.Evaluate(1.5f), 5.0f);
}

/// Fails the test on any content error; references are not used by curves.
class StrictReadContext final : public platform::ReadContext {
public:
    void Error(const platform::JsonNode&, std::string message) override { ADD_FAILURE() << message; }
    void DeferReference(const platform::JsonNode&, std::function<bool(platform::Object*)>, std::string) override
    {
        ADD_FAILURE() << "unexpected reference";
    }
};

TEST(AnimationCurveTest, ContentAuthorsACurveAsAnArrayOfKeysWithTimeValueAndTangents)
{
    platform::RegisterPlatformTypes();
    auto parsed = platform::JsonReader::Parse(R"({"keys": [
        {"time": 0, "value": 0, "inTangent": 0, "outTangent": 0},
        {"time": 0.5, "value": 2, "inTangent": 1.5, "outTangent": -1}
    ]})",
                                              "curve.json");
    // Parsing gives either a node or an error, and std::get below would throw on the error.
    ASSERT_TRUE(std::holds_alternative<platform::JsonNode>(parsed));
    StrictReadContext context;
    AnimationCurve curve;
    platform::FieldCodec<AnimationCurve>::Read(std::get<platform::JsonNode>(parsed), context, curve);
    // Exact comparison works because 0.5, 2, 1.5 and -1 have exact float forms.
    EXPECT_EQ(curve, (AnimationCurve{{Keyframe{0.0f, 0.0f, 0.0f, 0.0f}, Keyframe{0.5f, 2.0f, 1.5f, -1.0f}}}));
}

} // namespace
} // namespace loto::test

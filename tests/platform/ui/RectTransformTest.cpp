/*
 * Checks the arithmetic that links a rectangle's anchors, pivot, offsets, anchored position and
 * size to its parent. The tests set some of these values through the setters and verify the rest,
 * using a child inside a root of known size. Offsets are the stored form's corners: sizeDelta is
 * their difference, and the anchored position lies at the pivot's share of it from the lower one.
 */
#include "EngineFixture.h"

#include "platform/PlatformTypes.h"
#include "platform/core/TextForm.h"
#include "platform/ui/RectTransform.h"

namespace loto::test {
namespace {

using platform::RectTransform;

class RectTransformTest : public EngineFixture {
protected:
    RectTransformTest()
    {
        platform::RegisterPlatformTypes();
        LoadedScene();
    }

    /// A 600 x 800 root rectangle with one child rectangle.
    RectTransform& ChildOfCanvas()
    {
        platform::SceneEntity& root = engine.CreateEntity("Root");
        RectTransform::Require(root).SetSize({600.0f, 800.0f});
        platform::SceneEntity& child = engine.CreateEntity("Child");
        child.SetParent(&root, false);
        return RectTransform::Require(child);
    }
};

// Compares each component with a floating-point tolerance, since the values come out of sums and
// products.
void ExpectVec(glm::vec2 actual, glm::vec2 expected)
{
    EXPECT_FLOAT_EQ(actual.x, expected.x);
    EXPECT_FLOAT_EQ(actual.y, expected.y);
}

TEST_F(RectTransformTest, RequireAddsOneRectTransformAndThenReturnsThatOne)
{
    platform::SceneEntity& entity = engine.CreateEntity("Panel");
    RectTransform& first = RectTransform::Require(entity);
    RectTransform& second = RectTransform::Require(entity);
    EXPECT_EQ(&first, &second);
    EXPECT_EQ(entity.GetComponents<RectTransform>().size(), 1u);
}

TEST_F(RectTransformTest, StretchedCornerOffsetsGiveTheMarginsAndTheSizeInsideTheParent)
{
    RectTransform& rect = ChildOfCanvas();
    rect.anchorMin = {0.0f, 0.0f};
    rect.anchorMax = {1.0f, 1.0f};
    // The difference of the offsets is -20 - 20 = -40 on both axes, so the 600 x 800 parent leaves
    // 560 x 760. The margins are equal on opposite sides, which puts the anchored position at
    // zero.
    rect.SetOffsetMin({20.0f, 20.0f});
    rect.SetOffsetMax({-20.0f, -20.0f});

    ExpectVec(rect.OffsetMin(), {20.0f, 20.0f});
    ExpectVec(rect.OffsetMax(), {-20.0f, -20.0f});
    ExpectVec(rect.sizeDelta, {-40.0f, -40.0f});
    ExpectVec(rect.anchoredPosition, {0.0f, 0.0f});
    ExpectVec(rect.Size(), {560.0f, 760.0f});
}

TEST_F(RectTransformTest, OffsetsAnchoredPositionAndSizeDeltaStayConsistentForEveryPivot)
{
    struct Case {
        glm::vec2 pivot;
        glm::vec2 offsetMin;
        glm::vec2 offsetMax;
    };
    // In the first case sizeDelta is (20, 50), and half of that added to (10, -5) gives an
    // anchored position of (20, 20). The last case has a negative sizeDelta of (-8, -8), and its
    // uneven pivot leads to (-4, 2).
    const Case cases[] = {
        {{0.5f, 0.5f}, {10.0f, -5.0f}, {30.0f, 45.0f}},
        {{0.0f, 0.0f}, {-8.0f, 2.0f}, {12.0f, 6.0f}},
        {{1.0f, 0.25f}, {4.0f, 4.0f}, {-4.0f, -4.0f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(platform::ToText(c.pivot));
        RectTransform& rect = ChildOfCanvas();
        rect.pivot = c.pivot;
        // The minimum is read back only after the maximum has been set too, so the check fails if
        // setting one corner moves the other.
        rect.SetOffsetMin(c.offsetMin);
        rect.SetOffsetMax(c.offsetMax);
        ExpectVec(rect.OffsetMin(), c.offsetMin);
        ExpectVec(rect.OffsetMax(), c.offsetMax);
        ExpectVec(rect.sizeDelta, c.offsetMax - c.offsetMin);
        ExpectVec(rect.anchoredPosition, c.offsetMin + rect.sizeDelta * c.pivot);
    }
}

TEST_F(RectTransformTest, SetSizeUnderStretchedAnchorsCountsTheParentsSpan)
{
    RectTransform& rect = ChildOfCanvas();
    rect.anchorMin = {0.0f, 0.5f};
    rect.anchorMax = {1.0f, 0.5f};
    // The anchors must be in place first, because SetSize subtracts the span between them.
    // Horizontally that is the full 600, so sizeDelta becomes 500 - 600 = -100; vertically the
    // anchors coincide and 70 is stored unchanged.
    rect.SetSize({500.0f, 70.0f});
    ExpectVec(rect.sizeDelta, {-100.0f, 70.0f});
    ExpectVec(rect.Size(), {500.0f, 70.0f});
}

} // namespace
} // namespace loto::test

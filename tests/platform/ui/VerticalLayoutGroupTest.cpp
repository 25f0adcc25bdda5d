/*
 * Builds small trees of rectangles, lets a vertical layout group place the children and compares
 * the outcome with expected positions and sizes. Group turns a LayoutCase into an entity tree, and
 * ExpectPlaced reads the result back from a child's rectangle. Placement is reached in three ways:
 * by calling LayOut on a group, by frames of a live scene, and by LayOutTrees over roots that are
 * not live. Expected positions are the children's centres measured from the group's upper left
 * corner, with y negative downwards.
 */
#include "EngineFixture.h"

#include "platform/PlatformTypes.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneEntity.h"
#include "platform/ui/LayoutElement.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/VerticalLayoutGroup.h"

#include <memory>
#include <string>
#include <vector>

namespace loto::test {
namespace {

using platform::LayoutElement;
using platform::RectTransform;
using platform::SceneEntity;
using platform::TextAnchor;
using platform::VerticalLayoutGroup;

/// What a child asks of the group: its own size and, when `element` is set, a layout element's sizes.
struct ChildLayout {
    glm::vec2 size;
    bool element = false;
    float preferredWidth = -1.0f;
    float preferredHeight = -1.0f;
    float flexibleHeight = -1.0f;
    float minHeight = -1.0f;
};

// Leaves element false, so AddChild adds no LayoutElement and the child brings just the size of
// its rectangle.
ChildLayout Sized(glm::vec2 size) { return {size}; }
ChildLayout Asking(glm::vec2 size, float preferredWidth, float preferredHeight, float flexibleHeight, float minHeight = -1.0f)
{
    return {size, true, preferredWidth, preferredHeight, flexibleHeight, minHeight};
}

/// Where a laid-out child ends up: anchored to the upper left corner, at this position with this size.
struct Placed {
    glm::vec2 position;
    glm::vec2 size;
};

struct LayoutCase {
    std::string name;
    glm::vec2 groupSize;
    int padding;
    float spacing;
    TextAnchor alignment;
    bool controlWidth, controlHeight, expandWidth, expandHeight;
    std::vector<ChildLayout> children;
    // One entry for each child, in child order; the comparing loop runs over this list, so
    // children beyond its end would go unchecked.
    std::vector<Placed> expected;
};

class VerticalLayoutGroupTest : public EngineFixture {
protected:
    VerticalLayoutGroupTest() { platform::RegisterPlatformTypes(); }

    /// A group entity of this size (its own rectangle, no parent rectangle) with these children, not live.
    static std::unique_ptr<SceneEntity> Group(const LayoutCase& layout)
    {
        auto entity = std::make_unique<SceneEntity>("Group");
        RectTransform::Require(*entity).sizeDelta = layout.groupSize;
        auto& group = entity->AddComponent<VerticalLayoutGroup>();
        group.padding = {layout.padding, layout.padding, layout.padding, layout.padding};
        group.spacing = layout.spacing;
        group.childAlignment = layout.alignment;
        group.childControlWidth = layout.controlWidth;
        group.childControlHeight = layout.controlHeight;
        group.childForceExpandWidth = layout.expandWidth;
        group.childForceExpandHeight = layout.expandHeight;
        for (std::size_t i = 0; i < layout.children.size(); ++i) AddChild(*entity, "Child" + std::to_string(i), layout.children[i]);
        return entity;
    }

    static SceneEntity& AddChild(SceneEntity& group, std::string name, const ChildLayout& layout)
    {
        SceneEntity& child = group.AddChild(std::make_unique<SceneEntity>(std::move(name)));
        RectTransform::Require(child).sizeDelta = layout.size;
        if (layout.element) {
            auto& element = child.AddComponent<LayoutElement>();
            element.preferredWidth = layout.preferredWidth;
            element.preferredHeight = layout.preferredHeight;
            element.flexibleHeight = layout.flexibleHeight;
            element.minHeight = layout.minHeight;
        }
        return child;
    }

    // Needs a child with a RectTransform. Both anchors at (0, 1) tie the position to the parent's
    // upper left corner, so it does not depend on the group's size.
    static void ExpectPlaced(const SceneEntity& child, const Placed& expected)
    {
        const auto& rect = *child.GetComponent<RectTransform>();
        EXPECT_EQ(rect.anchorMin, glm::vec2(0.0f, 1.0f)) << child.Name();
        EXPECT_EQ(rect.anchorMax, glm::vec2(0.0f, 1.0f)) << child.Name();
        EXPECT_FLOAT_EQ(rect.anchoredPosition.x, expected.position.x) << child.Name();
        EXPECT_FLOAT_EQ(rect.anchoredPosition.y, expected.position.y) << child.Name();
        EXPECT_FLOAT_EQ(rect.sizeDelta.x, expected.size.x) << child.Name();
        EXPECT_FLOAT_EQ(rect.sizeDelta.y, expected.size.y) << child.Name();
    }
};

// A child's centre lies half its height below its top, and its top lies below the padding, the
// free space above the stack, and the heights and spacings before it. In the first case the tops
// are at 40, 160 and 680, giving centres at 90, 410 and 715; the stack ends at 750 and so runs
// into the lower padding. In the second the stack is 50 + 5 + 30 = 85 high in 380, so half of the
// remaining 295 goes above it: 10 + 147.5 + 25 = 182.5.
TEST_F(VerticalLayoutGroupTest, ChildrenAreStackedFromTheTopInsideThePaddingWithTheSizesAndAlignmentAsked)
{
    // Third case: 300 less the spacing of 10 and the preferred 50 and 100 leaves 140, shared 1 to
    // 3 as 35 and 105, so the heights become 85 and 205. Fourth: the minimums take 40 of 100 and
    // the preferred heights want 80 more, so each child gets 60 / 80 of its wish, 20 + 0.75 * 40 =
    // 50. Fifth: two cells of 150 hold children of 50 at their lower ends, with centres at 125 and
    // 275.
    const std::vector<LayoutCase> cases = {
        {"the welcome panel: widths set and expanded, heights kept, more than fits", {560, 760}, 40, 20,
         TextAnchor::UpperCenter, true, false, true, false,
         {Asking({520, 100}, -1, 100, 0), Asking({520, 500}, -1, 500, 1), Asking({200, 70}, -1, 70, 0)},
         {{{280, -90}, {480, 100}}, {{280, -410}, {480, 500}}, {{280, -715}, {480, 70}}}},
        {"sizes kept, surplus left to the alignment: the stack is centred", {300, 400}, 10, 5, TextAnchor::MiddleCenter,
         false, false, false, false, {Sized({100, 50}), Sized({60, 30})},
         {{{150, -182.5f}, {100, 50}}, {{150, -227.5f}, {60, 30}}}},
        {"heights controlled: preferred plus the surplus shared by flexibility", {200, 300}, 0, 10, TextAnchor::UpperLeft,
         true, true, false, false, {Asking({10, 10}, 120, 50, 1), Asking({10, 10}, 80, 100, 3)},
         {{{60, -42.5f}, {120, 85}}, {{40, -197.5f}, {80, 205}}}},
        {"heights controlled, space short: between minimum and preferred", {100, 100}, 0, 0, TextAnchor::UpperLeft,
         false, true, false, false, {Asking({30, 10}, -1, 60, 0, 20), Asking({30, 10}, -1, 60, 0, 20)},
         {{{15, -25}, {30, 50}}, {{15, -75}, {30, 50}}}},
        {"heights expanded but kept: each child sits at the bottom of its grown cell", {100, 300}, 0, 0,
         TextAnchor::LowerLeft, false, false, false, true, {Sized({50, 50}), Sized({50, 50})},
         {{{25, -125}, {50, 50}}, {{25, -275}, {50, 50}}}},
    };
    for (const LayoutCase& layout : cases) {
        SCOPED_TRACE(layout.name);
        std::unique_ptr<SceneEntity> group = Group(layout);
        group->GetComponent<VerticalLayoutGroup>()->LayOut();
        for (std::size_t i = 0; i < layout.expected.size(); ++i) ExpectPlaced(*group->Children()[i], layout.expected[i]);
    }
}

TEST_F(VerticalLayoutGroupTest, InactiveIgnoredAndRectlessChildrenTakeNoPlaceAndAreLeftAlone)
{
    // Starts without children, so that the three that should not count can be added before the one
    // that should; a place taken by a child 40 high would push Counted down by 40 + 10.
    const LayoutCase layout{"", {100, 200}, 0, 10, TextAnchor::UpperLeft, true, false, true, false, {}, {}};
    std::unique_ptr<SceneEntity> group = Group(layout);
    SceneEntity& inactive = AddChild(*group, "Inactive", Sized({40, 40}));
    inactive.SetActive(false);
    SceneEntity& ignored = AddChild(*group, "Ignored", Asking({40, 40}, -1, -1, -1));
    ignored.GetComponent<LayoutElement>()->ignoreLayout = true;
    // Added straight to the entity, because the AddChild helper gives its child a rectangle.
    group->AddChild(std::make_unique<SceneEntity>("NoRect"));
    SceneEntity& counted = AddChild(*group, "Counted", Asking({40, 40}, -1, 40, 0));
    counted.GetComponent<LayoutElement>()->SetEnabled(false); // a switched-off element asks for nothing

    group->GetComponent<VerticalLayoutGroup>()->LayOut();

    ExpectPlaced(counted, {{50, -20}, {100, 40}});
    for (const SceneEntity* untouched : {&inactive, &ignored}) {
        const auto& rect = *untouched->GetComponent<RectTransform>();
        EXPECT_EQ(rect.anchorMin, glm::vec2(0.5f)) << untouched->Name();
        EXPECT_EQ(rect.anchoredPosition, glm::vec2(0.0f)) << untouched->Name();
        EXPECT_EQ(rect.sizeDelta, glm::vec2(40.0f)) << untouched->Name();
    }
}

TEST_F(VerticalLayoutGroupTest, ALiveGroupLaysOutWhenEnabledAndShowsEveryChangeFromTheNextFrameOn)
{
    platform::Scene& scene = LoadedScene();
    const LayoutCase layout{"", {100, 200}, 0, 0, TextAnchor::UpperLeft, true, false, true, false,
                            {Sized({30, 40})}, {}};
    // Adding the tree to the loaded scene makes it live, and the first layout is there without a
    // Step in between.
    SceneEntity& group = scene.AddRoot(Group(layout));
    SceneEntity& first = *group.Children()[0];
    ExpectPlaced(first, {{50, -20}, {100, 40}});

    RectTransform::Require(group).sizeDelta = {60, 200};
    first.GetComponent<RectTransform>()->sizeDelta.y = 10;
    SceneEntity& second = AddChild(group, "Second", Sized({30, 20}));
    Step();
    // Heights are not controlled, so the first child keeps its new 10 and the second starts below
    // it, with its centre at 10 + 10 = 20; both take the new width of 60.
    ExpectPlaced(first, {{30, -5}, {60, 10}});
    ExpectPlaced(second, {{30, -20}, {60, 20}});

    group.GetComponent<VerticalLayoutGroup>()->SetEnabled(false);
    RectTransform::Require(group).sizeDelta = {80, 200};
    Step();
    ExpectPlaced(first, {{30, -5}, {60, 10}});
}

TEST_F(VerticalLayoutGroupTest, LayingOutTreesThatAreNotLiveTakesEveryEnabledActiveGroupParentsFirst)
{
    // An outer group gives the inner group its width; the inner group then lays out its child in that width.
    const LayoutCase outer{"", {300, 300}, 10, 0, TextAnchor::UpperLeft, true, false, true, false, {Sized({50, 100})}, {}};
    std::unique_ptr<SceneEntity> root = Group(outer);
    SceneEntity& inner = *root->Children()[0];
    auto& innerGroup = inner.AddComponent<VerticalLayoutGroup>();
    innerGroup.childControlHeight = false;
    SceneEntity& leaf = AddChild(inner, "Leaf", Sized({5, 30}));
    const LayoutCase switchedOff{"", {100, 100}, 0, 0, TextAnchor::UpperLeft, true, false, true, false, {Sized({5, 5})}, {}};
    std::unique_ptr<SceneEntity> other = Group(switchedOff);
    other->GetComponent<VerticalLayoutGroup>()->SetEnabled(false);
    std::vector<std::unique_ptr<SceneEntity>> roots;
    // Moving the owners leaves the entities where they are, so inner and leaf still refer to them.
    roots.push_back(std::move(root));
    roots.push_back(std::move(other));

    VerticalLayoutGroup::LayOutTrees(roots);

    ExpectPlaced(inner, {{150, -60}, {280, 100}});
    // Were inner laid out before its parent, leaf would get the width 50 that inner starts with
    // instead of 300 - 2 * 10 = 280.
    ExpectPlaced(leaf, {{140, -15}, {280, 30}});
    EXPECT_EQ(roots[1]->Children()[0]->GetComponent<RectTransform>()->sizeDelta, glm::vec2(5.0f));
}

} // namespace
} // namespace loto::test

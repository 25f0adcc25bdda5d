/*
 * Checks how a waypoint swaps the materials of the renderers below it, passes its radius to a
 * collider and answers range queries. WaypointWithRenderers builds a three-level tree and
 * MaterialsBelow reads back its material slots, so most tests compare the slots before and after
 * highlight calls. Set-up happens in the first Step after the component is added; it gathers the
 * renderers and settles the normal material. Authored fields therefore have to be written before
 * that step, and renderers added after it are not followed.
 */
#include "app/Teleport/TeleportFixture.h"

#include "Teleport/TeleportStartPoint.h"
#include "Teleport/TeleportWayPoint.h"

#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/rendering/LineRenderer.h"
#include "platform/core/TextForm.h"
#include "platform/rendering/MeshRenderer.h"

namespace loto::test {
namespace {

using platform::Material;
using platform::MeshRenderer;
using Teleport::TeleportWaypoint;
using Texts = std::vector<std::string>;

// Holds three materials that the tests tell apart by address, so identity and not colour decides
// whether a slot was changed.
class TeleportWaypointTest : public TeleportFixture {
protected:
    TeleportWaypointTest()
        : floor(NewMaterial("Floor", {0.5f, 0.5f, 0.5f, 1.0f})), glow(NewMaterial("Glow", {0.0f, 1.0f, 0.0f, 1.0f})),
          plain(NewMaterial("Plain", {1.0f, 1.0f, 1.0f, 1.0f}))
    {
    }

    /// A waypoint "Spot" whose own entity, a child and an inactive grandchild carry renderers that share
    /// `floor`, `plain` and `plain`; `fields` are its authored fields.
    TeleportWaypoint& WaypointWithRenderers(std::string_view fields)
    {
        platform::SceneEntity& spot = NewEntity("Spot");
        // Only the waypoint's own renderer carries `floor`, so it is clear which renderer a later
        // normal material was derived from.
        spot.AddComponent<MeshRenderer>().SetMaterial(&floor);
        platform::SceneEntity& ring = NewEntity("Ring", &spot);
        ring.AddComponent<platform::LineRenderer>().SetMaterial(&plain);
        platform::SceneEntity& arrow = NewEntity("Arrow", &ring);
        arrow.AddComponent<MeshRenderer>().SetMaterial(&plain);
        // Switched off to show that the renderers are gathered from inactive entities too.
        arrow.SetActive(false);
        auto& waypoint = spot.AddComponent<TeleportWaypoint>();
        // Written before the first Step because set-up reads the fields there. The "#" names stand
        // for the materials given in the list and are not asset names.
        SetAuthoredFields(waypoint, fields, {{"#glow", &glow}, {"#plain", &plain}});
        return waypoint;
    }

    // Slots come in tree order, own entity, child, grandchild, with inactive entities included.
    // SharedMaterial is read so that looking does not give a renderer its own instance.
    static std::vector<Material*> MaterialsBelow(const TeleportWaypoint& waypoint)
    {
        std::vector<Material*> found;
        for (auto* renderer : waypoint.Entity().GetComponentsInChildren<platform::Renderer>(true))
            found.push_back(renderer->SharedMaterial());
        return found;
    }

    Material& floor;
    Material& glow;
    Material& plain;
};

TEST_F(TeleportWaypointTest, HighlightingSwapsEveryRendererAndUnhighlightingPutsTheOwnRenderersInstanceOnAll)
{
    TeleportWaypoint& waypoint = WaypointWithRenderers(R"({"highlightMaterial": "#glow"})");
    Step();
    // Remembered before highlighting, because afterwards the slot holds the highlight material and
    // the instance could no longer be read from it.
    Material* normal = waypoint.Entity().GetComponent<MeshRenderer>()->SharedMaterial();
    ASSERT_NE(normal, &floor) << "set-up takes the own renderer's own instance";
    EXPECT_EQ(normal->Name(), "Floor (Instance)");
    EXPECT_EQ(normal->color, floor.color);

    waypoint.HighlightWaypoint();
    EXPECT_TRUE(waypoint.IsHighlighted());
    EXPECT_EQ(MaterialsBelow(waypoint), (std::vector<Material*>{&glow, &glow, &glow}))
        << "renderers on inactive entities are gathered too";

    waypoint.UnhighlightWaypoint();
    EXPECT_FALSE(waypoint.IsHighlighted());
    // Each renderer receives the same normal material. The `plain` that the child and grandchild
    // were authored with is not put back.
    EXPECT_EQ(MaterialsBelow(waypoint), (std::vector<Material*>{normal, normal, normal}));
    EXPECT_EQ(Lines(), (Texts{"Highlighting waypoint: Spot", "Unhighlighting waypoint: Spot"}));
}

TEST_F(TeleportWaypointTest, AnAuthoredNormalMaterialLeavesTheOwnRendererAloneUntilTheFirstUnhighlight)
{
    TeleportWaypoint& waypoint = WaypointWithRenderers(R"({"highlightMaterial": "#glow", "normalMaterial": "#plain"})");
    Step();
    // With a normal material authored, set-up has no need to take an instance, so the own renderer
    // still shows the shared `floor`.
    EXPECT_EQ(MaterialsBelow(waypoint), (std::vector<Material*>{&floor, &plain, &plain}));

    waypoint.HighlightWaypoint();
    waypoint.UnhighlightWaypoint();
    // The own renderer ends with `plain` as well, so `floor` is lost from the slot after the first
    // round trip.
    EXPECT_EQ(MaterialsBelow(waypoint), (std::vector<Material*>{&plain, &plain, &plain}));
}

TEST_F(TeleportWaypointTest, CallsThatChangeNothingStillLogTheirLine)
{
    // One sequence of calls with the state expected after the last of them; `setUp` decides
    // whether a frame runs before the calls.
    struct Case {
        const char* name;
        const char* fields;
        bool setUp;
        std::vector<bool> calls; // true: highlight, false: unhighlight
        bool highlighted;
        bool materialsUntouched;
    };
    // Each row is a way for a call to leave the materials alone: already in that state, no
    // renderers gathered yet, or no highlight material. The second highlight is the exception,
    // since its first call did swap them.
    const Case cases[] = {
        {"unhighlight while normal", R"({"highlightMaterial": "#glow"})", true, {false}, false, true},
        {"second highlight", R"({"highlightMaterial": "#glow"})", true, {true, true}, true, false},
        {"before set-up", R"({"highlightMaterial": "#glow"})", false, {true, false}, false, true},
        {"no highlight material", R"({})", true, {true, false}, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TeleportWaypoint& waypoint = WaypointWithRenderers(c.fields);
        if (c.setUp) Step();
        // Taken after set-up, because set-up itself replaces the own renderer's material with an
        // instance.
        const std::vector<Material*> before = MaterialsBelow(waypoint);
        log->Clear();
        Texts expected;
        for (bool highlight : c.calls) {
            if (highlight) waypoint.HighlightWaypoint();
            else waypoint.UnhighlightWaypoint();
            expected.push_back(highlight ? "Highlighting waypoint: Spot" : "Unhighlighting waypoint: Spot");
        }
        EXPECT_EQ(Lines(), expected);
        EXPECT_EQ(waypoint.IsHighlighted(), c.highlighted);
        if (c.materialsUntouched) EXPECT_EQ(MaterialsBelow(waypoint), before);
        else EXPECT_EQ(MaterialsBelow(waypoint), (std::vector<Material*>{&glow, &glow, &glow}));
        // The next case builds another "Spot", so this one is destroyed and a frame is run to
        // complete the removal.
        platform::Destroy(waypoint.Entity());
        Step();
    }
}

TEST_F(TeleportWaypointTest, TheRendererListIsFixedAtSetUpAndDestroyedRenderersArePassedOver)
{
    TeleportWaypoint& waypoint = WaypointWithRenderers(R"({"highlightMaterial": "#glow"})");
    Step();
    // Added after set-up, so this renderer is not in the waypoint's list and neither call may
    // touch it.
    platform::SceneEntity& late = NewEntity("Late", &waypoint.Entity());
    auto& lateRenderer = late.AddComponent<MeshRenderer>();
    lateRenderer.SetMaterial(&plain);
    // Takes the grandchild along, so two of the three gathered renderers no longer exist when the
    // list is walked.
    platform::Destroy(*waypoint.Entity().FindChild("Ring"));
    Step();

    waypoint.HighlightWaypoint();
    EXPECT_EQ(waypoint.Entity().GetComponent<MeshRenderer>()->SharedMaterial(), &glow);
    EXPECT_EQ(lateRenderer.SharedMaterial(), &plain);
    waypoint.UnhighlightWaypoint();
    EXPECT_EQ(lateRenderer.SharedMaterial(), &plain);
}

TEST_F(TeleportWaypointTest, AWaypointWithoutRenderersBecomesHighlightedWithNoVisibleChange)
{
    auto& waypoint = NewEntity("Bare").AddComponent<TeleportWaypoint>();
    SetAuthoredFields(waypoint, R"({"highlightMaterial": "#glow"})", {{"#glow", &glow}});
    Step();
    waypoint.HighlightWaypoint();
    // The highlighted state follows the calls even with an empty renderer list; what it needs is
    // set-up and a highlight material.
    EXPECT_TRUE(waypoint.IsHighlighted());
    waypoint.UnhighlightWaypoint();
    EXPECT_FALSE(waypoint.IsHighlighted());
}

// With neither source for a normal material it stays null, and unhighlighting writes that null
// into the slots.
TEST_F(TeleportWaypointTest, WithoutAnOwnRendererOrAnAuthoredNormalMaterialUnhighlightingEmptiesTheSlots)
{
    platform::SceneEntity& spot = NewEntity("Spot");
    auto& child = NewEntity("Marker", &spot).AddComponent<MeshRenderer>();
    child.SetMaterial(&plain);
    auto& waypoint = spot.AddComponent<TeleportWaypoint>();
    SetAuthoredFields(waypoint, R"({"highlightMaterial": "#glow"})", {{"#glow", &glow}});
    Step();

    waypoint.HighlightWaypoint();
    EXPECT_EQ(child.SharedMaterial(), &glow);
    waypoint.UnhighlightWaypoint();
    EXPECT_FALSE(waypoint.IsHighlighted());
    EXPECT_EQ(child.SharedMaterial(), nullptr);
}

TEST_F(TeleportWaypointTest, SetUpGivesTheRadiusToACapsuleOnTheOwnEntityOnly)
{
    platform::SceneEntity& spot = NewEntity("Spot");
    auto& own = spot.AddComponent<platform::CapsuleCollider>();
    auto& box = spot.AddComponent<platform::BoxCollider>();
    auto& below = NewEntity("Below", &spot).AddComponent<platform::CapsuleCollider>();
    auto& waypoint = spot.AddComponent<TeleportWaypoint>();
    SetAuthoredFields(waypoint, R"({"detectionRadius": 1.25})");
    // Checked before the first frame to show that the radius is passed on by set-up and not when
    // the field is written.
    EXPECT_EQ(own.Radius(), 0.5f);
    Step();
    EXPECT_EQ(own.Radius(), 1.25f);
    // The child's capsule and the box on the own entity keep their default sizes, so the radius
    // goes to one collider alone.
    EXPECT_EQ(below.Radius(), 0.5f);
    EXPECT_EQ(box.size, glm::vec3(1.0f));
    EXPECT_EQ(waypoint.GetDetectionRadius(), 1.25f);
}

TEST_F(TeleportWaypointTest, TheDetectionRangeIncludesItsBoundAndTheTeleportPositionIsTheWorldPositionNow)
{
    platform::SceneEntity& parent = NewEntity("Area", nullptr, {10.0f, 0.0f, 0.0f});
    auto& waypoint = NewEntity("Spot", &parent, {10.0f, 0.0f, 2.0f}).AddComponent<TeleportWaypoint>();
    struct Case {
        glm::vec3 point;
        bool within;
    };
    // The radius is left at its default, and these rows put the bound at 0.5: a distance of
    // exactly 0.5 is inside and 0.5001 is outside. The row with -0.5 in y shows that height counts
    // towards the distance. No frame is run, so the query does not depend on set-up.
    const Case cases[] = {
        {{10.0f, 0.0f, 2.0f}, true},
        {{10.5f, 0.0f, 2.0f}, true},
        {{10.0f, -0.5f, 2.0f}, true},
        {{10.0f, 0.0f, 2.5001f}, false},
        {{11.0f, 0.0f, 2.0f}, false},
    };
    for (const Case& c : cases) EXPECT_EQ(waypoint.IsWithinDetectionRange(c.point), c.within) << platform::ToText(c.point);

    // Moving the parent carries the waypoint along by its offset of 2 in z, from (10, 0, 2) to (0,
    // 1, 2), so a position stored at set-up would fail here.
    parent.SetWorldPosition({0.0f, 1.0f, 0.0f});
    EXPECT_EQ(waypoint.GetTeleportPosition(), glm::vec3(0.0f, 1.0f, 2.0f));
}

TEST_F(TeleportWaypointTest, AStartPointGetsTheSameSetUpAndHighlight)
{
    platform::SceneEntity& start = NewEntity("Start");
    auto& capsule = start.AddComponent<platform::CapsuleCollider>();
    start.AddComponent<MeshRenderer>().SetMaterial(&floor);
    auto& point = start.AddComponent<Teleport::TeleportStartPoint>();
    SetAuthoredFields(point, R"({"detectionRadius": 0.8, "highlightMaterial": "#glow"})", {{"#glow", &glow}});
    // The start point runs its own start routine as well, and the waypoint set-up must still take
    // place in the same frame.
    Step();
    EXPECT_EQ(capsule.Radius(), 0.8f);
    point.HighlightWaypoint();
    EXPECT_EQ(start.GetComponent<MeshRenderer>()->SharedMaterial(), &glow);
    point.UnhighlightWaypoint();
    EXPECT_EQ(start.GetComponent<MeshRenderer>()->SharedMaterial()->Name(), "Floor (Instance)");
}

} // namespace
} // namespace loto::test

/*
 * Drives a teleport controller through whole engine frames and judges it by its log lines and by
 * where the rig ends up. A step lets the ray pick a candidate waypoint, which is highlighted;
 * performing the input action then moves the rig's root to that candidate. Tests therefore step
 * after placing waypoints or moving the ray, and before pressing. Table tests clear the scenes and
 * rebuild the rig for each case, while the input asset stays in the asset store and is shared by
 * all the cases of a test. The last test uses the sample content's rig instead of the built one.
 */
#include "app/Teleport/TeleportFixture.h"

#include "Teleport/TeleportController.h"
#include "Teleport/TeleportWayPoint.h"

#include "platform/content/TemplateObject.h"
#include "platform/input/InputActionAsset.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/Rigidbody.h"
#include "platform/xr/XRRayInteractor.h"

#include <glm/gtc/quaternion.hpp>


namespace loto::test {
namespace {

using platform::SceneEntity;
using Teleport::TeleportWaypoint;
using Texts = std::vector<std::string>;

/// A rig at the origin whose ray interactor sits on its root's position and points along +Z, with a
/// teleport controller wired to it and to the action "XRActions Tolvex/Teleport".
class TeleportControllerTest : public TeleportFixture {
protected:
    TeleportControllerTest() { BuildRig("{}"); }

    /// (Re)builds the rig; `fields` are the controller's authored fields beyond the wiring.
    void BuildRig(std::string_view fields, const std::function<void(SceneEntity&)>& extra = {})
    {
        // Made once per test: ClearScenes destroys entities but not assets, so a rebuilt rig is
        // wired to the same actions. Whatever an earlier controller left enabled or subscribed
        // would show up in the next case.
        if (!actions) {
            auto asset = std::make_unique<platform::InputActionAsset>();
            asset->AddMap("XRActions Tolvex").AddAction("Teleport");
            asset->FindActionMap("XRActions Tolvex")->AddAction("Other");
            actions = &static_cast<platform::InputActionAsset&>(engine.Assets().Add("Input/XRActions", std::move(asset)));
        }
        rig = &NewEntity("XR Origin");
        // The rig stays inactive while it is put together, because the controller looks its action
        // up when it is enabled. It has to have its asset and names by then.
        rig->SetActive(false);
        ray = &NewEntity("Ray", rig).AddComponent<platform::XRRayInteractor>();
        controller = &rig->AddComponent<TeleportController>();
        SetAuthoredFields(*controller, R"({"rayInteractor": "#ray", "inputActionAsset": "#actions"})",
                          {{"#ray", ray}, {"#actions", actions}});
        // Applied after the wiring so that a case can override it, as the one that sets
        // inputActionAsset to null does.
        SetAuthoredFields(*controller, fields);
        // Runs after `controller` points to the new component, so the callback can author further
        // fields on it, and before the rig is switched on.
        if (extra) extra(*rig);
        rig->SetActive(true);
    }

    /// A waypoint with a unit box collider centred at `position`.
    TeleportWaypoint& WaypointAt(std::string name, glm::vec3 position, int layer = 0, bool trigger = false)
    {
        // The box reaches half a unit to each side of its centre, so a waypoint at z = 3 is hit at
        // z = 2.5 by a ray from the origin.
        SceneEntity& entity = NewEntity(std::move(name), nullptr, position);
        entity.SetLayer(layer);
        entity.AddComponent<platform::BoxCollider>().isTrigger = trigger;
        return entity.AddComponent<TeleportWaypoint>();
    }

    platform::InputAction& Teleport() { return *actions->FindActionMap("XRActions Tolvex")->FindAction("Teleport"); }

    /// Points the ray along +Z from (x, 0, 0) of the rig's space.
    void AimFrom(float x) { rig->FindChild("Ray")->SetLocalPosition({x, 0.0f, 0.0f}); }

    // Owned by the asset store. The three pointers below lead into the scene instead: after
    // ClearScenes they dangle until BuildRig sets them again.
    platform::InputActionAsset* actions = nullptr;
    SceneEntity* rig = nullptr;
    platform::XRRayInteractor* ray = nullptr;
    TeleportController* controller = nullptr;
};

TEST_F(TeleportControllerTest, PointingFromOneWaypointToAnotherUnhighlightsTheFirstBeforeHighlightingTheSecond)
{
    WaypointAt("A", {0.0f, 0.0f, 3.0f});
    // The boxes span x from -0.5 to 0.5 and from 2.5 to 3.5, so a ray at x = 0 or x = 3 meets just
    // one of them.
    WaypointAt("B", {3.0f, 0.0f, 3.0f});
    Step();
    EXPECT_EQ(Lines(), (Texts{"Highlighting waypoint: A"}));
    Step(3);
    EXPECT_EQ(Lines().size(), 1u) << "nothing is called while the candidate stays";
    AimFrom(3.0f);
    log->Clear();
    Step();
    EXPECT_EQ(Lines(), (Texts{"Unhighlighting waypoint: A", "Highlighting waypoint: B"}));
}

TEST_F(TeleportControllerTest, PressingWithoutACandidateLogsBothLinesAndMovesNothing)
{
    WaypointAt("A", {0.0f, 0.0f, 3.0f});
    // A becomes the candidate first. Aiming away then has to drop it, so the press below proves
    // more than a controller that has not yet seen a waypoint.
    Step();
    AimFrom(10.0f);
    Step();
    log->Clear();
    EXPECT_TRUE(Teleport().Perform());
    EXPECT_EQ(Lines(), (Texts{"Teleport button pressed!", "Current target: "}));
    // AimFrom shifts the ray's child entity, not the root, so the root is still at the origin
    // unless the press moved it.
    EXPECT_EQ(rig->WorldPosition(), glm::vec3(0.0f));
}

TEST_F(TeleportControllerTest, PressingMovesTheRigsRootToTheCandidateAndKeepsItsRotation)
{
    // A roll about Z leaves the ray on the same line along +Z, so the rig can be turned and still
    // hit A.
    const glm::quat roll = glm::angleAxis(glm::radians(30.0f), glm::vec3(0.0f, 0.0f, 1.0f));
    rig->SetWorldRotation(roll);
    WaypointAt("A", {0.0f, 0.0f, 3.0f});
    Step();
    log->Clear();
    Teleport().Perform();
    EXPECT_EQ(Lines(), (Texts{"Teleport button pressed!", "Current target: A (TeleportWaypoint)",
                              "Unhighlighting waypoint: A", "Teleported to (0, 0, 3)"}));
    EXPECT_EQ(rig->WorldPosition(), glm::vec3(0.0f, 0.0f, 3.0f));
    EXPECT_TRUE(glm::all(glm::equal(rig->WorldRotation(), roll, 1e-6f)));

    log->Clear();
    // The rig now stands at (0, 0, 3), the centre of A's box, so the ray starts inside that
    // collider.
    Step();
    EXPECT_TRUE(Lines().empty()) << "the ray from inside the waypoint passes over it";
}

TEST_F(TeleportControllerTest, OnlyAWaypointOnTheNearestColliderInTheMaskAndWithinReachBecomesTheCandidate)
{
    struct Case {
        const char* name;
        std::string fields;
        std::function<void()> build;
        bool found;
    };
    // The mask has one bit per layer: 256 is bit 8 alone, and -257 is each bit except bit 8. The
    // two reach cases bracket the default distance: centres at 7.4 and 7.6 put the near faces at
    // 6.9 and 7.1, so the first is hit and the second is not.
    const Case cases[] = {
        {"a trigger collider", "{}", [this] { WaypointAt("Target", {0.0f, 0.0f, 3.0f}, 0, true); }, true},
        {"a layer in the mask", R"({"waypointLayerMask": 256})", [this] { WaypointAt("Target", {0.0f, 0.0f, 3.0f}, 8); }, true},
        {"a layer outside the mask", R"({"waypointLayerMask": -257})",
         [this] { WaypointAt("Target", {0.0f, 0.0f, 3.0f}, 8); }, false},
        {"within reach", "{}", [this] { WaypointAt("Target", {0.0f, 0.0f, 7.4f}); }, true},
        {"beyond reach", "{}", [this] { WaypointAt("Target", {0.0f, 0.0f, 7.6f}); }, false},
        {"a shorter reach", R"({"raycastDistance": 2})", [this] { WaypointAt("Target", {0.0f, 0.0f, 3.0f}); }, false},
        {"behind a nearer collider without a waypoint", "{}",
         [this] {
             // The wall fills z from 1 to 2 and is hit before the target's face at 2.5. The
             // nearest hit decides, even when it has no waypoint.
             NewEntity("Wall", nullptr, {0.0f, 0.0f, 1.5f}).AddComponent<platform::BoxCollider>();
             WaypointAt("Target", {0.0f, 0.0f, 3.0f});
         },
         false},
        {"a collider on a child of the waypoint only", "{}",
         [this] {
             SceneEntity& target = NewEntity("Target", nullptr, {0.0f, 0.0f, 3.0f});
             target.AddComponent<TeleportWaypoint>();
             // The ray hits the pad, whose own entity has no waypoint. The one on its parent does
             // not count.
             NewEntity("Pad", &target, {0.0f, 0.0f, 3.0f}).AddComponent<platform::BoxCollider>();
         },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The constructor has already built a rig, so even the first case needs the clearing;
        // otherwise two controllers would write to the log.
        ClearScenes();
        BuildRig(c.fields);
        c.build();
        // The second step also shows that a candidate that stays is highlighted once, as the
        // comparison is with exactly one line.
        Step(2);
        EXPECT_EQ(LinesStartingWith("Highlighting"), c.found ? Texts{"Highlighting waypoint: Target"} : Texts{});
    }
}

TEST_F(TeleportControllerTest, ADestroyedCandidateCountsAsNone)
{
    TeleportWaypoint& a = WaypointAt("A", {0.0f, 0.0f, 3.0f});
    // B stands behind A on the same line, hidden until A is gone.
    WaypointAt("B", {0.0f, 0.0f, 5.0f});
    Step();
    platform::Destroy(a.Entity());
    AimFrom(10.0f);
    Step();
    log->Clear();
    Teleport().Perform();
    EXPECT_EQ(Lines(), (Texts{"Teleport button pressed!", "Current target: "}));
    EXPECT_EQ(rig->WorldPosition(), glm::vec3(0.0f));

    // With A destroyed the ray along x = 0 reaches B. The exact comparison also rules out an
    // unhighlight line for A.
    AimFrom(0.0f);
    log->Clear();
    Step();
    EXPECT_EQ(Lines(), (Texts{"Highlighting waypoint: B"}));
}

TEST_F(TeleportControllerTest, TheCharacterControllerOrElseTheRigidBodyIsHandledAroundTheMove)
{
    struct Case {
        const char* name;
        bool assignController;
        bool controllerOnBefore;
        bool body;
        bool controllerOnAfter;
        glm::vec3 velocityAfter;
    };
    const glm::vec3 moving(1.0f, 0.0f, 2.0f);
    // An assigned character controller ends up on even if it was off before, and the body beside
    // it then keeps its velocity. Without an assigned one the body's velocity is zeroed, and a
    // character controller that merely sits on the rig keeps its state. In rows without a body the
    // velocity is not compared.
    const Case cases[] = {
        {"character controller on", true, true, false, true, {}},
        {"character controller off", true, false, false, true, {}},
        {"character controller and body", true, true, true, true, moving},
        {"body only", false, true, true, true, glm::vec3(0.0f)},
        {"unassigned character controller", false, false, true, false, glm::vec3(0.0f)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ClearScenes();
        BuildRig("{}", [&](SceneEntity& root) {
            auto& character = root.AddComponent<platform::CharacterController>();
            character.SetEnabled(c.controllerOnBefore);
            if (c.assignController)
                SetAuthoredFields(*controller, R"({"characterController": "#character"})", {{"#character", &character}});
            if (c.body) root.AddComponent<platform::Rigidbody>().linearVelocity = moving;
        });
        WaypointAt("A", {0.0f, 0.0f, 3.0f});
        Step();
        Teleport().Perform();
        EXPECT_EQ(rig->WorldPosition(), glm::vec3(0.0f, 0.0f, 3.0f));
        EXPECT_EQ(rig->GetComponent<platform::CharacterController>()->IsEnabled(), c.controllerOnAfter);
        if (c.body) {
            EXPECT_EQ(rig->GetComponent<platform::Rigidbody>()->linearVelocity, c.velocityAfter);
        }
    }
}

TEST_F(TeleportControllerTest, WithoutItsActionTheControllerStillHighlightsButNeverTeleports)
{
    // Names have to match exactly: "XRActions" is only the start of the map's name, and the
    // trailing space in "Teleport " is not trimmed. Each of the three leaves the controller
    // without an action.
    const char* const fields[] = {
        R"({"inputActionAsset": null})",
        R"({"actionMapName": "XRActions"})",
        R"({"actionName": "Teleport "})",
    };
    for (const char* field : fields) {
        SCOPED_TRACE(field);
        ClearScenes();
        BuildRig(field);
        WaypointAt("A", {0.0f, 0.0f, 3.0f});
        Step();
        // The constructor's controller had enabled this same shared action, so the result also
        // depends on its destruction having disabled and unsubscribed it.
        EXPECT_FALSE(Teleport().Perform()) << "nobody enabled the action";
        EXPECT_EQ(Teleport().PerformedSubscriberCount(), 0u);
        EXPECT_EQ(Lines(), (Texts{"Highlighting waypoint: A"}));
        EXPECT_EQ(rig->WorldPosition(), glm::vec3(0.0f));
    }
}

TEST_F(TeleportControllerTest, DisablingUnsubscribesAndEnablingLooksTheActionUpAgain)
{
    Step();
    EXPECT_TRUE(Teleport().IsEnabled());
    EXPECT_EQ(Teleport().PerformedSubscriberCount(), 1u);

    controller->SetEnabled(false);
    EXPECT_FALSE(Teleport().IsEnabled());
    EXPECT_EQ(Teleport().PerformedSubscriberCount(), 0u);

    // Changed while the controller is off; the new name takes effect at the next enabling.
    SetAuthoredFields(*controller, R"({"actionName": "Other"})");
    controller->SetEnabled(true);
    platform::InputAction& other = *actions->FindActionMap("XRActions Tolvex")->FindAction("Other");
    EXPECT_TRUE(other.IsEnabled());
    EXPECT_FALSE(Teleport().IsEnabled());
    log->Clear();
    other.Perform();
    EXPECT_EQ(Lines(), (Texts{"Teleport button pressed!", "Current target: "}));
}

TEST_F(TeleportControllerTest, ASwitchedOffRayInteractorStillAimsAndADestroyedOneFreezesTheCandidate)
{
    WaypointAt("A", {0.0f, 0.0f, 3.0f});
    WaypointAt("B", {2.0f, 0.0f, 3.0f});
    ray->SetEnabled(false);
    Step();
    EXPECT_EQ(Lines(), (Texts{"Highlighting waypoint: A"}));

    // Destroys the interactor component only. Its entity stays, so AimFrom can still move it.
    platform::Destroy(*ray);
    Step();
    AimFrom(2.0f);
    Step(2);
    EXPECT_EQ(Lines(), (Texts{"Highlighting waypoint: A"}));
    // The entity now points at B, yet the press goes to A, the candidate held since the interactor
    // was last there.
    Teleport().Perform();
    EXPECT_EQ(rig->WorldPosition(), glm::vec3(0.0f, 0.0f, 3.0f));
}

// The sample rig's ray starts inside its own controller's trigger sphere; with the default all-layers mask the
// ray must pass over that sphere to reach a waypoint.
TEST_F(TeleportFixture, TheSampleRigTeleportsWithTheDefaultAllLayersMask)
{
    UseSampleContent();
    auto* rigTemplate = engine.Assets().Load<platform::TemplateObject>("Utility/XRRig");
    ASSERT_NE(rigTemplate, nullptr);
    SceneEntity& rig = engine.Copy(rigTemplate->Root());
    ASSERT_NE(rig.GetComponent<TeleportController>(), nullptr);
    // Measured from the right controller, not from the root, so the waypoint lies on the line of
    // that controller's ray at its height and side offset.
    const glm::vec3 ahead = rig.FindChild("Right Controller")->WorldPosition() + glm::vec3(0.0f, 0.0f, 4.0f);
    SceneEntity& target = NewEntity("Target", nullptr, ahead);
    target.AddComponent<platform::BoxCollider>();
    target.AddComponent<TeleportWaypoint>();
    Step(2);
    auto* actions = engine.Assets().Load<platform::InputActionAsset>("Input/XRActions");
    ASSERT_NE(actions, nullptr);
    log->Clear();
    ASSERT_TRUE(actions->FindActionMap("XRActions Tolvex")->FindAction("Teleport")->Perform());
    EXPECT_EQ(LinesStartingWith("Current target"), (Texts{"Current target: Target (TeleportWaypoint)"}));
    // The root itself lands on the waypoint's position; the controller's offset within the rig is
    // not subtracted.
    EXPECT_EQ(rig.WorldPosition(), ahead);
}

} // namespace
} // namespace loto::test

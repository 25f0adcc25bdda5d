#include "EngineFixture.h"

#include "platform/PlatformTypes.h"
#include "platform/core/Ref.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneEntity.h"
#include "platform/core/TextForm.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/ShapeQueries.h"
#include "platform/physics/SphereCollider.h"

#include <fmt/format.h>
#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace loto::test {
namespace {

using platform::BoxCollider;
using platform::CapsuleCollider;
using platform::Collider;
using platform::RaycastHit;
using platform::SceneEntity;
using platform::SphereCollider;
using platform::TriggerHits;
using Journal = std::vector<std::string>;

// Half of pi, in radians as glm::angleAxis takes them. It is rounded to a float, so a turned
// shape's axes can be off by a tiny amount.
constexpr float QuarterTurn = 1.57079633f;
// Bit n of a mask admits layer n, so 32 set bits admit layers 0 to 31.
constexpr std::uint32_t AllLayers = 0xffffffffu;

/// A spy that also records contacts, as "<label>.Contact <other entity>".
class ContactSpy : public SpyComponent {
public:
    using SpyComponent::SpyComponent;

protected:
    // Notes the entity of the other collider, not the collider itself, so two colliders of one
    // entity would give equal entries. Without a journal the contact goes unrecorded.
    void OnTriggerContact(Collider& other) override
    {
        if (journal) journal->push_back(label + ".Contact " + other.Entity().Name());
    }
};

/// Runs the test's function on each contact.
class ContactProbe : public platform::LifecycleComponent {
public:
    // Receives the probe itself as well as the other collider, so that a handler can reach its own
    // entity without capturing it. May stay empty.
    std::function<void(ContactProbe&, Collider&)> onContact;

protected:
    void OnTriggerContact(Collider& other) override
    {
        // Calling an empty std::function throws, hence the test first.
        if (onContact) onContact(*this, other);
    }
};

class PhysicsWorldTest : public EngineFixture {
protected:
    PhysicsWorldTest()
    {
        platform::RegisterPlatformTypes();
        platform::TypeRegistry::RegisterComponent<ContactSpy>("ContactSpy");
        LoadedScene();
    }

    // The entity gets its place and layer before the caller adds a collider, so the collider joins
    // the world where the test wants it. The position is local, which equals the world position as
    // long as the entity has no parent.
    SceneEntity& Placed(std::string name, glm::vec3 position, int layer = 0)
    {
        SceneEntity& entity = engine.CreateEntity(std::move(name));
        entity.SetLocalPosition(position);
        entity.SetLayer(layer);
        return entity;
    }

    // The size is the full edge length: a box of size 1 centred at z = 5 has its near face at 4.5.
    // It is written after the component was added, so the world has to use the shape as it stands
    // later, not as it was at the moment of adding.
    BoxCollider& AddBox(SceneEntity& entity, glm::vec3 size = glm::vec3(1.0f), bool trigger = false)
    {
        auto& box = entity.AddComponent<BoxCollider>();
        box.size = size;
        box.SetTrigger(trigger);
        return box;
    }

    // With the default radius a sphere reaches as far along an axis as the default box, 0.5 from
    // its centre.
    SphereCollider& AddSphere(SceneEntity& entity, float radius = 0.5f, bool trigger = false)
    {
        auto& sphere = entity.AddComponent<SphereCollider>();
        sphere.radius = radius;
        sphere.SetTrigger(trigger);
        return sphere;
    }

    /// "<entity>@<distance>" for the nearest hit, "" for none.
    std::string Cast(glm::vec3 origin, glm::vec3 direction, float maxDistance = 100.0f,
                     std::uint32_t mask = AllLayers, TriggerHits triggers = TriggerHits::Collide)
    {
        // The distance is compared as text, so expectations in this form need distances that come
        // out exactly, such as 4.5. Whole numbers print without a fraction: "Far@9".
        RaycastHit hit;
        if (!engine.Physics().Raycast(origin, direction, maxDistance, hit, mask, triggers)) return "";
        return hit.collider->Entity().Name() + "@" + platform::ToText(hit.distance);
    }

    /// The contact entries of the journal, in order.
    [[nodiscard]] Journal Contacts() const
    {
        // The spies also journal their frame callbacks, as in "zone.Frame"; searching for
        // ".Contact " drops those and keeps the order of the rest.
        Journal contacts;
        for (const std::string& entry : journal)
            if (entry.find(".Contact ") != std::string::npos) contacts.push_back(entry);
        return contacts;
    }

    /// Steps one frame and returns the contacts it delivered.
    Journal StepContacts()
    {
        // Clearing first keeps entries of earlier frames out of the result, so two calls in a row
        // show whether a contact is repeated.
        journal.clear();
        Step();
        return Contacts();
    }
};

// Ray casts

struct RayCase {
    const char* what;
    glm::vec3 origin;
    glm::vec3 direction;
    // Inclusive: a surface at exactly this distance still counts as a hit.
    float maxDistance;
    std::uint32_t mask;
    TriggerHits triggers;
    std::string expected;
};

// Along +Z from the origin the near surfaces lie at 2.5 (Trigger), 3.5 (Layered), 4.5 (Near) and 9
// (Far, a sphere of radius 1 at 10). Aside spans x from 2 to 4 and matters only to the casts
// across the line. A ray that starts inside a collider passes out of it without a hit: from z = 5,
// inside Near, the next surface is Far's, at 9 - 5 = 4.
TEST_F(PhysicsWorldTest, ARaycastReportsTheNearestColliderItsMaskDistanceAndTriggerOptionAllow)
{
    AddBox(Placed("Trigger", {0, 0, 3}), glm::vec3(1.0f), true);
    AddBox(Placed("Layered", {0, 0, 4}, 8));
    AddBox(Placed("Near", {0, 0, 5}));
    AddSphere(Placed("Far", {0, 0, 10}, 2), 1.0f);
    AddBox(Placed("Behind", {0, 0, -5}));
    AddSphere(Placed("Aside", {3, 0, 5}), 1.0f);
    // Bit 0, the layer Placed gives when none is named. Trigger, Near, Behind and Aside are on it;
    // Far and Layered are not, which is why a cast from inside Near with this mask finds nothing
    // beyond.
    constexpr std::uint32_t Default = 1u;
    const glm::vec3 o{0.0f};
    const glm::vec3 ahead{0, 0, 1};
    const RayCase cases[] = {
        {"triggers included, the trigger is nearest", o, ahead, 100, AllLayers, TriggerHits::Collide, "Trigger@2.5"},
        {"triggers ignored, the next one is hit", o, ahead, 100, AllLayers, TriggerHits::Ignore, "Layered@3.5"},
        {"its layer left out of the mask", o, ahead, 100, AllLayers & ~(1u << 8), TriggerHits::Ignore, "Near@4.5"},
        {"a mask of its layer alone", o, ahead, 100, 1u << 8, TriggerHits::Collide, "Layered@3.5"},
        {"a mask of a far layer passes nearer colliders", o, ahead, 100, 1u << 2, TriggerHits::Collide, "Far@9"},
        {"a collider exactly at the distance limit", o, ahead, 4.5f, Default, TriggerHits::Ignore, "Near@4.5"},
        {"a collider just beyond the distance limit", o, ahead, 4.4f, Default, TriggerHits::Ignore, ""},
        {"an empty mask", o, ahead, 100, 0u, TriggerHits::Collide, ""},
        {"a mask of empty layers", o, ahead, 100, 1u << 3, TriggerHits::Collide, ""},
        {"a long direction is normalised", o, {0, 0, 7}, 100, AllLayers, TriggerHits::Collide, "Trigger@2.5"},
        {"a zero direction", o, {0, 0, 0}, 100, AllLayers, TriggerHits::Collide, ""},
        {"a negative distance limit", o, ahead, -1, AllLayers, TriggerHits::Collide, ""},
        {"backwards, what lies behind", o, {0, 0, -1}, 100, AllLayers, TriggerHits::Collide, "Behind@4.5"},
        {"from inside a collider, what lies beyond it", {0, 0, 5}, ahead, 100, AllLayers, TriggerHits::Collide,
         "Far@4"},
        {"from inside a collider and nothing beyond", {0, 0, 5}, ahead, 100, Default, TriggerHits::Ignore, ""},
        {"from inside a trigger, what lies beyond it", {0, 0, 3}, ahead, 100, AllLayers, TriggerHits::Collide,
         "Layered@0.5"},
        {"from a collider's surface heading out", {0, 0, 5.5f}, ahead, 100, AllLayers, TriggerHits::Collide, "Far@3.5"},
        {"across the line, the box before the sphere", {-5, 0, 5}, {1, 0, 0}, 100, Default, TriggerHits::Ignore,
         "Near@4.5"},
        {"across the line, the sphere before the box", {10, 0, 5}, {-1, 0, 0}, 100, Default, TriggerHits::Ignore,
         "Aside@6"},
    };
    // No step has run yet, so these casts also show that colliders can be hit as soon as they are
    // added.
    for (const RayCase& test : cases) {
        SCOPED_TRACE(test.what);
        EXPECT_EQ(Cast(test.origin, test.direction, test.maxDistance, test.mask, test.triggers), test.expected);
    }
}

// The direction is 3 long, yet the distance is in world units: the box's near face is at 2 - 0.5 =
// 1.5. A distance counted in lengths of the direction would be 0.5.
TEST_F(PhysicsWorldTest, ARaycastFillsInTheHitPointOrResetsTheHitOnAMiss)
{
    Collider& box = AddBox(Placed("Box", {2, 0, 0}));
    RaycastHit hit;
    ASSERT_TRUE(engine.Physics().Raycast({0, 0.25f, 0}, {3, 0, 0}, 10, hit));
    EXPECT_EQ(hit.collider, &box);
    EXPECT_FLOAT_EQ(hit.distance, 1.5f);
    EXPECT_EQ(hit.point, glm::vec3(1.5f, 0.25f, 0));

    // Passes the same hit object again, still filled from the first cast, to show that a miss
    // clears the old collider and distance.
    EXPECT_FALSE(engine.Physics().Raycast({0, 5, 0}, {1, 0, 0}, 10, hit));
    EXPECT_EQ(hit.collider, nullptr);
    EXPECT_EQ(hit.distance, 0.0f);
}

// Both boxes fill the same space, so distance cannot decide and the order of joining does.
TEST_F(PhysicsWorldTest, EquallyNearCollidersGoToTheOneThatJoinedFirst)
{
    SceneEntity& first = Placed("First", {0, 0, 5});
    AddBox(first);
    AddBox(Placed("Second", {0, 0, 5}));
    EXPECT_EQ(Cast({0, 0, 0}, {0, 0, 1}), "First@4.5");

    // Off and on with no step between is enough to lose the old place in the join order.
    first.SetActive(false);
    first.SetActive(true);
    EXPECT_EQ(Cast({0, 0, 0}, {0, 0, 1}), "Second@4.5") << "switched off and on, it joined again after the other";
}

struct SwitchOff {
    const char* what;
    std::function<void(SceneEntity&, Collider&)> off;
    // Has to undo what off did. Where it is empty, the references to the entity and collider may
    // be dead after off and must not be used again.
    std::function<void(SceneEntity&, Collider&)> on; // empty when it cannot come back
};

// Switching off counts for the very next cast, with no step needed, and so does switching back on.
// Destruction differs: it is carried out at the end of a frame, so those two cases step before
// they return.
TEST_F(PhysicsWorldTest, ARaycastPassesThroughCollidersThatAreSwitchedOffOrDestroyed)
{
    const SwitchOff cases[] = {
        {"its entity switched off", [](SceneEntity& e, Collider&) { e.SetActive(false); },
         [](SceneEntity& e, Collider&) { e.SetActive(true); }},
        {"its parent switched off", [](SceneEntity& e, Collider&) { e.Parent()->SetActive(false); },
         [](SceneEntity& e, Collider&) { e.Parent()->SetActive(true); }},
        {"the collider disabled", [](SceneEntity&, Collider& c) { c.SetEnabled(false); },
         [](SceneEntity&, Collider& c) { c.SetEnabled(true); }},
        {"the collider destroyed",
         [this](SceneEntity&, Collider& c) {
             platform::Destroy(c);
             Step();
         },
         {}},
        {"its entity destroyed",
         [this](SceneEntity& e, Collider&) {
             // Destroys the parent, so the target goes as part of its hierarchy and not by a call
             // of its own.
             platform::Destroy(*e.Parent());
             Step();
         },
         {}},
    };
    float x = 0.0f;
    for (const SwitchOff& test : cases) {
        SCOPED_TRACE(test.what);
        // Ten units apart, so that what an earlier case left in the scene is never in line with
        // this case's ray.
        x += 10.0f;
        SceneEntity& holder = Placed("Holder", {x, 0, 0});
        SceneEntity& target = holder.AddChild(std::make_unique<SceneEntity>("Target"));
        // Local to the holder, so the target stands at (x, 0, 5) and its near face is 4.5 from the
        // ray's origin.
        target.SetLocalPosition({0, 0, 5});
        Collider& collider = AddBox(target);
        ASSERT_EQ(Cast({x, 0, 0}, {0, 0, 1}), "Target@4.5");

        test.off(target, collider);
        EXPECT_EQ(Cast({x, 0, 0}, {0, 0, 1}), "");
        // Skips the rest for destroyed targets, whose references are no longer valid here.
        if (!test.on) continue;
        Step();
        EXPECT_EQ(Cast({x, 0, 0}, {0, 0, 1}), "") << "still out after a step";
        test.on(target, collider);
        EXPECT_EQ(Cast({x, 0, 0}, {0, 0, 1}), "Target@4.5") << "back again";
    }
}

// The moves build on each other, so their order matters. The capsule is 2 high with radius 0.5 and
// stands along Y, giving 5 - 0.5 = 4.5. Laid along Z at z = 8 it reaches 1 forward, giving 7.
// Radius 2 exceeds half the height, so it acts as a sphere: 8 - 2 = 6. Half scale brings that
// radius to 1: 8 - 1 = 7.
TEST_F(PhysicsWorldTest, AComponentsRaycastFindsAMovedOrResizedColliderAtItsNewPlaceAfterTheNextStep)
{
    SceneEntity& target = Placed("Target", {0, 0, 5});
    auto& capsule = target.AddComponent<CapsuleCollider>();
    std::vector<std::string> seen;
    // The cast is made from a component's frame callback, which comes after that frame's physics
    // step, so it sees the moves made before Step was called.
    Placed("Caster", {0, 0, 0}).AddComponent<ProbeComponent>().onFrame = [&](ProbeComponent& caster) {
        RaycastHit hit;
        const glm::vec3 origin = caster.Entity().WorldPosition();
        seen.push_back(platform::Engine::Running()->Physics().Raycast(origin, {0, 0, 1}, 50, hit)
                           ? hit.collider->Entity().Name() + "@" + platform::ToText(hit.distance)
                           : "");
    };
    const std::vector<std::pair<std::function<void()>, std::string>> moves = {
        {[] {}, "Target@4.5"},
        {[&] { target.SetLocalPosition({0, 0, 8}); }, "Target@7.5"},
        {[&] { target.SetLocalPosition({20, 0, 8}); }, ""},
        {[&] {
             target.SetLocalPosition({0, 0, 8});
             target.SetLocalRotation(glm::angleAxis(QuarterTurn, glm::vec3(1, 0, 0)));
         },
         "Target@7"},
        {[&] { capsule.SetRadius(2.0f); }, "Target@6"},
        {[&] { target.SetLocalScale(glm::vec3(0.5f)); }, "Target@7"},
    };
    for (const auto& [move, expected] : moves) {
        move();
        // Leaves room for one entry per step, so the comparison also proves that the callback ran
        // exactly once.
        seen.clear();
        Step();
        EXPECT_EQ(seen, std::vector<std::string>{expected});
    }
}

TEST_F(PhysicsWorldTest, AColliderAddedAndPlacedSinceTheLastStepIsFoundWhereItNowIs)
{
    // Gets one step done beforehand, so that the sphere is a latecomer to a world that is already
    // running.
    Step();
    SceneEntity& late = engine.CreateEntity("Late");
    AddSphere(late);
    late.SetLocalPosition({0, 0, 5});
    EXPECT_EQ(Cast({0, 0, 0}, {0, 0, 1}), "Late@4.5");
    // The second move follows a cast that already found the sphere at z = 5; the next cast must
    // not reuse that place.
    late.SetLocalPosition({0, 0, 6});
    EXPECT_EQ(Cast({0, 0, 0}, {0, 0, 1}), "Late@5.5");
}

struct PlacedCase {
    const char* what;
    // Gets an entity that already stands at its own x and must leave its position alone, since the
    // ray is shifted by the same x.
    std::function<void(SceneEntity&)> build; // adds the collider (and may give the entity a parent's placement)
    // Relative to the entity's position, not to the world's origin.
    glm::vec3 origin;
    glm::vec3 direction;
    float expected;
};

// The rays start 10 from the entity. The long box turned about Y reaches 4 / 2 = 2 along X, giving
// 8. The child below the scaled parent is centred at 1 * 3 = 3 with half size 1.5, so its near
// face is at 1.5, giving 11.5. The sphere stays a sphere and takes the largest scale, 0.5 * 4 = 2,
// giving 8 along Z, where an ellipsoid would give 9.
TEST_F(PhysicsWorldTest, ARaycastHitsCollidersOfTurnedAndScaledEntitiesWhereTheyAre)
{
    const PlacedCase cases[] = {
        {"a long box turned a quarter about Y",
         [](SceneEntity& e) {
             e.SetLocalRotation(glm::angleAxis(QuarterTurn, glm::vec3(0, 1, 0)));
             e.AddComponent<BoxCollider>().size = {1, 1, 4};
         },
         {-10, 0, 0}, {1, 0, 0}, 8.0f},
        {"a box below a parent scaled three times",
         [](SceneEntity& e) {
             e.SetLocalScale(glm::vec3(3.0f));
             SceneEntity& child = e.AddChild(std::make_unique<SceneEntity>("Child"));
             child.SetLocalPosition({1, 0, 0});
             child.AddComponent<BoxCollider>();
         },
         {-10, 0, 0}, {1, 0, 0}, 11.5f},
        {"a sphere stretched along Y",
         [](SceneEntity& e) {
             e.SetLocalScale({1, 4, 2});
             e.AddComponent<SphereCollider>();
         },
         {0, 0, -10}, {0, 0, 1}, 8.0f},
        {"a capsule along Z turned to stand along Y",
         [](SceneEntity& e) {
             e.SetLocalRotation(glm::angleAxis(QuarterTurn, glm::vec3(1, 0, 0)));
             auto& capsule = e.AddComponent<CapsuleCollider>();
             // 2 selects the Z axis and 0, in the next case, X. The height counts the round ends,
             // so a capsule 4 high reaches 2 from its centre and is hit at 8; one lying across the
             // ray would be hit at 9.5.
             capsule.direction = 2;
             capsule.height = 4;
         },
         {0, -10, 0}, {0, 1, 0}, 8.0f},
        {"a capsule along X turned to stand along Y",
         [](SceneEntity& e) {
             e.SetLocalRotation(glm::angleAxis(QuarterTurn, glm::vec3(0, 0, 1)));
             auto& capsule = e.AddComponent<CapsuleCollider>();
             capsule.direction = 0;
             capsule.height = 4;
         },
         {0, -10, 0}, {0, 1, 0}, 8.0f},
    };
    float x = 0.0f;
    for (const PlacedCase& test : cases) {
        SCOPED_TRACE(test.what);
        x += 100.0f;
        SceneEntity& entity = Placed("Entity", {x, 0, 0});
        test.build(entity);
        Step();
        RaycastHit hit;
        // The reach of 50 is less than the spacing of 100, and the ray starts near its own entity,
        // so no entity of another case can be hit.
        ASSERT_TRUE(engine.Physics().Raycast(test.origin + glm::vec3(x, 0, 0), test.direction, 50, hit));
        // A tolerance is needed because the rounded quarter turn does not land exactly on the
        // axes.
        EXPECT_NEAR(hit.distance, test.expected, 1e-4f);
    }
}

/// Numbers from a fixed seed, made the same way by every standard library.
class Numbers {
public:
    explicit Numbers(unsigned seed) : _engine(seed) {}
    // Uses the generator's raw output, whose sequence the C++ standard fixes, and not a standard
    // distribution, whose algorithm it leaves open. The result is one of a million even steps: a
    // remainder of 500000 between 1 and 30 gives 1 + 29 * 0.5 = 15.5. Rounding aside, high itself
    // is not reached.
    float Uniform(float low, float high)
    {
        return low + (high - low) * static_cast<float>(_engine() % 1000000u) / 1000000.0f;
    }
    // The braces matter: their elements are evaluated from left to right, so x, y and z take their
    // draws in that order. In ordinary call parentheses the order would be up to the compiler.
    glm::vec3 Point(float extent)
    {
        return {Uniform(-extent, extent), Uniform(-extent, extent), Uniform(-extent, extent)};
    }
    // Gives 0 to count - 1. The count must not be zero, as it is the divisor.
    unsigned Below(unsigned count) { return static_cast<unsigned>(_engine() % count); }
    glm::quat Rotation()
    {
        // The small push along X keeps a draw of zero from being normalised, which would yield an
        // axis that is not a number. The angle covers almost a full turn.
        return glm::angleAxis(Uniform(0.0f, 6.28f), glm::normalize(Point(1.0f) + glm::vec3(0.01f, 0, 0)));
    }

private:
    std::mt19937 _engine;
};

// Picks a box, sphere or capsule with about equal chance and fills in the dimensions after the
// component is added. Adding or removing a draw here shifts the numbers that follow and so changes
// the scenes of both randomized tests.
Collider& AddRandomCollider(SceneEntity& entity, Numbers& numbers)
{
    switch (numbers.Below(3)) {
    case 0: {
        auto& box = entity.AddComponent<BoxCollider>();
        box.size = {numbers.Uniform(0.2f, 2), numbers.Uniform(0.2f, 2), numbers.Uniform(0.2f, 2)};
        return box;
    }
    case 1: {
        auto& sphere = entity.AddComponent<SphereCollider>();
        sphere.radius = numbers.Uniform(0.1f, 1);
        return sphere;
    }
    default: {
        auto& capsule = entity.AddComponent<CapsuleCollider>();
        capsule.direction = static_cast<int>(numbers.Below(3));
        capsule.radius = numbers.Uniform(0.1f, 0.6f);
        // May come out smaller than twice the radius, for example 0.2 with a radius of 0.6, so
        // capsules shorter than their own round ends are covered too.
        capsule.height = numbers.Uniform(0.2f, 3);
        return capsule;
    }
    }
}

// Works out the right answer for 900 rays by asking the shape function about the colliders one by
// one, then demands the same from the world. Between rounds some colliders move or switch, so the
// world is also checked after updates and not just as first built.
TEST_F(PhysicsWorldTest, RaycastsAgreeWithTestingEveryColliderOnRandomScenes)
{
    Numbers numbers(7);
    std::vector<Collider*> colliders;
    for (int i = 0; i < 150; ++i) {
        // Layers 0 to 3, the ones the four-bit masks drawn below can choose.
        SceneEntity& entity = Placed(fmt::format("C{0}", i), numbers.Point(12), static_cast<int>(numbers.Below(4)));
        entity.SetLocalRotation(numbers.Rotation());
        entity.SetLocalScale({numbers.Uniform(0.5f, 2), numbers.Uniform(0.5f, 2), numbers.Uniform(0.5f, 2)});
        Collider& collider = AddRandomCollider(entity, numbers);
        collider.SetTrigger(numbers.Below(4) == 0);
        colliders.push_back(&collider);
    }
    for (int round = 0; round < 3; ++round) {
        for (int i = 0; i < 20; ++i) {
            // The same collider may be drawn more than once in a round; its last place and state
            // then count.
            Collider& moved = *colliders[numbers.Below(static_cast<unsigned>(colliders.size()))];
            moved.Entity().SetLocalPosition(numbers.Point(12));
            moved.Entity().SetActive(numbers.Below(5) != 0);
        }
        Step();
        for (int ray = 0; ray < 300; ++ray) {
            const glm::vec3 origin = numbers.Point(15);
            // The small push along Z keeps a draw of zero from becoming a direction without
            // length, which would be divided by zero below.
            const glm::vec3 direction = numbers.Point(1) + glm::vec3(0, 0, 0.001f);
            const float maxDistance = numbers.Uniform(1, 30);
            // A third of the rays see all layers. The others draw a mask from 0 to 15, which
            // includes the empty mask that must hit nothing.
            const std::uint32_t mask = numbers.Below(3) == 0 ? AllLayers : numbers.Below(16);
            const TriggerHits triggers = numbers.Below(2) == 0 ? TriggerHits::Ignore : TriggerHits::Collide;
            // Normalised as the world does it: grazing hits are sensitive to the last bit of the direction.
            const glm::vec3 unit = direction / glm::length(direction);

            const Collider* expected = nullptr;
            // Serves as both the ray's limit and the best distance so far, so later shapes are
            // searched no further than the nearest hit found.
            float nearest = maxDistance;
            for (const Collider* collider : colliders) {
                if (!collider->IsActiveAndEnabled()) continue;
                if (((mask >> collider->Entity().Layer()) & 1u) == 0) continue;
                if (triggers == TriggerHits::Ignore && collider->IsTrigger()) continue;
                const std::optional<float> distance = platform::Raycast(collider->WorldShape(), origin, unit, nearest);
                // A distance of zero means that the ray starts in or on the shape, which the world
                // does not count as a hit. The first hit is taken even at exactly the limit; after
                // that a collider has to be strictly nearer, so a tie keeps the earlier one in the
                // list.
                if (distance && *distance > 0.0f && (!expected || *distance < nearest)) {
                    expected = collider;
                    nearest = *distance;
                }
            }
            RaycastHit hit;
            const bool found = engine.Physics().Raycast(origin, direction, maxDistance, hit, mask, triggers);
            ASSERT_EQ(found, expected != nullptr) << "round " << round << " ray " << ray;
            if (!found) continue;
            // The tolerance grows with the distance, as float errors do: at 9 it is 1e-5 * 10 =
            // 1e-4.
            EXPECT_NEAR(hit.distance, nearest, 1e-5f * (1.0f + nearest)) << "round " << round << " ray " << ray;
            // Another collider as near is a tie, which goes by join order rather than by number.
            if (hit.collider != expected) {
                // Asks for the reported collider's own distance, so that a different collider
                // passes only when it really is as near as the expected one.
                const std::optional<float> own =
                    platform::Raycast(hit.collider->WorldShape(), origin, unit, maxDistance);
                ASSERT_TRUE(own.has_value());
                EXPECT_NEAR(*own, nearest, 1e-5f * (1.0f + nearest)) << "round " << round << " ray " << ray;
            }
        }
    }
}

// Bounds that are not sane

TEST_F(PhysicsWorldTest, ACollidersBoundsTooLargeOrNotFiniteLeaveItOutWithOneErrorUntilTheyAreSaneAgain)
{
    constexpr float Infinity = std::numeric_limits<float>::infinity();
    struct Case {
        const char* what;
        std::function<void(SceneEntity&, SphereCollider&)> spoil;
        std::function<void(SceneEntity&, SphereCollider&)> mend;
    };
    // Makes a spoil or mend step that just moves the entity. The position is captured by value
    // because the returned function outlives this call.
    const auto place = [](glm::vec3 at) { return [at](SceneEntity& entity, SphereCollider&) { entity.SetLocalPosition(at); }; };
    const Case cases[] = {
        {"a radius of 1e20",
         [](SceneEntity& entity, SphereCollider& sphere) {
             sphere.radius = 1e20f;
             entity.SetLocalPosition({0, 0, 5}); // the world reads the collider again when it moves
         },
         [](SceneEntity& entity, SphereCollider& sphere) {
             sphere.radius = 0.5f;
             entity.SetLocalPosition({0, 0, 5});
         }},
        {"a scale of 1e20", [](SceneEntity& entity, SphereCollider&) { entity.SetLocalScale(glm::vec3(1e20f)); },
         [](SceneEntity& entity, SphereCollider&) { entity.SetLocalScale(glm::vec3(1.0f)); }},
        {"a parent's scale of 1e20",
         [](SceneEntity& entity, SphereCollider&) { entity.Parent()->SetLocalScale({1, 1e20f, 1}); },
         [](SceneEntity& entity, SphereCollider&) { entity.Parent()->SetLocalScale(glm::vec3(1.0f)); }},
        {"a position beyond the float range", place({0, Infinity, 5}), place({0, 0, 5})},
        {"a position of 1e13", place({1e13f, 0, 5}), place({0, 0, 5})},
        {"a position that is not a number", place({0, std::numeric_limits<float>::quiet_NaN(), 5}), place({0, 0, 5})},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.what);
        SceneEntity& holder = Placed("Holder", {0, 0, 0});
        SceneEntity& wild = Placed("Wild", {0, 0, 5});
        // Puts the collider below a parent, so that a parent's scale can spoil it and the error
        // has a path to name.
        wild.SetParent(&holder);
        SphereCollider& sphere = AddSphere(wild, 0.5f, true);
        // Stands behind Wild on the ray's line with its near face at 9.5, so a cast that reaches
        // it proves that Wild is out of the way.
        AddBox(Placed("Beyond", {0, 0, 10}));
        Step();
        EXPECT_EQ(Cast({0, 0, 0}, {0, 0, 1}), "Wild@4.5");
        // From here on the error lines belong to this case alone, which the exact comparison and
        // the later count of one rely on.
        log->Clear();

        test.spoil(wild, sphere);
        Step();
        // Others keep joining and moving around it: the tree goes on working without it.
        for (int i = 0; i < 8; ++i) AddSphere(Placed(fmt::format("Crowd{0}", i), {static_cast<float>(i), 3, 5}));
        // With the step before the crowd that makes four frames with unusable bounds, and still a
        // single error is expected.
        Step(3);
        EXPECT_EQ(Lines(platform::LogLevel::Error),
                  std::vector<std::string>{"the SphereCollider on 'Holder/Wild' has bounds that are not finite "
                                           "or reach beyond 1e+12 m; it takes no part in physics until they are sane"});
        EXPECT_EQ(Cast({0, 0, 0}, {0, 0, 1}), "Beyond@9.5");
        EXPECT_TRUE(StepContacts().empty()) << "a left-out trigger has no contacts";

        test.mend(wild, sphere);
        journal.clear();
        Step();
        EXPECT_EQ(Cast({0, 0, 0}, {0, 0, 1}), "Wild@4.5");
        // Still the one error from before: coming back logs nothing further at that level.
        EXPECT_EQ(Lines(platform::LogLevel::Error).size(), 1u);
        // Destruction waits for the end of the frame, so the list of roots can be walked while its
        // entities are marked. The step then clears the line of sight for the next case.
        for (const auto& root : engine.SceneAt(0).Roots()) platform::Destroy(*root);
        Step();
    }
}

TEST_F(PhysicsWorldTest, AColliderJoiningWithBoundsThatAreNotSaneGetsItsErrorAtOnce)
{
    SceneEntity& far = engine.CreateEntity("Far");
    // Set before the collider is added, so the bounds are already unusable when it joins.
    far.SetLocalPosition({0, 0, std::numeric_limits<float>::infinity()});
    far.AddComponent<BoxCollider>();
    // Counted before any step, so the message has to come from the joining itself. The steps that
    // follow must not repeat it.
    EXPECT_EQ(Lines(platform::LogLevel::Error).size(), 1u);
    Step(2);
    EXPECT_EQ(Lines(platform::LogLevel::Error).size(), 1u);
    EXPECT_EQ(Cast({0, 0, 0}, {0, 0, 1}), "");
}

// Trigger contacts

TEST_F(PhysicsWorldTest, AContactReachesEveryComponentOfBothEntitiesOnceInThePhysicsStepAfterTheMove)
{
    SceneEntity& zone = Placed("Zone", {0, 0, 0});
    AddBox(zone, glm::vec3(2.0f), true);
    zone.AddComponent<ContactSpy>("zone1");
    zone.AddComponent<ContactSpy>("zone2");
    SceneEntity& ball = Placed("Ball", {5, 0, 0});
    AddSphere(ball);
    ball.AddComponent<ContactSpy>("ball");
    // Captured by reference, so the probe moves the ball just in the frame for which the test
    // raises this flag.
    bool moveNow = false;
    Placed("Mover", {}).AddComponent<ProbeComponent>().onFrame = [&](ProbeComponent&) {
        // The zone reaches 1 from the origin, so a ball at 0.5 is well inside.
        if (moveNow) ball.SetLocalPosition({0.5f, 0, 0});
    };
    Step();

    journal.clear();
    moveNow = true;
    Step();
    moveNow = false;
    // Physics comes before the frame callbacks within a step, so a move made in a callback is
    // noticed one step later.
    EXPECT_EQ(journal, (Journal{"zone1.Frame", "zone2.Frame", "ball.Frame"}))
        << "moved after this frame's physics step";

    journal.clear();
    Step();
    // The zone's collider joined first, so its components are told first, in the order they were
    // added, and then the ball's. The frame callbacks come after the contacts.
    EXPECT_EQ(journal, (Journal{"zone1.Contact Ball", "zone2.Contact Ball", "ball.Contact Zone", "zone1.Frame",
                                "zone2.Frame", "ball.Frame"}));

    journal.clear();
    Step(3);
    EXPECT_EQ(Contacts(), Journal{}) << "no repeat while they keep overlapping";
}

TEST_F(PhysicsWorldTest, AColliderMovedBeforeThePhysicsStepMakesContactInThatSameFrame)
{
    AddBox(Placed("Zone", {0, 0, 0}), glm::vec3(2.0f), true).Entity().AddComponent<ContactSpy>("zone");
    SceneEntity& ball = Placed("Ball", {5, 0, 0});
    AddSphere(ball);
    Step();
    // The probe is added between steps, so its first-frame callback runs in the coming step, ahead
    // of physics. That is early enough for the contact to be delivered in the same step.
    ball.AddComponent<ProbeComponent>().onFirstFrame = [&](ProbeComponent&) { ball.SetLocalPosition({0, 0, 0}); };
    journal.clear();
    Step();
    EXPECT_EQ(journal, (Journal{"zone.Contact Ball", "zone.Frame"}));
}

struct PairCase {
    const char* what;
    std::function<void(SceneEntity& a, SceneEntity& b)> build;
    Journal expected;
};

// A and B start at the same point, and a builder that wants a gap moves B. A's collider is added
// first, so where there is a contact its side is told first. One overlap gives one entry per side,
// even when both colliders are triggers.
TEST_F(PhysicsWorldTest, ContactsComeFromOverlapsWithAtLeastOneTrigger)
{
    const PairCase cases[] = {
        {"two solids",
         [this](SceneEntity& a, SceneEntity& b) {
             AddBox(a);
             AddSphere(b);
         },
         {}},
        {"a trigger and a solid",
         [this](SceneEntity& a, SceneEntity& b) {
             AddBox(a, glm::vec3(1.0f), true);
             AddSphere(b);
         },
         {"a.Contact B", "b.Contact A"}},
        {"a solid and a trigger",
         [this](SceneEntity& a, SceneEntity& b) {
             AddBox(a);
             AddSphere(b, 0.5f, true);
         },
         {"a.Contact B", "b.Contact A"}},
        {"two triggers, told once each",
         [this](SceneEntity& a, SceneEntity& b) {
             AddBox(a, glm::vec3(1.0f), true);
             AddSphere(b, 0.5f, true);
         },
         {"a.Contact B", "b.Contact A"}},
        {"a trigger and a solid capsule",
         [this](SceneEntity& a, SceneEntity& b) {
             AddBox(a, glm::vec3(1.0f), true);
             // The box reaches 0.5 up and the capsule 1 down, 1.5 together, so they overlap at
             // 1.4. A sphere of the capsule's radius would reach only 1.0 and miss, so the height
             // has to count.
             b.SetLocalPosition(a.LocalPosition() + glm::vec3(0, 1.4f, 0));
             b.AddComponent<CapsuleCollider>();
         },
         {"a.Contact B", "b.Contact A"}},
        {"a trigger and a sphere within its bounds but off its corner",
         [this](SceneEntity& a, SceneEntity& b) {
             AddBox(a, glm::vec3(1.0f), true);
             // On each axis the extents overlap, since 0.9 - 0.5 = 0.4 lies within the box's 0.5.
             // The box's corner, however, is 0.4 * sqrt(3), about 0.69, from the sphere's centre,
             // more than its radius. Comparing bounds alone would report a false contact.
             b.SetLocalPosition(a.LocalPosition() + glm::vec3(0.9f));
             AddSphere(b);
         },
         {}},
        {"a trigger and a solid touching face to face",
         [this](SceneEntity& a, SceneEntity& b) {
             AddBox(a, glm::vec3(1.0f), true);
             // The faces meet exactly, 0.5 + 0.5 = 1, and touching counts as an overlap.
             b.SetLocalPosition(a.LocalPosition() + glm::vec3(1, 0, 0));
             AddBox(b);
         },
         {"a.Contact B", "b.Contact A"}},
    };
    float x = 0.0f;
    for (const PairCase& test : cases) {
        SCOPED_TRACE(test.what);
        x += 10.0f;
        SceneEntity& a = Placed("A", {x, 0, 0});
        SceneEntity& b = Placed("B", {x, 0, 0});
        test.build(a, b);
        a.AddComponent<ContactSpy>("a");
        b.AddComponent<ContactSpy>("b");
        EXPECT_EQ(StepContacts(), test.expected);
        EXPECT_EQ(StepContacts(), Journal{});
        // The pair is gone at the end of the next step. Until then the spacing of 10 keeps it from
        // touching the next case's pair.
        platform::Destroy(a);
        platform::Destroy(b);
    }
}

struct ComeBack {
    const char* what;
    std::function<void(SceneEntity& ball, Collider& ballCollider, Collider& zoneCollider)> leave;
    std::function<void(SceneEntity& ball, Collider& ballCollider, Collider& zoneCollider)> back;
    // When false, leaving and returning both happen between two steps, so no step ever sees the
    // pair apart.
    bool stepBetween;
};

// Switching an entity off forgets its overlaps at once, so even a return before the next step
// counts as new. Moving away or ceasing to be a trigger is tested with a step between, in which
// the pair is seen to be apart.
TEST_F(PhysicsWorldTest, LeavingAndComingBackGivesANewContact)
{
    const ComeBack cases[] = {
        {"moved away and back", [](SceneEntity& e, Collider&, Collider&) { e.SetLocalPosition({30, 0, 0}); },
         [](SceneEntity& e, Collider&, Collider&) { e.SetLocalPosition({0, 0, 0}); }, true},
        {"its entity switched off and on", [](SceneEntity& e, Collider&, Collider&) { e.SetActive(false); },
         [](SceneEntity& e, Collider&, Collider&) { e.SetActive(true); }, true},
        {"its entity switched off and on between two steps",
         [](SceneEntity& e, Collider&, Collider&) { e.SetActive(false); },
         [](SceneEntity& e, Collider&, Collider&) { e.SetActive(true); }, false},
        {"its collider disabled and enabled", [](SceneEntity&, Collider& c, Collider&) { c.SetEnabled(false); },
         [](SceneEntity&, Collider& c, Collider&) { c.SetEnabled(true); }, true},
        {"the zone no longer a trigger for a step", [](SceneEntity&, Collider&, Collider& z) { z.SetTrigger(false); },
         [](SceneEntity&, Collider&, Collider& z) { z.SetTrigger(true); }, true},
    };
    for (const ComeBack& test : cases) {
        SCOPED_TRACE(test.what);
        platform::Scene& scene = engine.CreateScene(test.what);
        engine.FinishLoading(scene);
        // Placed puts entities into the active scene, so this makes the case's own scene the one
        // that is filled and later unloaded.
        engine.SetActiveScene(scene);
        Collider& zoneCollider = AddBox(Placed("Zone", {}), glm::vec3(2.0f), true);
        zoneCollider.Entity().AddComponent<ContactSpy>("zone");
        SceneEntity& ball = Placed("Ball", {});
        Collider& ballCollider = AddSphere(ball);
        ball.AddComponent<ContactSpy>("ball");
        EXPECT_EQ(StepContacts(), (Journal{"zone.Contact Ball", "ball.Contact Zone"}));

        test.leave(ball, ballCollider, zoneCollider);
        if (test.stepBetween) {
            EXPECT_EQ(StepContacts(), Journal{});
        }
        test.back(ball, ballCollider, zoneCollider);
        // The zone is told first in the switching cases because the ball rejoins behind it. In the
        // last case the zone keeps its place, since a change of the trigger flag is not a new
        // joining.
        EXPECT_EQ(StepContacts(), (Journal{"zone.Contact Ball", "ball.Contact Zone"}));
        EXPECT_EQ(StepContacts(), Journal{});
        engine.UnloadScene(scene);
    }
}

TEST_F(PhysicsWorldTest, AHandlerThatDestroysItsOwnEntityLetsThisContactFinishAndEndsItsContacts)
{
    SceneEntity& zone = Placed("Zone", {});
    AddBox(zone, glm::vec3(2.0f), true);
    // Added before the spy, so the destruction is requested before the spy's turn comes; the spy
    // is told all the same.
    zone.AddComponent<ContactProbe>().onContact = [](ContactProbe& self, Collider&) {
        platform::Destroy(self.Entity());
    };
    zone.AddComponent<ContactSpy>("zone");
    SceneEntity& ball = Placed("Ball", {});
    AddSphere(ball);
    ball.AddComponent<ContactSpy>("ball");
    // Lets the test ask about the zone after its destruction, when the plain reference may no
    // longer be used.
    const platform::Ref<SceneEntity> zoneRef(zone);

    EXPECT_EQ(StepContacts(), (Journal{"zone.Contact Ball", "ball.Contact Zone"}))
        << "destruction waits for the end of the frame";
    EXPECT_TRUE(zoneRef.IsDestroyed());

    ball.SetLocalPosition({10, 0, 0});
    EXPECT_EQ(StepContacts(), Journal{});
    ball.SetLocalPosition({});
    EXPECT_EQ(StepContacts(), Journal{});
    // A zone still present would be hit first, at its face at z = -1, a distance of 4.
    EXPECT_EQ(Cast({0, 0, -5}, {0, 0, 1}), "Ball@4.5");
}

TEST_F(PhysicsWorldTest, AHandlerThatSwitchesOffItsOwnEntitySkipsItsLaterComponentsButNotTheOtherSide)
{
    SceneEntity& zone = Placed("Zone", {});
    AddBox(zone, glm::vec3(2.0f), true);
    // Runs before the spy on the same entity, which is then skipped because its entity is no
    // longer active.
    zone.AddComponent<ContactProbe>().onContact = [](ContactProbe& self, Collider&) { self.Entity().SetActive(false); };
    zone.AddComponent<ContactSpy>("zone");
    SceneEntity& ball = Placed("Ball", {});
    AddSphere(ball);
    ball.AddComponent<ContactSpy>("ball");

    EXPECT_EQ(StepContacts(), Journal{"ball.Contact Zone"});
    EXPECT_EQ(StepContacts(), Journal{});
    zone.SetActive(true);
    // The zone has rejoined behind the ball, so the ball is now told first. The probe then
    // switches the zone off again before its spy is reached, which leaves the same single entry.
    EXPECT_EQ(StepContacts(), Journal{"ball.Contact Zone"}) << "back while still overlapping: a new contact";
}

TEST_F(PhysicsWorldTest, AHandlerThatSwitchesOffTheOtherEntityKeepsTheContactFromIt)
{
    SceneEntity& zone = Placed("Zone", {});
    AddBox(zone, glm::vec3(2.0f), true);
    // The remaining components of the zone are still told, as their own entity stays active; the
    // ball's spy is not, as its entity is off when its turn comes.
    zone.AddComponent<ContactProbe>().onContact = [](ContactProbe&, Collider& other) {
        other.Entity().SetActive(false);
    };
    zone.AddComponent<ContactSpy>("zone");
    SceneEntity& ball = Placed("Ball", {});
    AddSphere(ball);
    ball.AddComponent<ContactSpy>("ball");

    EXPECT_EQ(StepContacts(), Journal{"zone.Contact Ball"});
}

// Unloading takes effect at once, unlike Destroy, so the ball is gone in the middle of the
// delivery. Nobody further is told, not even the spy on the zone, because there is no other
// collider left to hand over.
TEST_F(PhysicsWorldTest, AHandlerThatUnloadsTheOtherEntitysSceneAtOnceEndsTheDelivery)
{
    platform::Scene& home = *engine.ActiveScene();
    platform::Scene& away = engine.CreateScene("Away");
    engine.FinishLoading(away);
    SceneEntity& zone = Placed("Zone", {});
    AddBox(zone, glm::vec3(2.0f), true);
    zone.AddComponent<ContactProbe>().onContact = [&](ContactProbe&, Collider&) { engine.UnloadScene(away); };
    zone.AddComponent<ContactSpy>("zone");
    // Makes Placed create the ball in the other scene; the first scene becomes active again before
    // the step.
    engine.SetActiveScene(away);
    SceneEntity& ball = Placed("Ball", {});
    AddSphere(ball);
    ball.AddComponent<ContactSpy>("ball");
    engine.SetActiveScene(home);

    EXPECT_EQ(StepContacts(), Journal{});
    // Ignores triggers because the zone is still there and would be hit; what must be missing is
    // the ball.
    EXPECT_EQ(Cast({0, 0, -5}, {0, 0, 1}, 100, AllLayers, TriggerHits::Ignore), "");
}

TEST_F(PhysicsWorldTest, CollidersOnATemplateNeverJoinInWhileTheirCopiesDo)
{
    SceneEntity& ball = Placed("Ball", {});
    AddSphere(ball);
    ball.AddComponent<ContactSpy>("ball");
    // Built on its own and not through the engine, so it belongs to no scene. Its box would
    // enclose the ball if it took part.
    auto templateRoot = std::make_unique<SceneEntity>("Template");
    AddBox(*templateRoot, glm::vec3(3.0f), true);
    templateRoot->AddComponent<ContactSpy>("template");

    EXPECT_EQ(StepContacts(), Journal{});
    EXPECT_EQ(Cast({0, 0, -5}, {0, 0, 1}), "Ball@4.5");

    SceneEntity& copy = engine.Copy(*templateRoot);
    // Tells the copy's entries apart from any the template might write.
    copy.GetComponent<ContactSpy>()->label = "copy";
    // The copy's box is 3 wide, so from z = -5 its face at -1.5 is 3.5 away, in front of the ball.
    EXPECT_EQ(Cast({0, 0, -5}, {0, 0, 1}), "Template(Clone)@3.5");
    EXPECT_EQ(StepContacts(), (Journal{"ball.Contact Template(Clone)", "copy.Contact Ball"}));
    EXPECT_EQ(StepContacts(), Journal{});
}

/// Records each contact as (receiving collider number, other collider number).
class NumberedContacts : public platform::LifecycleComponent {
public:
    int number = 0;
    // Not owned, and used without a check, so it has to be set before the first step that can
    // bring a contact.
    std::vector<std::pair<int, int>>* log = nullptr;

protected:
    void OnTriggerContact(Collider& other) override
    {
        // Needs the other entity to carry this component too; its number stands for the collider,
        // which works because the test gives an entity a single one.
        log->emplace_back(number, other.Entity().GetComponent<NumberedContacts>()->number);
    }
};

// Keeps its own model of who overlaps whom and who joined when, and predicts each step's
// deliveries down to their order. Twelve random changes come before a step, so several can fall on
// the same collider.
TEST_F(PhysicsWorldTest, ContactsAgreeWithComparingEveryPairOnRandomMovesAndSwitchesInJoinOrder)
{
    constexpr int Count = 80;
    Numbers numbers(11);
    std::vector<std::pair<int, int>> delivered;
    std::vector<Collider*> colliders;
    std::vector<std::uint64_t> joined(Count); // the model's join order
    // Only ever rises, so a collider that is switched on again gets a number behind those of all
    // the others.
    std::uint64_t joins = 0;
    for (int i = 0; i < Count; ++i) {
        SceneEntity& entity = Placed(fmt::format("C{0}", i), numbers.Point(6));
        entity.SetLocalRotation(numbers.Rotation());
        Collider& collider = AddRandomCollider(entity, numbers);
        // Every sixth collider starts as a trigger: 0, 6 and so on to 78, which makes 14 of 80.
        collider.SetTrigger(i % 6 == 0);
        auto& recorder = entity.AddComponent<NumberedContacts>();
        recorder.number = i;
        recorder.log = &delivered;
        colliders.push_back(&collider);
        joined[static_cast<std::size_t>(i)] = joins++;
    }

    std::set<std::pair<int, int>> previous; // overlapping pairs at the last step, lower number first
    for (int step = 0; step < 40; ++step) {
        for (int change = 0; change < 12; ++change) {
            const auto i = numbers.Below(Count);
            SceneEntity& entity = colliders[i]->Entity();
            switch (numbers.Below(4)) {
            case 0:
                entity.SetActive(!entity.IsActiveSelf());
                if (entity.IsActiveSelf()) joined[i] = joins++;
                // Done for both directions of the switch. Forgetting the pairs makes an overlap
                // count as new even if the entity goes off and on before the next step.
                std::erase_if(previous, [&](const auto& pair) {
                    return pair.first == static_cast<int>(i) || pair.second == static_cast<int>(i);
                });
                break;
            // Leaves previous alone: a flag flipped twice between steps brings no new contact.
            // Flipped once, it can take the pair out of the next step's overlaps, and a later
            // return is then new.
            case 1: colliders[i]->SetTrigger(!colliders[i]->IsTrigger()); break;
            // Takes two of the four draws, so moves are the commonest change. Entities that are
            // switched off move too and reappear at their new place.
            default: entity.SetLocalPosition(entity.LocalPosition() + numbers.Point(1.5f)); break;
            }
        }

        std::set<std::pair<int, int>> current;
        std::vector<std::pair<int, int>> fresh;
        for (int i = 0; i < Count; ++i)
            for (int j = i + 1; j < Count; ++j) {
                const Collider& a = *colliders[static_cast<std::size_t>(i)];
                const Collider& b = *colliders[static_cast<std::size_t>(j)];
                if (!a.IsActiveAndEnabled() || !b.IsActiveAndEnabled() || !(a.IsTrigger() || b.IsTrigger())) continue;
                if (!platform::Overlaps(a.WorldShape(), b.WorldShape())) continue;
                current.emplace(i, j);
                if (!previous.contains({i, j})) {
                    // Puts the collider that joined earlier first. If 3 was switched on again and
                    // now has join number 85 while 7 still has 7, the pair becomes (7, 3).
                    const bool iFirst = joined[static_cast<std::size_t>(i)] < joined[static_cast<std::size_t>(j)];
                    fresh.emplace_back(iFirst ? i : j, iFirst ? j : i);
                }
            }
        // The loops found the pairs by collider number, but the world delivers by join order:
        // first by the earlier partner's place, then by the later one's.
        std::sort(fresh.begin(), fresh.end(), [&](const auto& x, const auto& y) {
            return std::pair(joined[static_cast<std::size_t>(x.first)], joined[static_cast<std::size_t>(x.second)])
                   < std::pair(joined[static_cast<std::size_t>(y.first)], joined[static_cast<std::size_t>(y.second)]);
        });
        std::vector<std::pair<int, int>> expected;
        for (const auto& [first, second] : fresh) {
            // A pair gives two deliveries in a row, first to the collider that joined earlier and
            // then to its partner.
            expected.emplace_back(first, second);
            expected.emplace_back(second, first);
        }
        previous = std::move(current);

        delivered.clear();
        Step();
        // Compares the order as well as the content. It stops at the first difference, after which
        // the model and the world would no longer agree on what is new.
        ASSERT_EQ(delivered, expected) << "step " << step;
    }
}

} // namespace
} // namespace loto::test

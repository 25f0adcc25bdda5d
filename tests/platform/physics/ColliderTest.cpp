/*
 * Checks the shapes that colliders take in the world, their registration and their copying. In the
 * placement test each table row builds on a fresh root entity and returns its collider, whose
 * WorldShape is compared field by field within a small tolerance. The other two tests look up the
 * reflected types by name, and copy an entity through the engine to compare the authored values.
 * The tests that create entities load a scene first.
 */
#include "EngineFixture.h"

#include "platform/PlatformTypes.h"
#include "platform/core/SceneEntity.h"
#include "platform/core/TextForm.h"
#include "platform/core/TypeRegistry.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"

#include <glm/gtc/quaternion.hpp>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace loto::test {
namespace {

using platform::BoxCollider;
using platform::CapsuleCollider;
using platform::Collider;
using platform::SceneEntity;
using platform::Shape;
using platform::SphereCollider;

constexpr float QuarterTurn = 1.57079633f;

glm::quat Turn(float radians, glm::vec3 axis) { return glm::angleAxis(radians, axis); }

std::string Text(glm::vec3 v) { return platform::ToText(v); }

void ExpectNear(glm::vec3 actual, glm::vec3 expected, const std::string& what)
{
    EXPECT_LT(glm::length(actual - expected), 1e-5f)
        << what << ": " << Text(actual) << " instead of " << Text(expected);
}

// Compares just the fields that the kind uses, within 1e-5. A different kind ends the comparison,
// as the remaining fields would mean nothing.
void ExpectSameShape(const Shape& actual, const Shape& expected)
{
    ASSERT_EQ(actual.kind, expected.kind);
    switch (expected.kind) {
    case Shape::Kind::Box:
        ExpectNear(actual.center, expected.center, "centre");
        ExpectNear(actual.halfExtents, expected.halfExtents, "half extents");
        // A quaternion and its negative are the same rotation, so the dot product may be 1 or -1.
        EXPECT_NEAR(std::abs(glm::dot(actual.rotation, expected.rotation)), 1.0f, 1e-5f) << "rotation";
        break;
    case Shape::Kind::Sphere:
        ExpectNear(actual.center, expected.center, "centre");
        EXPECT_NEAR(actual.radius, expected.radius, 1e-5f);
        break;
    case Shape::Kind::Capsule: {
        // The ends may come in either order.
        const bool sameOrder = glm::length(actual.pointA - expected.pointA) < 1e-5f;
        ExpectNear(actual.pointA, sameOrder ? expected.pointA : expected.pointB, "end");
        ExpectNear(actual.pointB, sameOrder ? expected.pointB : expected.pointA, "other end");
        EXPECT_NEAR(actual.radius, expected.radius, 1e-5f);
        break;
    }
    }
}

class ColliderTest : public EngineFixture {};

struct PlacementCase {
    const char* what;
    // Builds the entity (and any parent) under `root` and returns the collider.
    std::function<Collider&(SceneEntity& root)> build;
    Shape expected;
};

TEST_F(ColliderTest, WorldShapeFollowsTheEntitysWorldPositionRotationAndLossyScale)
{
    const glm::quat aboutY = Turn(QuarterTurn, {0, 1, 0});
    const glm::quat aboutZ = Turn(QuarterTurn, {0, 0, 1});
    const glm::quat aboutX = Turn(QuarterTurn, {1, 0, 0});
    const PlacementCase cases[] = {
        {"a default box is a unit cube on the entity",
         [](SceneEntity& root) -> Collider& {
             root.SetLocalPosition({1, 2, 3});
             return root.AddComponent<BoxCollider>();
         },
         Shape::Box({1, 2, 3}, glm::vec3(0.5f))},
        {"a box's centre and size turn and scale with the entity",
         [&](SceneEntity& root) -> Collider& {
             // The centre (1, 0, 0) is scaled to (2, 0, 0), and the quarter turn about Y carries
             // it to (0, 0, -2). The half extents are half of size times scale: (1, 1, 1.5).
             root.SetLocalRotation(aboutY);
             root.SetLocalScale({2, 1, 1});
             auto& box = root.AddComponent<BoxCollider>();
             box.center = {1, 0, 0};
             box.size = {1, 2, 3};
             return box;
         },
         Shape::Box({0, 0, -2}, {1, 1, 1.5f}, aboutY)},
        {"a box below a moved, turned and scaled parent, with a mirrored scale of its own",
         [&](SceneEntity& root) -> Collider& {
             root.SetLocalPosition({10, 0, 0});
             root.SetLocalRotation(aboutZ);
             root.SetLocalScale(glm::vec3(2.0f));
             // The child's offset of 1 is doubled by the parent and turned from X to Y, giving (0,
             // 2, 0), and the parent's position makes it (10, 2, 0). The combined scale of -2
             // along X must still give a half extent of 1, not -1.
             SceneEntity& child = root.AddChild(std::make_unique<SceneEntity>("Child"));
             child.SetLocalPosition({1, 0, 0});
             child.SetLocalScale({-1, 1, 1});
             return child.AddComponent<BoxCollider>();
         },
         Shape::Box({10, 2, 0}, glm::vec3(1.0f), aboutZ)},
        {"a sphere's radius follows the largest scale axis",
         [](SceneEntity& root) -> Collider& {
             root.SetLocalPosition({0, 0, 5});
             // The largest scale by size is 3, so the default radius of 0.5 becomes 1.5. The
             // centre keeps the sign: 1 * -3 puts it at y = -3.
             root.SetLocalScale({1, -3, 2});
             auto& sphere = root.AddComponent<SphereCollider>();
             sphere.center = {0, 1, 0};
             return sphere;
         },
         Shape::Sphere({0, -3, 5}, 1.5f)},
        {"a default capsule stands two metres tall along Y",
         [](SceneEntity& root) -> Collider& {
             // Half the height of 2 less the radius of 0.5 leaves 0.5, so the ends lie at 1 - 0.5
             // and 1 + 0.5. They are the centres of the round caps, not the tips.
             root.SetLocalPosition({0, 1, 0});
             return root.AddComponent<CapsuleCollider>();
         },
         Shape::Capsule({0, 0.5f, 0}, {0, 1.5f, 0}, 0.5f)},
        {"a capsule along X takes its height from the X scale and its radius from the larger other axis",
         [](SceneEntity& root) -> Collider& {
             root.SetLocalScale({2, 1, 3});
             auto& capsule = root.AddComponent<CapsuleCollider>();
             // The height is 4 * 2 = 8 and the radius 0.5 * 3 = 1.5, so each end lies 4 - 1.5 =
             // 2.5 from the middle.
             capsule.direction = 0;
             capsule.height = 4;
             return capsule;
         },
         Shape::Capsule({-2.5f, 0, 0}, {2.5f, 0, 0}, 1.5f)},
        {"a capsule along Z turns with the entity",
         [&](SceneEntity& root) -> Collider& {
             // The turn about X carries Z to -Y. Half of 3 less 0.5 puts the ends 1 from the
             // middle, at y = 1 and -1.
             root.SetLocalRotation(aboutX);
             auto& capsule = root.AddComponent<CapsuleCollider>();
             capsule.direction = 2;
             capsule.height = 3;
             return capsule;
         },
         Shape::Capsule({0, 1, 0}, {0, -1, 0}, 0.5f)},
        {"a capsule no taller than it is wide is a sphere",
         [](SceneEntity& root) -> Collider& {
             auto& capsule = root.AddComponent<CapsuleCollider>();
             capsule.center = {0, 0, 1};
             // Half the height, 0.25, is less than the radius of 1, so the distance to the ends
             // stops at 0 and both fall on the centre.
             capsule.height = 0.5f;
             capsule.SetRadius(1.0f);
             return capsule;
         },
         Shape::Capsule({0, 0, 1}, {0, 0, 1}, 1.0f)},
        {"a capsule whose direction is out of range stands along Y",
         [](SceneEntity& root) -> Collider& {
             auto& capsule = root.AddComponent<CapsuleCollider>();
             capsule.direction = 7;
             return capsule;
         },
         Shape::Capsule({0, -0.5f, 0}, {0, 0.5f, 0}, 0.5f)},
    };
    LoadedScene();
    for (const PlacementCase& test : cases) {
        SCOPED_TRACE(test.what);
        SceneEntity& root = engine.CreateEntity("Root");
        ExpectSameShape(test.build(root).WorldShape(), test.expected);
    }
}

// The field lists are compared whole and in order, so adding, renaming or reordering a field needs
// a change here too. CharacterController is expected to list no fields.
TEST_F(ColliderTest, EachPhysicsTypeIsRegisteredUnderItsSimpleNameWithItsAuthoredFields)
{
    struct Registered {
        const char* name;
        std::vector<std::string> fields;
        std::function<bool(const platform::Component&)> isRightType;
    };
    const Registered expected[] = {
        {"BoxCollider", {"isTrigger", "center", "size"},
         [](const platform::Component& c) { return dynamic_cast<const BoxCollider*>(&c) != nullptr; }},
        {"SphereCollider", {"isTrigger", "center", "radius"},
         [](const platform::Component& c) { return dynamic_cast<const SphereCollider*>(&c) != nullptr; }},
        {"CapsuleCollider", {"isTrigger", "center", "radius", "height", "direction"},
         [](const platform::Component& c) { return dynamic_cast<const CapsuleCollider*>(&c) != nullptr; }},
        {"CharacterController", {},
         [](const platform::Component& c) {
             return dynamic_cast<const platform::CharacterController*>(&c) != nullptr;
         }},
        {"Rigidbody", {"linearVelocity"},
         [](const platform::Component& c) { return dynamic_cast<const platform::Rigidbody*>(&c) != nullptr; }},
    };
    platform::RegisterPlatformTypes();
    for (const Registered& type : expected) {
        SCOPED_TRACE(type.name);
        const platform::ReflectedType* reflected = platform::TypeRegistry::Find(type.name);
        ASSERT_NE(reflected, nullptr);
        std::vector<std::string> fields;
        for (const auto& field : reflected->Fields()) fields.push_back(field.name);
        EXPECT_EQ(fields, type.fields);
        // A name bound to another class would pass the field check if the fields matched; the cast
        // on a created component catches it.
        EXPECT_TRUE(type.isRightType(*reflected->CreateComponent()));
    }
}

// Radius, height and direction differ from the defaults of 0.5, 2 and Y, so a copy that fell back
// to them would fail.
TEST_F(ColliderTest, ACopiedEntityKeepsItsCollidersAuthoredValues)
{
    platform::RegisterPlatformTypes();
    LoadedScene();
    SceneEntity& original = engine.CreateEntity("Original");
    auto& capsule = original.AddComponent<CapsuleCollider>();
    capsule.SetTrigger(true);
    capsule.center = {1, 2, 3};
    capsule.SetRadius(0.2f);
    capsule.height = 1.5f;
    capsule.direction = 2;
    original.AddComponent<platform::Rigidbody>().linearVelocity = {0, -9.8f, 0};

    const SceneEntity& copy = engine.Copy(original);
    const auto* copied = copy.GetComponent<CapsuleCollider>();
    ASSERT_NE(copied, nullptr);
    // Were it the same object, the comparisons below would hold without anything being copied.
    ASSERT_NE(copied, &capsule);
    EXPECT_TRUE(copied->IsTrigger());
    EXPECT_EQ(copied->center, glm::vec3(1, 2, 3));
    EXPECT_EQ(copied->Radius(), 0.2f);
    EXPECT_EQ(copied->height, 1.5f);
    EXPECT_EQ(copied->direction, 2);
    EXPECT_EQ(copy.GetComponent<platform::Rigidbody>()->linearVelocity, glm::vec3(0, -9.8f, 0));
}

} // namespace
} // namespace loto::test

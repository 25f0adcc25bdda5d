/*
 * Covers the entity tree: how placement passes from parent to child, how component searches treat
 * inactive entities, and which entities go when a parent or a scene does. The fixture loads a
 * scene before each test, so that CreateEntity has somewhere to put new entities. Placement is
 * compared within a tolerance, while identity and lists are compared exactly.
 */
#include "EngineFixture.h"

#include "platform/core/Scene.h"
#include "platform/core/SceneEntity.h"

#include <glm/gtc/quaternion.hpp>

namespace loto::test {
namespace {

using platform::SceneEntity;

// Absorbs the rounding of the float rotation and scale arithmetic.
constexpr float Tolerance = 1e-4f;

void ExpectNear(glm::vec3 actual, glm::vec3 expected)
{
    EXPECT_NEAR(actual.x, expected.x, Tolerance);
    EXPECT_NEAR(actual.y, expected.y, Tolerance);
    EXPECT_NEAR(actual.z, expected.z, Tolerance);
}

// A positive angle about +Y turns +Z towards +X, so Yaw(90) maps (0, 0, 1) to (1, 0, 0).
glm::quat Yaw(float degrees) { return glm::angleAxis(glm::radians(degrees), glm::vec3(0, 1, 0)); }

class SceneEntityTest : public EngineFixture {
protected:
    SceneEntityTest() { LoadedScene(); }
};

// Scale applies first, then rotation, then translation: (0, 0, 1) becomes (0, 0, 2), then (2, 0,
// 0), then (12, 0, 0).
TEST_F(SceneEntityTest, AChildsWorldPlacementComposesItsParents)
{
    SceneEntity& parent = engine.CreateEntity("Parent");
    parent.SetLocalPosition({10, 0, 0});
    parent.SetLocalRotation(Yaw(90));
    parent.SetLocalScale({2, 2, 2});
    SceneEntity& child = engine.CreateEntity("Child");
    // Passing false leaves the child's local values alone, so the parent's turn and scale apply to
    // it in full.
    child.SetParent(&parent, false);
    child.SetLocalPosition({0, 0, 1});

    ExpectNear(child.WorldPosition(), {12, 0, 0});
    ExpectNear(child.Forward(), {1, 0, 0});
    ExpectNear(child.LossyScale(), {2, 2, 2});

    // The inverse path: subtracting the parent's position gives (0, 5, 0), the turn about Y leaves
    // that unchanged, and dividing by the scale of 2 gives 2.5.
    child.SetWorldPosition({10, 5, 0});
    ExpectNear(child.LocalPosition(), {0, 2.5f, 0});
}

TEST_F(SceneEntityTest, AttachingKeepsOrDropsWorldPlacementAsAsked)
{
    struct Case {
        bool keepWorld;
        glm::vec3 worldAfter;
    };
    // With the parent at x = 5, keeping the world placement leaves x at 1, while keeping the local
    // one gives 5 + 1 = 6.
    for (const Case& c : {Case{true, {1, 2, 3}}, Case{false, {6, 2, 3}}}) {
        SceneEntity& parent = engine.CreateEntity("Parent");
        parent.SetLocalPosition({5, 0, 0});
        SceneEntity& entity = engine.CreateEntity("Entity");
        entity.SetLocalPosition({1, 2, 3});
        entity.SetParent(&parent, c.keepWorld);
        ExpectNear(entity.WorldPosition(), c.worldAfter);
        EXPECT_EQ(entity.Parent(), &parent);
        EXPECT_EQ(parent.FindChild("Entity"), &entity);
    }
}

TEST_F(SceneEntityTest, DetachingKeepsWorldPositionRotationAndScale)
{
    SceneEntity& parent = engine.CreateEntity("Parent");
    parent.SetLocalPosition({0, 1, 0});
    parent.SetLocalRotation(Yaw(45));
    parent.SetLocalScale({3, 3, 3});
    SceneEntity& child = engine.CreateEntity("Child");
    child.SetParent(&parent, false);
    child.SetLocalPosition({1, 0, 0});
    // Read before detaching, because these world values must turn up afterwards as the local ones.
    const glm::vec3 position = child.WorldPosition();
    const glm::quat rotation = child.WorldRotation();

    child.Detach();
    EXPECT_EQ(child.Parent(), nullptr);
    ExpectNear(child.LocalPosition(), position);
    // The dot product of two unit quaternions is 1 when they are equal.
    EXPECT_NEAR(glm::dot(child.LocalRotation(), rotation), 1.0f, Tolerance);
    ExpectNear(child.LocalScale(), {3, 3, 3});
    EXPECT_EQ(parent.FindChild("Child"), nullptr);
}

// BelowInactive is never switched off itself, but it counts as inactive through its parent. The
// result order is also checked: the searched entity first, then its descendants.
TEST_F(SceneEntityTest, ComponentSearchesInChildrenSkipInactiveEntitiesOnlyWhenAsked)
{
    SceneEntity& root = engine.CreateEntity("Root");
    SceneEntity& active = engine.CreateEntity("Active");
    SceneEntity& inactive = engine.CreateEntity("Inactive");
    SceneEntity& belowInactive = engine.CreateEntity("BelowInactive");
    active.SetParent(&root);
    inactive.SetParent(&root);
    belowInactive.SetParent(&inactive);
    inactive.SetActive(false);
    SpyComponent& onRoot = root.AddComponent<SpyComponent>("root");
    SpyComponent& onActive = active.AddComponent<SpyComponent>("active");
    SpyComponent& onInactive = inactive.AddComponent<SpyComponent>("inactive");
    SpyComponent& onBelow = belowInactive.AddComponent<SpyComponent>("below");

    EXPECT_EQ(root.GetComponentsInChildren<SpyComponent>(false), (std::vector<SpyComponent*>{&onRoot, &onActive}));
    EXPECT_EQ(root.GetComponentsInChildren<SpyComponent>(true),
              (std::vector<SpyComponent*>{&onRoot, &onActive, &onInactive, &onBelow}));
    EXPECT_EQ(root.GetComponent<SpyComponent>(), &onRoot);
    // The search starts at the entity itself, and its inactivity rules out its own component as
    // well as the one below.
    EXPECT_EQ(inactive.GetComponentInChildren<SpyComponent>(false), nullptr);
}

TEST_F(SceneEntityTest, FindFirstSearchesActiveEntitiesWhileFindAllIncludesInactiveOnes)
{
    SceneEntity& hidden = engine.CreateEntity("Hidden");
    hidden.SetActive(false);
    SpyComponent& onHidden = hidden.AddComponent<SpyComponent>("hidden");
    // The component exists, but its entity is switched off, so this search must not find it.
    EXPECT_EQ(engine.FindFirst<SpyComponent>(), nullptr);

    SpyComponent& visible = engine.CreateEntity("Visible").AddComponent<SpyComponent>("visible");
    EXPECT_EQ(engine.FindFirst<SpyComponent>(), &visible);
    EXPECT_EQ(engine.FindAll<SpyComponent>(), (std::vector<SpyComponent*>{&onHidden, &visible}));
}

// The entity starts as a child, so keeping it has to detach it first; otherwise it would go down
// with its parent when the level is unloaded.
TEST_F(SceneEntityTest, AnEntityKeptAcrossLoadsLeavesItsSceneListAndSurvivesItsUnload)
{
    // Relies on the fixture's constructor having loaded a scene; the pointer is dereferenced
    // unchecked.
    platform::Scene& level = *engine.ActiveScene();
    SceneEntity& parent = engine.CreateEntity("Parent");
    SceneEntity& service = engine.CreateEntity("Service");
    service.SetParent(&parent);
    engine.KeepAcrossLoads(service);
    EXPECT_EQ(service.Parent(), nullptr) << "only roots can be kept";
    EXPECT_EQ(service.GetScene(), &engine.PersistentScene());

    platform::Ref<SceneEntity> kept = service;
    platform::Ref<SceneEntity> dropped = parent;
    engine.UnloadScene(level);
    EXPECT_TRUE(kept);
    EXPECT_FALSE(dropped);
}

TEST_F(SceneEntityTest, DestroyingAnEntityTakesItsChildrenAndComponents)
{
    SceneEntity& parent = engine.CreateEntity("Parent");
    SceneEntity& child = engine.CreateEntity("Child");
    child.SetParent(&parent);
    platform::Ref<SpyComponent> spy = child.AddComponent<SpyComponent>("spy");
    platform::Ref<SceneEntity> childRef = child;
    engine.Destroy(parent);
    Step();
    EXPECT_FALSE(childRef);
    EXPECT_FALSE(spy);
    // The child's spy was the only component, so a count of zero shows that nothing was left
    // registered.
    EXPECT_EQ(engine.LiveComponentCount(), 0u);
}

TEST_F(SceneEntityTest, AttachingAnEntityBelowItselfIsRefused)
{
    SceneEntity& parent = engine.CreateEntity("Parent");
    SceneEntity& child = engine.CreateEntity("Child");
    child.SetParent(&parent);
    // The child already hangs below the parent, so accepting this would close a cycle in the tree.
    EXPECT_THROW(parent.SetParent(&child), std::logic_error);
}

} // namespace
} // namespace loto::test

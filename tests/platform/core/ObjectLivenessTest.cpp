/*
 * Checks that a Ref reports whether its object is still alive and never confuses one object with
 * another. A Ref has three states: unset, alive and destroyed. Both unset and destroyed read as
 * false, but they stay distinguishable, and equality goes by identity even after the object has
 * gone.
 */
#include "EngineFixture.h"

#include "platform/core/Ref.h"
#include "platform/core/SceneEntity.h"

#include <type_traits>

namespace loto::test {
namespace {

using platform::Ref;
using platform::SceneEntity;

// A trivially copyable type has a trivial destructor, so a Ref cannot count or own what it refers
// to.
static_assert(std::is_trivially_copyable_v<Ref<SceneEntity>>, "references are plain handles");

class ObjectLivenessTest : public EngineFixture {};

TEST_F(ObjectLivenessTest, AReferenceToADestroyedEntityReadsAsAbsentButKeepsItsIdentity)
{
    LoadedScene();
    SceneEntity& entity = engine.CreateEntity("Doomed");
    Ref<SceneEntity> first = entity;
    // Made from a pointer where the first was made from a reference; both must name the same
    // object.
    Ref<SceneEntity> second = &entity;

    engine.Destroy(entity);
    EXPECT_TRUE(first) << "destruction waits for the end of the frame";
    Step();

    EXPECT_FALSE(first);
    EXPECT_EQ(first.Get(), nullptr);
    EXPECT_TRUE(first == second) << "identity survives destruction";
    EXPECT_TRUE(first.IsDestroyed());
    EXPECT_FALSE(first.IsUnset());
}

TEST_F(ObjectLivenessTest, UnsetAndDestroyedAreToldApart)
{
    Ref<SceneEntity> unset;
    EXPECT_FALSE(unset);
    EXPECT_TRUE(unset.IsUnset());
    EXPECT_FALSE(unset.IsDestroyed());

    Ref<SceneEntity> destroyed;
    {
        // A local entity made without the engine, so leaving the block destroys it at once and no
        // Step is needed.
        SceneEntity transient("Transient");
        destroyed = transient;
        EXPECT_TRUE(destroyed);
    }
    EXPECT_TRUE(destroyed.IsDestroyed());
    EXPECT_FALSE(destroyed.IsUnset());
}

TEST_F(ObjectLivenessTest, AnObjectMadeInAFreedSlotIsNotMistakenForTheOldOne)
{
    Ref<SceneEntity> stale;
    {
        SceneEntity old("Old");
        stale = old;
    }
    // Created after the old entity's storage was released, so it may take the same place; the
    // stale reference must neither revive nor compare equal.
    SceneEntity fresh("Fresh");
    Ref<SceneEntity> current = fresh;
    EXPECT_FALSE(stale);
    EXPECT_FALSE(stale == current);
}

TEST_F(ObjectLivenessTest, AComponentReferenceFollowsItsEntityIntoDestruction)
{
    LoadedScene();
    SceneEntity& entity = engine.CreateEntity("Holder");
    Ref<SpyComponent> spy = entity.AddComponent<SpyComponent>("spy");
    // Converting to the base type keeps the identity, which is compared once both references are
    // dead.
    Ref<platform::Component> asBase = spy;
    engine.Destroy(entity);
    Step();
    EXPECT_FALSE(spy);
    EXPECT_FALSE(asBase);
    EXPECT_TRUE(asBase == spy);
}

} // namespace
} // namespace loto::test

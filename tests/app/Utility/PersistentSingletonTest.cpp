/*
 * Checks that one live instance per service type is registered when its creation runs in play
 * mode, and that a later duplicate is destroyed along with its entity. The tests contrast
 * Current(), which can still return a destroyed instance, with HasInstance() and Instance(), the
 * latter finding or creating one on demand. Inactive entities, play mode and scene loading are
 * used to control when creation runs, and Step() lets pending destruction finish.
 */
#include "EngineFixture.h"

#include "Utility/PersistentSingleton.h"

#include "platform/core/Scene.h"
#include "platform/core/SceneEntity.h"

#include <glm/gtc/quaternion.hpp>

namespace loto::test {
namespace {

using platform::Ref;
using platform::SceneEntity;

/// Two services of their own type each, so that each has its own registered instance.
class AudioService : public PersistentSingleton<AudioService> {};
class ScoreService : public PersistentSingleton<ScoreService> {};

class PersistentSingletonTest : public EngineFixture {
protected:
    PersistentSingletonTest() : scene(LoadedScene()) {}

    /// A new root entity of the test scene with an AudioService on it (created at once).
    AudioService& AddService(const char* name, bool enabled = true)
    {
        SceneEntity& entity = engine.CreateEntity(name);
        auto service = std::make_unique<AudioService>();
        // The flag is set while the component is still detached, because Attach runs its creation
        // at once on an active entity and registration may change the flag.
        service->SetEnabled(enabled);
        return static_cast<AudioService&>(entity.Attach(std::move(service)));
    }

    // Being kept across loads is read from the scene an entity belongs to: registration moves it
    // from the test scene to the persistent one.
    [[nodiscard]] bool IsKeptAcrossLoads(const SceneEntity& entity) { return entity.GetScene() == &engine.PersistentScene(); }

    platform::Scene& scene;
};

TEST_F(PersistentSingletonTest, TheFirstInstanceRegistersAndIsKeptAcrossLoadsWhileALaterOneDestroysItsWholeEntity)
{
    AudioService& first = AddService("First");
    SceneEntity& second = engine.CreateEntity("Second");
    second.AddComponent<SpyComponent>("other");
    second.AddComponent<AudioService>();
    SceneEntity& child = engine.CreateEntity("Child");
    child.SetParent(&second);
    child.AddComponent<SpyComponent>("child");
    // The Refs can report destruction after Step(), when the plain references second and child
    // must no longer be used.
    Ref<SceneEntity> secondRef = &second;
    Ref<SceneEntity> childRef = &child;

    // No frame has run yet, so registration and the rejection of the second instance have both
    // been decided during creation.
    EXPECT_EQ(AudioService::Current(), &first);
    EXPECT_TRUE(IsKeptAcrossLoads(first.Entity()));
    EXPECT_EQ(second.GetScene(), &scene);
    Step();

    EXPECT_TRUE(secondRef.IsDestroyed());
    EXPECT_TRUE(childRef.IsDestroyed());
    // Destruction waits for the end of the frame; then children go first.
    EXPECT_EQ(journal, (std::vector<std::string>{"other.Create", "other.Enable", "child.Create", "child.Enable",
                                                 "other.FirstFrame", "child.FirstFrame", "other.Frame", "child.Frame",
                                                 "child.Disable", "child.Destroy", "other.Disable", "other.Destroy"}));
    EXPECT_EQ(AudioService::Instance(), &first);
}

TEST_F(PersistentSingletonTest, EachServiceTypeHasARegisteredInstanceOfItsOwn)
{
    AudioService& audio = AddService("Audio");
    auto& score = engine.CreateEntity("Score").AddComponent<ScoreService>();
    Step();

    EXPECT_EQ(AudioService::Current(), &audio);
    EXPECT_EQ(ScoreService::Current(), &score);
    EXPECT_TRUE(AudioService::HasInstance());
    EXPECT_TRUE(ScoreService::HasInstance());
}

TEST_F(PersistentSingletonTest, ARegisteringInstanceLeavesItsParentKeepingItsWorldPlacementOnlyWhenAskedTo)
{
    for (bool unparent : {true, false}) {
        SCOPED_TRACE(unparent);
        SceneEntity& parent = engine.CreateEntity("Parent");
        parent.SetLocalPosition({4, 0, 0});
        parent.SetLocalRotation(glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0)));
        parent.SetLocalScale({2, 2, 2});
        SceneEntity& entity = engine.CreateEntity("Service");
        entity.SetActive(false); // so that its creation runs once it hangs under the parent
        entity.SetParent(&parent, false);
        entity.SetLocalPosition({0, 0, 1});
        auto& service = entity.AddComponent<AudioService>();
        // The option has to be set before SetActive(true), since creation reads it while
        // registering.
        service.UnparentOnAwake = unparent;
        // The local offset (0,0,1) doubles to (0,0,2), turns 90 degrees about y to (2,0,0) and is
        // added to (4,0,0), giving (6,0,0). Leaving the parent must not change this, nor the scale
        // of 2 or the forward direction (1,0,0).
        const glm::vec3 worldPosition = entity.WorldPosition();

        entity.SetActive(true);

        EXPECT_EQ(AudioService::Current(), &service);
        EXPECT_EQ(entity.Parent() == nullptr, unparent);
        // An instance that stays under its parent also stays in the test scene, although it is
        // registered.
        EXPECT_EQ(IsKeptAcrossLoads(entity), unparent);
        EXPECT_NEAR(glm::distance(entity.WorldPosition(), worldPosition), 0.0f, 1e-5f);
        EXPECT_NEAR(glm::distance(entity.LossyScale(), glm::vec3(2, 2, 2)), 0.0f, 1e-5f);
        EXPECT_NEAR(glm::distance(entity.Forward(), glm::vec3(1, 0, 0)), 0.0f, 1e-5f);
        // The service must be gone before the next pass, or the new one would be rejected as a
        // duplicate. Once detached it is destroyed directly; otherwise it goes with its parent.
        platform::Destroy(unparent ? entity : parent);
        Step();
    }
}

TEST_F(PersistentSingletonTest, ARejectedDuplicateIsDetachedFromItsParentBeforeItsEntityGoes)
{
    AddService("First");
    SceneEntity& parent = engine.CreateEntity("Parent");
    SceneEntity& duplicate = engine.CreateEntity("Duplicate");
    // Keeping the duplicate inactive delays its creation until it hangs under the parent, so there
    // is a link to break.
    duplicate.SetActive(false);
    duplicate.SetParent(&parent);
    duplicate.AddComponent<AudioService>();
    Ref<SceneEntity> duplicateRef = &duplicate;

    duplicate.SetActive(true);
    // The detachment is visible at once, while the entity itself lasts until the end of the frame.
    // The parent survives with no children.
    EXPECT_EQ(duplicate.Parent(), nullptr);
    EXPECT_EQ(parent.Children().size(), 0u);
    Step();
    EXPECT_TRUE(duplicateRef.IsDestroyed());
}

TEST_F(PersistentSingletonTest, ADestroyedInstanceReadsAsNoneWhileCurrentStillReturnsItAndTheNextOneRegisters)
{
    AudioService& first = AddService("First");
    const Ref<AudioService> firstRef = &first;
    platform::Destroy(first.Entity());
    Step();

    EXPECT_FALSE(AudioService::HasInstance());
    EXPECT_TRUE(AudioService::Current().IsDestroyed());
    // The stored reference is not cleared on destruction: it still equals a Ref to the old
    // instance, and HasInstance() is false because that instance is dead.
    EXPECT_TRUE(AudioService::Current() == firstRef);

    AudioService& next = AddService("Next");
    EXPECT_EQ(AudioService::Current(), &next);
    EXPECT_TRUE(IsKeptAcrossLoads(next.Entity()));
    // A rejected instance would be destroyed by the end of this frame, so a live Ref afterwards
    // shows that the dead predecessor did not count as a rival.
    Step();
    EXPECT_TRUE(platform::Ref<AudioService>(&next));
}

TEST_F(PersistentSingletonTest, AnInstanceAuthoredDisabledIsSwitchedOnWhenItRegisters)
{
    AudioService& service = AddService("Service", false);
    // Creation runs even for a disabled component, and registering sets the flag passed as false
    // back to true.
    EXPECT_TRUE(service.IsEnabled());
    EXPECT_TRUE(service.IsActiveAndEnabled());
}

TEST_F(PersistentSingletonTest, AnInstanceStoredBeforeItsCreationRanIsNeitherKeptAcrossLoadsNorSwitchedOn)
{
    // The first entity's creation looks the service up; the second entity's service is found before its own creation runs.
    platform::Scene& loading = engine.CreateScene("Loading");
    auto finder = std::make_unique<SceneEntity>("Finder");
    AudioService* found = nullptr;
    finder->AddComponent<ProbeComponent>().onCreate = [&found](ProbeComponent&) { found = AudioService::Instance(); };
    // Finder has to be added before Holder, because the test relies on its creation running first
    // once loading finishes.
    loading.AddRoot(std::move(finder));
    auto holder = std::make_unique<SceneEntity>("Holder");
    auto& service = holder->AddComponent<AudioService>();
    service.SetEnabled(false);
    SceneEntity& holderEntity = loading.AddRoot(std::move(holder));

    // Creation is held back until this call. Finder's callback then stores the service through
    // Instance(), so when the service's own creation runs it is already the current one, and the
    // move and the enabling are skipped.
    engine.FinishLoading(loading);

    EXPECT_EQ(found, &service);
    EXPECT_EQ(AudioService::Current(), &service);
    EXPECT_EQ(holderEntity.GetScene(), &loading);
    EXPECT_FALSE(service.IsEnabled());
}

TEST_F(PersistentSingletonTest, InstanceCreatesAnEntityNamedAfterTheTypeWhenNoActiveOneIsLoaded)
{
    SceneEntity& inactive = engine.CreateEntity("Inactive");
    inactive.SetActive(false);
    // The entity is inactive, so this service neither registers itself nor is found by the lookup
    // below.
    auto& hidden = inactive.AddComponent<ScoreService>();

    ScoreService* made = ScoreService::Instance();

    ASSERT_NE(made, nullptr);
    EXPECT_NE(made, &hidden);
    EXPECT_EQ(made->Entity().Name(), "ScoreServiceAutoCreated");
    EXPECT_TRUE(IsKeptAcrossLoads(made->Entity()));
    EXPECT_EQ(ScoreService::Current(), made);
    // A second call returns the instance made by the first instead of creating another.
    EXPECT_EQ(ScoreService::Instance(), made);
}

TEST_F(PersistentSingletonTest, InstanceRegistersTheFirstActiveOneItFinds)
{
    engine.SetPlaying(false); // creation outside play mode registers nothing
    AudioService& placed = AddService("Placed");
    engine.SetPlaying(true);
    EXPECT_FALSE(AudioService::HasInstance());

    EXPECT_EQ(AudioService::Instance(), &placed);
    EXPECT_EQ(placed.Entity().Name(), "Placed");
    // Instance() stores what it finds without moving it, so the entity stays in the test scene
    // even though it is now the registered one.
    EXPECT_EQ(placed.Entity().GetScene(), &scene);
}

TEST_F(PersistentSingletonTest, OutsidePlayModeCreationNeitherRegistersNorRejects)
{
    engine.SetPlaying(false);
    // Starting disabled makes a registration visible, since registering would switch the service
    // on.
    AudioService& first = AddService("First", false);
    AudioService& second = AddService("Second");
    Ref<AudioService> secondRef = &second;
    Step();

    EXPECT_FALSE(AudioService::HasInstance());
    EXPECT_FALSE(first.IsEnabled());
    EXPECT_EQ(first.Entity().GetScene(), &scene);
    // A rejected duplicate would be gone after the frame above, so the live Ref shows that two
    // instances can coexist outside play mode.
    EXPECT_TRUE(secondRef);
}

} // namespace
} // namespace loto::test

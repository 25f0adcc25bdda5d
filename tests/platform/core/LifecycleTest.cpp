/*
 * Checks when components are created, enabled, run, disabled and destroyed, and in what order.
 * Each SpyComponent adds entries such as "a1.Create" to the shared journal, which tests clear
 * after their set-up and compare with an exact list, so an extra or missing call fails as well.
 * ProbeComponent runs callbacks supplied by a test, which allows changes to the engine in the
 * middle of a frame or a creation. Step() advances the engine by one frame unless given a count.
 */
#include "EngineFixture.h"

#include "platform/core/Scene.h"
#include "platform/core/SceneEntity.h"

namespace loto::test {
namespace {

using platform::SceneEntity;
using Journal = std::vector<std::string>;

class LifecycleTest : public EngineFixture {};

TEST_F(LifecycleTest, ASceneLoadCreatesAndEnablesActiveEntitiesInHierarchyOrderThenStartsThemOnTheFirstFrame)
{
    platform::Scene& scene = engine.CreateScene("Level");
    auto root = std::make_unique<SceneEntity>("Root");
    root->AddComponent<SpyComponent>("a1");
    root->AddComponent<SpyComponent>("a2");
    auto child = std::make_unique<SceneEntity>("Child");
    child->AddComponent<SpyComponent>("b");
    root->AddChild(std::move(child));
    scene.AddRoot(std::move(root));
    // Dormant takes part in the load but is switched off, so "c" must never appear in the journal.
    auto dormant = std::make_unique<SceneEntity>("Dormant");
    dormant->SetActive(false);
    dormant->AddComponent<SpyComponent>("c");
    scene.AddRoot(std::move(dormant));
    EXPECT_TRUE(journal.empty()) << "nothing runs before the scene is loaded";

    engine.FinishLoading(scene);
    // Each component is created and enabled before the next one is created, and a parent's
    // components come before those of its children.
    EXPECT_EQ(journal, (Journal{"a1.Create", "a1.Enable", "a2.Create", "a2.Enable", "b.Create", "b.Enable"}));

    journal.clear();
    Step();
    // All first-frame calls come before the first ordinary frame call, and both happen within the
    // same step.
    EXPECT_EQ(journal, (Journal{"a1.FirstFrame", "a2.FirstFrame", "b.FirstFrame", "a1.Frame", "a2.Frame", "b.Frame"}));
    journal.clear();
    Step();
    EXPECT_EQ(journal, (Journal{"a1.Frame", "a2.Frame", "b.Frame"}));
}

TEST_F(LifecycleTest, ACopyOfAnActiveEntityRunsItsCreationBeforeTheCopyIsReturned)
{
    LoadedScene();
    SceneEntity& original = engine.CreateEntity("Original");
    original.AddComponent<SpyComponent>("spy");
    // The original gets its first frame here, so the single FirstFrame entry expected later can
    // only belong to the copy.
    Step();
    journal.clear();

    SceneEntity& copy = engine.Copy(original);
    EXPECT_EQ(journal, (Journal{"spy.Create", "spy.Enable"}));
    EXPECT_EQ(copy.Name(), "Original(Clone)");
    EXPECT_NE(copy.GetComponent<SpyComponent>(), original.GetComponent<SpyComponent>());
    EXPECT_EQ(copy.GetComponent<SpyComponent>()->label, "spy");

    journal.clear();
    Step();
    // Both spies carry the same label, so the count tells them apart: one Frame from the original,
    // and one FirstFrame and one Frame from the copy.
    EXPECT_EQ(journal, (Journal{"spy.FirstFrame", "spy.Frame", "spy.Frame"}))
        << "the original keeps going; the copy starts on the next frame";
}

TEST_F(LifecycleTest, ACopyOfAnInactiveEntityIsCreatedWhenFirstSwitchedOn)
{
    LoadedScene();
    SceneEntity& original = engine.CreateEntity("Original");
    // The entity is switched off before the component is added; on an active entity in a loaded
    // scene the component would be created at once.
    original.SetActive(false);
    original.AddComponent<SpyComponent>("spy");

    SceneEntity& copy = engine.Copy(original);
    EXPECT_TRUE(journal.empty());
    copy.SetActive(true);
    EXPECT_EQ(journal, (Journal{"spy.Create", "spy.Enable"}));
}

TEST_F(LifecycleTest, AComponentAddedToAnInactiveEntityIsCreatedWhenTheEntityIsSwitchedOn)
{
    LoadedScene();
    SceneEntity& entity = engine.CreateEntity("Sleeper");
    entity.SetActive(false);
    entity.AddComponent<SpyComponent>("late");
    // A frame passes while the entity is off, which must not create the component or use up its
    // first frame.
    Step();
    EXPECT_TRUE(journal.empty());

    entity.SetActive(true);
    EXPECT_EQ(journal, (Journal{"late.Create", "late.Enable"}));
    journal.clear();
    Step();
    EXPECT_EQ(journal, (Journal{"late.FirstFrame", "late.Frame"}));

    journal.clear();
    entity.SetActive(false);
    entity.SetActive(true);
    Step();
    EXPECT_EQ(journal, (Journal{"late.Disable", "late.Enable", "late.Frame"})) << "creation and first frame happen once";
}

TEST_F(LifecycleTest, SwitchingAParentOffDisablesItsDescendantsAndSwitchingABackOnRestoresOnlyThoseActiveThemselves)
{
    LoadedScene();
    SceneEntity& parent = engine.CreateEntity("Parent");
    SceneEntity& on = engine.CreateEntity("On");
    SceneEntity& off = engine.CreateEntity("Off");
    on.SetParent(&parent);
    off.SetParent(&parent);
    // Off is switched off itself, not just through its parent, so turning the parent on again must
    // not enable it.
    off.SetActive(false);
    on.AddComponent<SpyComponent>("on");
    off.AddComponent<SpyComponent>("off");
    journal.clear();

    parent.SetActive(false);
    EXPECT_FALSE(on.IsActiveInHierarchy());
    EXPECT_TRUE(on.IsActiveSelf());
    parent.SetActive(true);
    // The spy on Off adds nothing in either direction, since its entity was inactive before the
    // parent changed.
    EXPECT_EQ(journal, (Journal{"on.Disable", "on.Enable"}));
    EXPECT_FALSE(off.IsActiveInHierarchy());
}

TEST_F(LifecycleTest, DisablingAComponentCallsItsDisablingOnceAndStopsItsFrames)
{
    LoadedScene();
    SpyComponent& spy = engine.CreateEntity("E").AddComponent<SpyComponent>("spy");
    Step();
    journal.clear();
    spy.SetEnabled(false);
    // The component is already disabled, so this call must not add a second Disable entry. The
    // step that follows adds no Frame entry either.
    spy.SetEnabled(false);
    Step();
    spy.SetEnabled(true);
    EXPECT_EQ(journal, (Journal{"spy.Disable", "spy.Enable"}));
}

TEST_F(LifecycleTest, DestructionDuringTheFrameIsDeferredToItsEndAndRunsChildrenFirst)
{
    LoadedScene();
    SceneEntity& early = engine.CreateEntity("Early");
    early.AddComponent<SpyComponent>("early");
    // The destroyer is created between Early and Late. When it acts, Early has already had its
    // frame and Late has not.
    ProbeComponent& destroyer = engine.CreateEntity("Destroyer").AddComponent<ProbeComponent>();
    SceneEntity& late = engine.CreateEntity("Late");
    late.AddComponent<SpyComponent>("late");
    SceneEntity& lateChild = engine.CreateEntity("LateChild");
    lateChild.SetParent(&late);
    lateChild.AddComponent<SpyComponent>("lateChild");
    Step();

    bool armed = true;
    destroyer.onFrame = [&](ProbeComponent&) {
        // The callback runs again in the second step, when Late and Early no longer exist, so it
        // may act only once.
        if (!armed) return;
        armed = false;
        engine.Destroy(late);
        engine.Destroy(early);
        engine.CreateEntity("Spawned").AddComponent<SpyComponent>("spawned");
    };
    journal.clear();
    Step();
    // Late still gets its frame, because destruction waits for the end of the step. It then
    // follows the order of the requests, Late before Early, with LateChild fully destroyed before
    // its parent is disabled. The spawned spy is created and enabled at once, but its first frame
    // waits for the next step.
    EXPECT_EQ(journal, (Journal{"early.Frame", "spawned.Create", "spawned.Enable", "late.Frame", "lateChild.Frame",
                                "lateChild.Disable", "lateChild.Destroy", "late.Disable", "late.Destroy",
                                "early.Disable", "early.Destroy"}));
    journal.clear();
    Step();
    EXPECT_EQ(journal, (Journal{"spawned.FirstFrame", "spawned.Frame"}));
}

TEST_F(LifecycleTest, ADestroyedComponentLeavesItsEntityInPlace)
{
    LoadedScene();
    SceneEntity& entity = engine.CreateEntity("Keeper");
    SpyComponent& spy = entity.AddComponent<SpyComponent>("gone");
    engine.Destroy(spy);
    // The request was made before the component had run at all, so it still receives its first
    // frame and a frame before it is destroyed as the step ends. The spy reference must not be
    // used after this.
    Step();
    EXPECT_EQ(entity.GetComponent<SpyComponent>(), nullptr);
    EXPECT_EQ(journal, (Journal{"gone.Create", "gone.Enable", "gone.FirstFrame", "gone.Frame", "gone.Disable",
                                "gone.Destroy"}));
}

TEST_F(LifecycleTest, AnEntityDestroyedAtOnceDuringAFrameIsNotCalledAgain)
{
    LoadedScene();
    ProbeComponent& killer = engine.CreateEntity("Killer").AddComponent<ProbeComponent>();
    SceneEntity& victim = engine.CreateEntity("Victim"); // later in creation order than the killer
    victim.AddComponent<SpyComponent>("victim");
    Step();
    bool armed = true;
    killer.onFrame = [&](ProbeComponent&) {
        // std::exchange returns the old value and clears the flag, so the second of the two steps
        // does not touch the destroyed victim.
        if (!std::exchange(armed, false)) return;
        engine.DestroyNow(victim);
    };
    journal.clear();
    Step(2);
    // There is no Frame entry: the killer runs first, and the victim is gone before its turn in
    // that same frame.
    EXPECT_EQ(journal, (Journal{"victim.Disable", "victim.Destroy"}));
}

TEST_F(LifecycleTest, UnloadingASceneDestroysItsEntitiesAtOnceButKeepsPersistentOnes)
{
    platform::Scene& scene = LoadedScene("Level");
    SceneEntity& kept = engine.CreateEntity("Kept");
    kept.AddComponent<SpyComponent>("kept");
    engine.KeepAcrossLoads(kept);
    engine.CreateEntity("Dropped").AddComponent<SpyComponent>("dropped");
    journal.clear();

    engine.UnloadScene(scene);
    EXPECT_EQ(journal, (Journal{"dropped.Disable", "dropped.Destroy"}));
    // The scene that holds the persistent entity is not counted, so nothing is left even though
    // Kept is still alive.
    EXPECT_EQ(engine.SceneCount(), 0u);
    EXPECT_EQ(engine.FindFirst<SpyComponent>(), kept.GetComponent<SpyComponent>());
}

TEST_F(LifecycleTest, AComponentDestroyedAtItsCreationInALoadOrALaunchNeverGetsItsFirstFrame)
{
    // A component that rejects itself at creation, as a duplicate singleton does.
    auto rejecting = [](SceneEntity& entity) {
        entity.AddComponent<SpyComponent>("kept");
        // The entity is not in a live scene yet, so both callbacks are in place before creation
        // runs. Destroying the whole entity also takes the "kept" spy on it.
        entity.AddComponent<ProbeComponent>().onCreate = [](ProbeComponent& self) { platform::Destroy(self.Entity()); };
        entity.GetComponent<ProbeComponent>()->onFirstFrame = [](ProbeComponent&) { ADD_FAILURE() << "first frame"; };
    };
    for (bool launch : {false, true}) {
        SCOPED_TRACE(launch ? "launch" : "load");
        journal.clear();
        platform::Scene* scene = nullptr;
        if (launch) {
            // The scene is filled inside the callback, so the entities are already there when the
            // launch brings it to life.
            scene = &engine.Launch("First", "", [&](platform::Scene& first) {
                auto entity = std::make_unique<SceneEntity>("Duplicate");
                rejecting(*entity);
                first.AddRoot(std::move(entity));
            });
        } else {
            scene = &engine.CreateScene("Level");
            auto entity = std::make_unique<SceneEntity>("Duplicate");
            rejecting(*entity);
            scene->AddRoot(std::move(entity));
            engine.FinishLoading(*scene);
        }
        // The spy is still enabled after its entity was marked for destruction, and all four calls
        // happen before any Step().
        EXPECT_EQ(journal, (Journal{"kept.Create", "kept.Enable", "kept.Disable", "kept.Destroy"}))
            << "destruction asked for during creation is carried out as the step ends";
        EXPECT_TRUE(scene->Roots().empty());
        // If a first frame were still queued for the destroyed entity, this step would run it and
        // reach ADD_FAILURE.
        Step();
        engine.UnloadScene(*scene);
    }
}

// An entity from a scene still loading can become live by moving under a live parent, by being
// kept across loads, or by its scene finishing. Whichever comes first runs Create and Enable, and
// later changes must not repeat them.
TEST_F(LifecycleTest, EveryWayATreeBecomesLiveRunsItsCreationAndEnablingOnce)
{
    LoadedScene("Live");
    SceneEntity& liveParent = engine.CreateEntity("Parent");
    platform::Scene& loading = engine.CreateScene("Loading"); // still loading: its entities are not live
    // The child's spy is added before the parent's, yet the journal lists the parent first, so the
    // order follows the hierarchy and not the order of adding.
    auto makeSpy = [&](const std::string& label) -> SceneEntity& {
        auto entity = std::make_unique<SceneEntity>(label);
        auto child = std::make_unique<SceneEntity>(label + "-child");
        child->AddComponent<SpyComponent>(label + "-child");
        entity->AddComponent<SpyComponent>(label);
        entity->AddChild(std::move(child));
        return loading.AddRoot(std::move(entity));
    };
    SceneEntity& moved = makeSpy("moved");
    SceneEntity& kept = makeSpy("kept");
    EXPECT_TRUE(journal.empty());

    moved.SetParent(&liveParent);
    EXPECT_EQ(journal, (Journal{"moved.Create", "moved.Enable", "moved-child.Create", "moved-child.Enable"}));
    journal.clear();
    engine.KeepAcrossLoads(kept);
    EXPECT_EQ(journal, (Journal{"kept.Create", "kept.Enable", "kept-child.Create", "kept-child.Enable"}));
    journal.clear();
    engine.FinishLoading(loading);
    EXPECT_TRUE(journal.empty()) << "what already became live is not created again";
    // The entity goes from a live parent to being a live root, so neither enabling nor disabling
    // is due.
    moved.SetParent(nullptr);
    EXPECT_TRUE(journal.empty());
}

} // namespace
} // namespace loto::test

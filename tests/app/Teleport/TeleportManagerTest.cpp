/*
 * Exercises a TeleportManager, which on its first frame gathers the waypoints at and below its own
 * entity, files them by name and switches off those that are not start points. From then on it
 * switches them one by one by name or all together. Tests therefore build the hierarchy, call Step
 * and only then use the switches, save where the time before the first frame is the subject. The
 * manager is also reached through a static instance that outlives scenes and engines, so the later
 * tests follow it through a second registry, an unload and a launch.
 */
#include "app/Teleport/TeleportFixture.h"

#include "Teleport/TeleportManager.h"
#include "Teleport/TeleportStartPoint.h"
#include "Teleport/TeleportWayPoint.h"

namespace loto::test {
namespace {

using platform::SceneEntity;
using Teleport::TeleportManager;
using Teleport::TeleportStartPoint;
using Teleport::TeleportWaypoint;
using Texts = std::vector<std::string>;

class TeleportManagerTest : public TeleportFixture {
protected:
    // The manager exists before a test adds waypoints. That works because they are gathered on the
    // first frame and not when the component is added.
    TeleportManagerTest() : registry(NewEntity("TeleportManager")), manager(registry.AddComponent<TeleportManager>()) {}

    // `T` selects a plain waypoint or a start point. Only a `parent` that is the registry or lies
    // below it puts the waypoint within the manager's search; with null it becomes a root outside.
    template <typename T = TeleportWaypoint>
    SceneEntity& Waypoint(std::string name, SceneEntity* parent)
    {
        SceneEntity& entity = NewEntity(std::move(name), parent);
        entity.AddComponent<T>();
        return entity;
    }

    // Gives an empty list both before the first frame, when there is no map, and for an empty map.
    // A test that must tell the two apart asks WaypointMap() itself.
    [[nodiscard]] Texts RegisteredNames() const
    {
        Texts names;
        if (const auto* map = manager.WaypointMap())
            for (const auto& entry : *map) names.push_back(entry.name);
        return names;
    }

    // Must be declared before `manager`: members are initialised in the order of declaration, and
    // the manager is added to this entity.
    SceneEntity& registry;
    TeleportManager& manager;
};

TEST_F(TeleportManagerTest, TheFirstFrameRegistersTheWaypointsBelowInHierarchyOrderAndLeavesOnlyStartPointsOn)
{
    SceneEntity& area = NewEntity("Area", &registry);
    SceneEntity& a = Waypoint("WP_A", &area);
    SceneEntity& start = Waypoint<TeleportStartPoint>("Start", &registry);
    SceneEntity& b = Waypoint("WP_B", &a);
    SceneEntity& outside = Waypoint("Outside", nullptr);
    EXPECT_EQ(manager.WaypointMap(), nullptr);

    Step();
    // The order is depth first: WP_B, a child of WP_A, comes before Start although Start was
    // created earlier.
    EXPECT_EQ(RegisteredNames(), (Texts{"WP_A", "WP_B", "Start"}));
    EXPECT_EQ(LinesStartingWith("[TeleportManager]"), (Texts{"[TeleportManager] Initialized 3 waypoints"}));
    EXPECT_FALSE(a.IsActiveSelf());
    // WP_B would be hidden by its parent anyway; its own flag shows that it was switched off
    // itself.
    EXPECT_FALSE(b.IsActiveSelf());
    EXPECT_TRUE(start.IsActiveSelf());
    EXPECT_TRUE(area.IsActiveSelf());
    EXPECT_TRUE(outside.IsActiveSelf());

    manager.EnableAllWaypoints();
    EXPECT_TRUE(a.IsActiveSelf() && b.IsActiveSelf() && start.IsActiveSelf());
    manager.DisableAllWaypoints();
    // Switching all off spares start points, just as the first frame does.
    EXPECT_TRUE(start.IsActiveSelf());
    EXPECT_TRUE(outside.IsActiveSelf());
}

TEST_F(TeleportManagerTest, ARegistryWithoutWaypointsCountsNone)
{
    Step();
    EXPECT_EQ(Lines(), (Texts{"[TeleportManager] Initialized 0 waypoints"}));
    // After the first frame the map exists even with nothing in it, while before that frame it is
    // null.
    ASSERT_NE(manager.WaypointMap(), nullptr);
    EXPECT_TRUE(manager.WaypointMap()->empty());
}

TEST_F(TeleportManagerTest, ALaterWaypointWithATakenNameIsLeftOutAndNoSwitchReachesIt)
{
    SceneEntity& first = Waypoint("Spot", &registry);
    SceneEntity& second = Waypoint("Spot", &registry);
    SceneEntity& third = Waypoint("Spot", &registry);
    Step();
    // Three waypoints share the name: the first is registered and each of the other two gives a
    // warning, so the count is 1.
    EXPECT_EQ(Lines(), (Texts{"[TeleportManager] Duplicate waypoint name found: Spot",
                              "[TeleportManager] Duplicate waypoint name found: Spot",
                              "[TeleportManager] Initialized 1 waypoints"}));
    EXPECT_EQ(manager.WaypointMap()->front().waypoint, first.GetComponent<TeleportWaypoint>());
    EXPECT_FALSE(first.IsActiveSelf());
    // Left out of the map, the duplicate is not switched off by the first frame either and stays
    // as it was authored.
    EXPECT_TRUE(second.IsActiveSelf());

    manager.EnableWaypoint("Spot");
    manager.DisableWaypoint("Spot");
    manager.DisableAllWaypoints();
    EXPECT_TRUE(second.IsActiveSelf() && third.IsActiveSelf());
    EXPECT_FALSE(first.IsActiveSelf());
}

TEST_F(TeleportManagerTest, AWaypointInactiveAtTheFirstFrameIsNeverRegistered)
{
    SceneEntity& hidden = Waypoint("Hidden", &registry);
    hidden.SetActive(false);
    Step();
    EXPECT_EQ(RegisteredNames(), Texts{});
    // Switching all on covers registered waypoints only, so the hidden one stays off.
    manager.EnableAllWaypoints();
    EXPECT_FALSE(hidden.IsActiveSelf());
}

TEST_F(TeleportManagerTest, TheByNameSwitchesReachStartPointsTooAndWarnOfUnknownNames)
{
    SceneEntity& start = Waypoint<TeleportStartPoint>("Start", &registry);
    SceneEntity& spot = Waypoint("Spot", &registry);
    Step();
    log->Clear();

    manager.EnableWaypoint("Spot");
    EXPECT_TRUE(spot.IsActiveSelf());
    // By name a start point can be switched off, unlike with DisableAllWaypoints.
    manager.DisableWaypoint("Start");
    EXPECT_FALSE(start.IsActiveSelf());
    manager.EnableAllWaypoints();
    EXPECT_TRUE(start.IsActiveSelf());
    // Names are case-sensitive: "spot" does not reach "Spot", which stays on from the call above.
    manager.DisableWaypoint("spot");
    manager.EnableWaypoint("Nowhere");
    EXPECT_TRUE(spot.IsActiveSelf());
    EXPECT_EQ(Lines(platform::LogLevel::Warning), (Texts{"[TeleportManager] Waypoint not found: spot",
                                                         "[TeleportManager] Waypoint not found: Nowhere"}));
}

TEST_F(TeleportManagerTest, TheKeyIsTheNameAtRegistration)
{
    SceneEntity& spot = Waypoint("Spot", &registry);
    Step();
    // Renaming the entity does not change its key, so the old name still works and the new one is
    // unknown.
    spot.SetName("Renamed");
    manager.EnableWaypoint("Spot");
    EXPECT_TRUE(spot.IsActiveSelf());
    manager.EnableWaypoint("Renamed");
    EXPECT_EQ(LinesStartingWith("[TeleportManager] Waypoint not found"), (Texts{"[TeleportManager] Waypoint not found: Renamed"}));
}

TEST_F(TeleportManagerTest, AWaypointOnTheRegistrysOwnEntitySwitchesTheRegistryOff)
{
    // The search includes the manager's own entity. With a plain waypoint on it, the first frame
    // switches off the very entity that carries the manager.
    registry.AddComponent<TeleportWaypoint>();
    Step();
    EXPECT_EQ(RegisteredNames(), (Texts{"TeleportManager"}));
    EXPECT_FALSE(registry.IsActiveSelf());
}

TEST_F(TeleportManagerTest, ASecondRegistryDestroysItsOwnEntityWithItsWaypointsAndDoesNothingElse)
{
    SceneEntity& spot = Waypoint("Spot", &registry);
    SceneEntity& other = NewEntity("OtherRegistry");
    // Held through Ref because the frame below destroys both objects; a Ref can still be asked
    // afterwards whether its target is gone, which a plain reference cannot.
    platform::Ref<SceneEntity> otherSpot = &Waypoint("OtherSpot", &other);
    platform::Ref<TeleportManager> second = &other.AddComponent<TeleportManager>();
    // The second manager does not take the instance over, even before it is destroyed.
    EXPECT_EQ(TeleportManager::Instance(), &manager);

    Step();
    EXPECT_TRUE(second.IsDestroyed());
    EXPECT_TRUE(otherSpot.IsDestroyed());
    // One line only: the second registry neither gathers its waypoints nor logs.
    EXPECT_EQ(Lines(), (Texts{"[TeleportManager] Initialized 1 waypoints"}));
    EXPECT_FALSE(spot.IsActiveSelf());
    EXPECT_EQ(TeleportManager::Instance(), &manager);
}

TEST_F(TeleportManagerTest, AnUnloadedRegistryReadsAsAbsentUntilTheNextOneAndTheHookClearsIt)
{
    platform::Scene& later = engine.CreateScene("Later");
    engine.FinishLoading(later);
    // Destroys the fixture's registry, so `registry` and `manager` must not be used after this.
    engine.UnloadScene(*registry.GetScene());
    // Destroyed and unset are different states: the instance still refers to the old manager, and
    // becomes unset only through ResetStatics below.
    EXPECT_TRUE(TeleportManager::Instance().IsDestroyed());

    engine.SetActiveScene(later);
    auto& next = engine.CreateEntity("TeleportManager").AddComponent<TeleportManager>();
    // An instance whose object is destroyed does not count as taken, so the next manager becomes
    // the instance.
    EXPECT_EQ(TeleportManager::Instance(), &next);
    // Clears the instance although `next` is still alive.
    TeleportManager::ResetStatics();
    EXPECT_TRUE(TeleportManager::Instance().IsUnset());
}

// Works without the fixture because it needs two engines of its own, one after the other. The
// inner scope ends the first engine and leaves the static instance pointing at a destroyed
// manager, which the second launch has to clear.
TEST(TeleportManagerHookTest, TheLaunchClearsTheInstanceAtTheRegistrationMoment)
{
    loto::RegisterTypes();
    {
        platform::Engine first;
        platform::Scene& scene = first.CreateScene("Training");
        first.FinishLoading(scene);
        first.CreateEntity("TeleportManager").AddComponent<TeleportManager>();
        EXPECT_TRUE(TeleportManager::Instance());
    }
    EXPECT_TRUE(TeleportManager::Instance().IsDestroyed());
    platform::Engine second;
    loto::RegisterHooks(second);
    // Starts as false, so the test also fails if the callback is not run.
    bool unsetBeforeFirstScene = false;
    second.Launch("Training", "", [&](platform::Scene&) { unsetBeforeFirstScene = TeleportManager::Instance().IsUnset(); });
    EXPECT_TRUE(unsetBeforeFirstScene);
}

TEST_F(TeleportManagerTest, SwitchesBeforeTheFirstFrameOrOfDestroyedWaypointsChangeNothingAndNeverFail)
{
    SceneEntity& spot = Waypoint("Spot", &registry);
    SceneEntity& gone = Waypoint("Gone", &registry);
    // Before the first frame there is nothing registered: the calls for all waypoints pass
    // silently, while the call by name logs that the name was not found.
    manager.DisableAllWaypoints();
    manager.EnableAllWaypoints();
    manager.DisableWaypoint("Spot");
    EXPECT_TRUE(spot.IsActiveSelf());
    EXPECT_EQ(Lines(), (Texts{"[TeleportManager] Waypoint not found: Spot"}));

    Step();
    platform::Destroy(gone);
    Step();
    log->Clear();
    manager.EnableAllWaypoints();
    manager.DisableAllWaypoints();
    // A destroyed waypoint is reported like an unknown name, although it was registered.
    manager.EnableWaypoint("Gone");
    // The live waypoint is still reached by the calls for all after its neighbour is gone.
    EXPECT_FALSE(spot.IsActiveSelf());
    EXPECT_EQ(Lines(), (Texts{"[TeleportManager] Waypoint not found: Gone"}));
}

} // namespace
} // namespace loto::test

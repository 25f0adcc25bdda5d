/*
 * Records the order in which a launch calls its hooks, fills the first scene and starts that
 * scene's components. The hooks and the spy component write into the same journal, so one list
 * shows the whole sequence.
 */
#include "EngineFixture.h"

#include "platform/core/RunAtLoadHook.h"

namespace loto::test {
namespace {

using platform::HookMoment;
using Journal = std::vector<std::string>;

// Plain functions can capture nothing, so the fixture lends them its journal through this pointer.
// It is null outside a HookTest, and the hooks dereference it without a check.
Journal* g_hookJournal = nullptr;
void Registration() { g_hookJournal->push_back("registration"); }
void BeforeFirstScene() { g_hookJournal->push_back("before-first-scene"); }
void AfterFirstScene() { g_hookJournal->push_back("after-first-scene"); }

class HookTest : public EngineFixture {
protected:
    HookTest() { g_hookJournal = &journal; }
    ~HookTest() override { g_hookJournal = nullptr; }
};

TEST_F(HookTest, TheLaunchRunsHooksAtTheirMomentsAroundTheFirstSceneAndBeforeAnyFrame)
{
    // Added out of order: the moment decides, then the order of adding.
    engine.AddHook({HookMoment::AfterFirstScene, &AfterFirstScene, "after"});
    engine.AddHook({HookMoment::BeforeFirstScene, &BeforeFirstScene, "before"});
    engine.AddHook({HookMoment::Registration, &Registration, "registration"});

    platform::Scene& first = engine.Launch("First", "Scenes/First", [&](platform::Scene& scene) {
        journal.push_back("first-scene-loads");
        scene.AddRoot(std::make_unique<platform::SceneEntity>("E")).AddComponent<SpyComponent>("spy");
    });
    EXPECT_EQ(engine.ActiveScene(), &first);
    EXPECT_TRUE(engine.IsPlaying());
    Step();
    // Create and Enable belong to the launch, while FirstFrame and Frame come from the Step.
    EXPECT_EQ(journal, (Journal{"registration", "before-first-scene", "first-scene-loads", "spy.Create", "spy.Enable",
                                "after-first-scene", "spy.FirstFrame", "spy.Frame"}));
}

} // namespace
} // namespace loto::test

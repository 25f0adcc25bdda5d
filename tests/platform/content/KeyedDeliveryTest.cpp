/*
 * Follows scenes that are loaded by key from the keyed-delivery catalogue, from the request to the
 * release of the handle. Delivery() starts a load and returns a handle, Step() advances the
 * engine's frames, and the handle reflects the state of the scene behind it. Loading and unloading
 * take effect in later frames, so the checks before and after a Step are deliberately different.
 */
#include "ContentFixture.h"

#include "platform/content/KeyedDelivery.h"
#include "platform/content/SceneDeliveryHandle.h"
#include "platform/content/SceneManager.h"
#include "platform/core/Scene.h"

namespace loto::test {
namespace {

using platform::KeyedDelivery;
using platform::SceneDeliveryHandle;

class KeyedDeliveryTest : public ContentFixture {
protected:
    KeyedDeliveryTest()
    {
        UseFiles({{"BuildSettings", R"({"scenes": ["Scenes/Main"], "keyedDelivery": ["Scenes/Cellar"]})"},
                  {"Scenes/Main", R"({"kind": "scene", "entities": []})"},
                  {"Scenes/Cellar", R"({"kind": "scene", "entities": [{"name": "Crate"}]})"}});
        engine.SetPlaying(true);
        // With four loading frames, one Step is worth a quarter of the progress, which gives the
        // 0.25, 0.5 and 0.75 expected below.
        engine.Scenes().SetLoadingFrames(4);
    }

    KeyedDelivery& Delivery() { return engine.Scenes().Delivery(); }
};

TEST_F(KeyedDeliveryTest, TheCatalogueIsTheBuildSettingsKeyedListWithEachPathAsItsKey)
{
    EXPECT_TRUE(Delivery().Holds("Scenes/Cellar"));
    // A key must match exactly: a scene listed just under "scenes", a bare name, another letter
    // case and an empty key are not found.
    for (const char* key : {"Scenes/Main", "Cellar", "Scenes/cellar", ""}) EXPECT_FALSE(Delivery().Holds(key)) << key;
}

TEST_F(KeyedDeliveryTest, AHandleIsValidAtOnceAndGivesItsSceneOnceTheLoadIsDone)
{
    const SceneDeliveryHandle handle = Delivery().LoadSceneAsync("Scenes/Cellar", 100);
    // The scene is in the engine as soon as the call returns, though not yet loaded.
    platform::Scene* cellar = engine.FindScene("Cellar");
    ASSERT_NE(cellar, nullptr);
    EXPECT_FALSE(cellar->IsLoaded());
    EXPECT_TRUE(handle.IsValid());
    EXPECT_FALSE(handle.IsDone());
    EXPECT_EQ(handle.PercentComplete(), 0.0f);
    EXPECT_EQ(handle.Result(), nullptr);

    for (float expected : {0.25f, 0.5f, 0.75f}) {
        Step();
        EXPECT_FLOAT_EQ(handle.PercentComplete(), expected);
        EXPECT_EQ(handle.Result(), nullptr);
    }
    Step();
    EXPECT_TRUE(handle.IsDone());
    EXPECT_EQ(handle.Result(), cellar);
    EXPECT_TRUE(cellar->IsLoaded());
    EXPECT_EQ(cellar->Roots().size(), 1u);
}

TEST_F(KeyedDeliveryTest, AHandleIsReleasedWhenItsSceneUnloads)
{
    const SceneDeliveryHandle handle = Delivery().LoadSceneAsync("Scenes/Cellar", 100);
    Step(4);
    ASSERT_NE(handle.Result(), nullptr);
    ASSERT_TRUE(engine.Scenes().UnloadSceneAsync("Cellar"));
    // The unload request is only accepted here; the handle stays valid until the next frame
    // removes the scene.
    EXPECT_TRUE(handle.IsValid());
    Step();
    EXPECT_FALSE(handle.IsValid());
    // A released handle still reports done, so code that waits for it does not wait forever. The
    // result has to be checked separately.
    EXPECT_TRUE(handle.IsDone());
    EXPECT_EQ(handle.Result(), nullptr);
    EXPECT_EQ(engine.FindScene("Cellar"), nullptr);
}

TEST_F(KeyedDeliveryTest, AnUnknownKeyGivesOneErrorLineAndAHandleThatIsDoneAndNotValid)
{
    // This scene has a file and is listed in the build settings, but not as keyed delivery, so the
    // lookup fails and no scene is added.
    const SceneDeliveryHandle handle = Delivery().LoadSceneAsync("Scenes/Main", 100);
    EXPECT_EQ(Lines(platform::LogLevel::Error),
              (std::vector<std::string>{"No scene with the key 'Scenes/Main' in the keyed-delivery catalogue"}));
    EXPECT_FALSE(handle.IsValid());
    EXPECT_TRUE(handle.IsDone());
    EXPECT_EQ(handle.PercentComplete(), 1.0f);
    EXPECT_EQ(handle.Result(), nullptr);
    EXPECT_EQ(engine.SceneCount(), 0u);
}

} // namespace
} // namespace loto::test

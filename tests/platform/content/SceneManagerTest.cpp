/*
 * Scene loads, scene unloads and asset freeing are requested here and then carried through by
 * stepping the engine frame by frame. A scene request gives back an operation, or an empty
 * optional when it is refused, and the requested work is done when a step reaches the phase in
 * which due operations complete. The fixture writes a small build with listed scenes, keyed scenes
 * and one broken file, and spies in the scenes record their calls in a journal. Tests clear that
 * journal before the step they want to examine, so the order of calls within a frame can be
 * compared exactly.
 */
#include "ContentFixture.h"

#include "platform/content/AssetHolder.h"
#include "platform/content/ContentPath.h"
#include "platform/content/SceneManager.h"
#include "platform/core/Scene.h"
#include "platform/core/Task.h"
#include "platform/core/TextForm.h"

#include <functional>
#include <map>
#include <optional>

namespace loto::test {
namespace {

using platform::AsyncOperation;
using platform::Scene;
using platform::SceneManager;
using platform::TemplateObject;
using Journal = std::vector<std::string>;

std::string ManualFile(std::string_view title)
{
    // The title goes into the JSON unescaped, so it must not contain quotes or backslashes.
    return R"({"kind": "asset", "type": "Manual", "fields": {"title": ")" + std::string(title) + "\"}}";
}

/// A scene file with one entity whose spy carries `label`.
std::string SpyScene(const std::string& label)
{
    // The first literal ends inside an open JSON string, the label fills it, and the last literal
    // begins with the closing quote. The label is not escaped either.
    return R"({"kind": "scene", "entities": [{"name": "Thing", "components": [{"type": "SpyComponent", "fields": {"label": ")" +
           label + R"("}}]}]})";
}

class SceneManagerTest : public ContentFixture {
protected:
    SceneManagerTest()
    {
        // Cellar and Loft stand only in the keyed list, so a plain load refuses them and they are
        // requested through Delivery(). Broken is in the scene list, so its load is accepted, but
        // its text stops inside the entity array.
        UseFiles({{"BuildSettings", R"({"scenes": ["Scenes/Main", "Scenes/Hall", "Scenes/Yard", "Scenes/Broken"],
                                        "keyedDelivery": ["Scenes/Cellar", "Scenes/Loft"]})"},
                  {"Scenes/Main", SpyScene("main")},
                  {"Scenes/Hall", SpyScene("hall")},
                  {"Scenes/Yard", SpyScene("yard")},
                  {"Scenes/Broken", R"({"kind": "scene", "entities": [)"},
                  {"Scenes/Cellar", SpyScene("cellar")},
                  {"Scenes/Loft", SpyScene("loft")},
                  {"Manuals/Guide", R"({"kind": "asset", "type": "Manual", "fields": {"title": "Guide"}})"}});
        engine.SetPlaying(true);
    }

    SceneManager& Scenes() { return engine.Scenes(); }

    /// A scene loaded through the scene manager and started (its first frames run), the journal emptied.
    Scene& Loaded(const std::string& path)
    {
        // The path must be in the build's scene list. A refused load skips the loop and leaves no
        // scene to find, and the result of the search is dereferenced below.
        std::optional<AsyncOperation> load = Scenes().LoadSceneAsync(path);
        while (load && !load->IsDone()) Step();
        // Completion only creates and enables the scene's objects; this extra frame runs their
        // first-frame calls, so these do not turn up in a later journal.
        Step();
        journal.clear();
        return *engine.FindScene(platform::ContentPath::Name(path));
    }
};

TEST_F(SceneManagerTest, ALoadListsItsSceneAtOnceAndLoadsItInTheEngineOperationsPhaseWhenItsFramesAreUp)
{
    // Main is loaded first so that there is an active scene with a running spy to compare Hall's
    // calls against.
    Loaded("Scenes/Main");
    Scenes().SetLoadingFrames(3);
    std::optional<AsyncOperation> load = Scenes().LoadSceneAsync("Scenes/Hall");
    ASSERT_TRUE(load);
    Scene* hall = engine.FindScene("Hall");
    ASSERT_NE(hall, nullptr);
    EXPECT_EQ(hall->Path(), "Scenes/Hall");
    EXPECT_FALSE(hall->IsLoaded());
    EXPECT_TRUE(hall->Roots().empty());

    // With a cost of 3 frames, progress is the frames passed over 3, so the third step completes
    // the load.
    for (float expected : {1.0f / 3.0f, 2.0f / 3.0f}) {
        Step();
        EXPECT_FLOAT_EQ(load->Progress(), expected);
        EXPECT_FALSE(load->IsDone());
        EXPECT_FALSE(hall->IsLoaded());
    }
    journal.clear();
    Step();
    EXPECT_TRUE(load->IsDone());
    EXPECT_EQ(load->Progress(), 1.0f);
    EXPECT_TRUE(hall->IsLoaded());
    // Created after the frame's every-frame calls; started on the next frame.
    EXPECT_EQ(journal, (Journal{"main.Frame", "hall.Create", "hall.Enable"}));
    journal.clear();
    Step();
    // First-frame calls come before the every-frame calls of all scenes: Hall starts before Main's
    // frame call although Main is older.
    EXPECT_EQ(journal, (Journal{"hall.FirstFrame", "main.Frame", "hall.Frame"}));
    // A load that completes does not take over as the active scene.
    EXPECT_EQ(engine.ActiveScene(), engine.FindScene("Main"));
}

TEST_F(SceneManagerTest, APathOutsideTheBuildsSceneListGivesOneErrorLineAndNoOperation)
{
    // In turn: a scene in the keyed list only, one in neither list, a listed one with a letter in
    // the wrong case, and an empty path.
    for (const char* path : {"Scenes/Cellar", "Scenes/Attic", "Scenes/hall", ""}) {
        SCOPED_TRACE(path);
        log->Clear();
        EXPECT_FALSE(Scenes().LoadSceneAsync(path));
        EXPECT_EQ(Lines(platform::LogLevel::Error),
                  (Journal{"Scene '" + std::string(path) + "' cannot be loaded: it is not in the build's scene list"}));
        EXPECT_EQ(engine.SceneCount(), 0u);
    }
}

TEST_F(SceneManagerTest, ALoadTakesTheFramesSetForItsPathElseTheCommonCostOfAtLeastOneFrame)
{
    EXPECT_EQ(Scenes().LoadingFrames("Scenes/Hall"), SceneManager::DefaultLoadingFrames);
    struct Case {
        int common;
        int hall;
        int expectedHall;
        int expectedYard;
    };
    // A path's own cost wins over the common one, whether lower (2 against 4) or higher (6 against
    // 1). In the middle case 0 and -5 are both raised to 1.
    for (const Case& c : {Case{4, 2, 2, 4}, Case{0, -5, 1, 1}, Case{1, 6, 6, 1}}) {
        Scenes().SetLoadingFrames(c.common);
        Scenes().SetLoadingFrames("Scenes/Hall", c.hall);
        EXPECT_EQ(Scenes().LoadingFrames("Scenes/Hall"), c.expectedHall);
        EXPECT_EQ(Scenes().LoadingFrames("Scenes/Yard"), c.expectedYard);
    }

    Scenes().SetLoadingFrames(2);
    Scenes().SetLoadingFrames("Scenes/Hall", 4);
    std::optional<AsyncOperation> hall = Scenes().LoadSceneAsync("Scenes/Hall");
    std::optional<AsyncOperation> yard = Scenes().LoadSceneAsync("Scenes/Yard");
    Step(2);
    EXPECT_TRUE(yard->IsDone());
    // Both loads count the same frames side by side: after two steps Yard has spent 2 of 2 and
    // Hall 2 of 4.
    EXPECT_FLOAT_EQ(hall->Progress(), 0.5f);
    Step(2);
    EXPECT_TRUE(hall->IsDone());
}

TEST_F(SceneManagerTest, LoadsThatCompleteInOnePhaseCompleteByPriorityThenInRequestOrder)
{
    // Costs are chosen so that all four loads fall due in the second step: three are requested now
    // with 2 frames to go, and Yard follows after one step with 1 frame to go.
    Scenes().SetLoadingFrames(2);
    Scenes().SetLoadingFrames("Scenes/Yard", 1);
    (void)Scenes().LoadSceneAsync("Scenes/Hall");                  // priority 0
    (void)Scenes().Delivery().LoadSceneAsync("Scenes/Cellar", 5);
    (void)Scenes().Delivery().LoadSceneAsync("Scenes/Loft", 100);
    Step();
    (void)Scenes().LoadSceneAsync("Scenes/Yard"); // a later request that is due in the same phase
    Step();
    // Priority 100 goes before 5 and 5 before 0, against the order of the requests. Hall and Yard
    // tie at 0, so the earlier request goes first.
    EXPECT_EQ(journal, (Journal{"loft.Create", "loft.Enable", "cellar.Create", "cellar.Enable", "hall.Create",
                                "hall.Enable", "yard.Create", "yard.Enable"}));
}

TEST_F(SceneManagerTest, AnUnloadDestroysTheSceneInTheNextEngineOperationsPhase)
{
    Scene& main = Loaded("Scenes/Main");
    Scene& hall = Loaded("Scenes/Hall");
    engine.SetActiveScene(hall);
    // Unloads take the scene's name, whereas loads take its path.
    std::optional<AsyncOperation> unload = Scenes().UnloadSceneAsync("Hall");
    ASSERT_TRUE(unload);
    EXPECT_FALSE(unload->IsDone());
    EXPECT_TRUE(hall.IsLoaded());
    EXPECT_EQ(engine.SceneCount(), 2u);

    Step();
    EXPECT_TRUE(unload->IsDone());
    // The scene still gets its frame call in the step that removes it, and its objects are
    // disabled before they are destroyed. The reference `hall` must not be used from here on.
    EXPECT_EQ(journal, (Journal{"main.Frame", "hall.Frame", "hall.Disable", "hall.Destroy"}));
    EXPECT_EQ(engine.FindScene("Hall"), nullptr);
    // The active scene was the one removed, so the remaining scene takes its place.
    EXPECT_EQ(engine.ActiveScene(), &main);
}

TEST_F(SceneManagerTest, AnUnloadIsRefusedForAnySceneThatIsNotLoadedOrAlreadyOnItsWayOut)
{
    Loaded("Scenes/Main");
    (void)Scenes().LoadSceneAsync("Scenes/Hall"); // listed, still loading
    ASSERT_TRUE(Scenes().UnloadSceneAsync("Main"));
    // Hall is listed but not loaded, Main is already being unloaded, "main" differs in case, and
    // the last two match no scene.
    for (const char* name : {"Hall", "Main", "main", "Attic", ""}) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(Scenes().UnloadSceneAsync(name));
    }
    // Unlike a refused load, a refused unload logs nothing.
    EXPECT_TRUE(Lines().empty());
}

TEST_F(SceneManagerTest, TwoUnloadsOfOneNameTakeTheLoadedScenesOfThatNameInListOrder)
{
    Loaded("Scenes/Hall");
    Loaded("Scenes/Hall");
    ASSERT_EQ(engine.SceneCount(), 2u);
    std::optional<AsyncOperation> first = Scenes().UnloadSceneAsync("Hall");
    std::optional<AsyncOperation> second = Scenes().UnloadSceneAsync("Hall");
    ASSERT_TRUE(first && second);
    // Both loaded scenes are already claimed by the first two requests, so a third finds none,
    // although neither has been removed yet.
    EXPECT_FALSE(Scenes().UnloadSceneAsync("Hall"));
    Step();
    EXPECT_TRUE(first->IsDone() && second->IsDone());
    EXPECT_EQ(engine.SceneCount(), 0u);
}

TEST_F(SceneManagerTest, ATaskAwaitingALoadResumesOnTheFrameAfterTheSceneHasLoaded)
{
    Scenes().SetLoadingFrames(2);
    std::vector<std::string> seen;
    // The captures live in the lambda object, not in the coroutine's own frame, so the lambda has
    // to outlive the task. Keeping it in a named local declared before the task ensures that.
    auto load = [&]() -> platform::Task<> {
        std::optional<AsyncOperation> operation = Scenes().LoadSceneAsync("Scenes/Hall");
        co_await *operation;
        seen.push_back("resumed@" + std::to_string(engine.FrameCount()) + " loaded " +
                       platform::ToText(engine.FindScene("Hall")->IsLoaded()));
    };
    platform::Task<> task = load();
    // The load completes in the second frame, after that frame's turn for waiting tasks, so the
    // task first sees it in frame 3.
    Step(2);
    EXPECT_TRUE(seen.empty());
    Step();
    EXPECT_EQ(seen, (Journal{"resumed@3 loaded True"}));
}

TEST_F(SceneManagerTest, FreeingDropsInTheNextPhaseWhatNothingHoldsAndALaterLoadReadsTheFileAgain)
{
    Manual* guide = engine.Assets().Load<Manual>("Manuals/Guide");
    ASSERT_NE(guide, nullptr);
    // Marks the copy in memory, so a later load can be told from it by content; a new object might
    // get the same address.
    guide->title = "Changed at run time";
    // A Ref in a test local is not something the freeing counts as a holder. It only tells whether
    // the object still exists, where the plain pointer would dangle.
    const platform::Ref<Manual> held = guide;

    AsyncOperation freeing = Scenes().UnloadUnusedAssets();
    EXPECT_FALSE(freeing.IsDone());
    EXPECT_TRUE(held);
    Step();
    EXPECT_TRUE(freeing.IsDone());
    EXPECT_TRUE(held.IsDestroyed());

    Manual* again = engine.Assets().Load<Manual>("Manuals/Guide");
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->title, "Guide");
    EXPECT_EQ(engine.Assets().Load<Manual>("Manuals/Guide"), again) << "one read per loaded lifetime";
}

/// Holds assets in a list it fills in code, and names them as an asset holder.
class ShelfComponent : public platform::LifecycleComponent, public platform::AssetHolder {
public:
    // No field is described, so `shelf` is not visible through reflection and VisitHeldAssets is
    // what makes its assets known.
    template <typename T>
    static void Reflect(platform::TypeBuilder<T>&)
    {
    }
    void VisitHeldAssets(const std::function<void(const platform::Object&)>& hold) const override
    {
        // References that are empty or whose asset is gone give null and are passed over.
        for (const platform::Ref<Manual>& manual : shelf)
            if (const Manual* alive = manual.Get()) hold(*alive);
    }
    std::vector<platform::Ref<Manual>> shelf;
};

TEST_F(SceneManagerTest, FreeingKeepsWhatLiveObjectsHoldAndWhatHeldAssetsReferToInTurn)
{
    platform::TypeRegistry::RegisterComponent<ShelfComponent>("ShelfComponent");
    UseFiles({{"Manuals/Field", R"({"kind": "asset", "type": "Manual", "fields": {"next": "@Manuals/Chained"}})"},
              {"Manuals/Chained", ManualFile("Chained")},
              {"Manuals/Persistent", ManualFile("Persistent")},
              {"Manuals/Shelved", ManualFile("Shelved")},
              {"Manuals/FromTemplate", ManualFile("FromTemplate")},
              {"Manuals/FromCode", ManualFile("FromCode")},
              {"Manuals/Loose", ManualFile("Loose")},
              {"Manuals/Broken", "{"},
              {"Templates/Spare", R"({"kind": "template", "entity": {"name": "Spare", "children": [{"name": "Inner",
                 "components": [{"type": "Gauge", "fields": {"manual": "@Manuals/FromTemplate"}}]}]}})"}});
    platform::AssetStore& store = engine.Assets();
    auto Load = [&store](std::string_view path) { return store.Load<Manual>(path); };
    // This first failed load logs the error that the last check counts; the second attempt, after
    // two freeings, must add no further line.
    EXPECT_EQ(Load("Manuals/Broken"), nullptr);

    platform::Scene& scene = LoadedScene("Live");
    auto& gauge = scene.AddRoot(std::make_unique<platform::SceneEntity>("Gauge")).AddComponent<Gauge>();
    // Field's own `next` refers to Chained, so this one reference has to keep two assets.
    gauge.manual = Load("Manuals/Field");
    auto* templ = store.Load<TemplateObject>("Templates/Spare");
    ASSERT_NE(templ, nullptr);
    // An event bound to a component of a template holds that template.
    gauge.onTrip.AddBinding({templ->Root().Children()[0]->GetComponent<Gauge>(), "Trip", {}});
    platform::SceneEntity& keeper = engine.CreateEntity("Keeper");
    keeper.AddComponent<Gauge>().manual = Load("Manuals/Persistent");
    engine.KeepAcrossLoads(keeper);
    // Shelved is reachable only through the holder interface, while Persistent above hangs on an
    // ordinary reflected field.
    keeper.AddComponent<ShelfComponent>().shelf.emplace_back(Load("Manuals/Shelved"));
    auto fromCode = std::make_unique<Manual>();
    fromCode->next = Load("Manuals/FromCode");
    // Nothing refers to this asset. It stays because it has no file to be read from again, and
    // through `next` it keeps FromCode too.
    store.Add("Manuals/MadeInCode", std::move(fromCode));

    std::map<std::string, Manual*> before;
    for (const char* path : {"Manuals/Field", "Manuals/Chained", "Manuals/Persistent", "Manuals/Shelved",
                             "Manuals/FromTemplate", "Manuals/FromCode", "Manuals/MadeInCode", "Manuals/Loose"})
        before[path] = Load(path);
    // Loose is the counterexample: only this local refers to it, so the first freeing must drop
    // it.
    const platform::Ref<Manual> loose = before["Manuals/Loose"];

    Scenes().UnloadUnusedAssets();
    Step();
    for (const auto& [path, manual] : before) {
        // Loading Loose here would read its file again and give a new object, so its fate is
        // checked through the Ref below instead.
        if (path == "Manuals/Loose") continue;
        EXPECT_EQ(Load(path), manual) << path << " is held and stays";
    }
    EXPECT_EQ(store.Load<TemplateObject>("Templates/Spare"), templ);
    EXPECT_TRUE(loose.IsDestroyed());

    // Once the holders are gone the next freeing drops what they held, and references to it read as absent.
    platform::Ref<Gauge> inTemplate = templ->Root().Children()[0]->GetComponent<Gauge>();
    // References replace the plain pointers because these objects are about to be destroyed.
    // FromCode and MadeInCode are left out, as they survive this round as well.
    std::map<std::string, platform::Ref<Manual>> released;
    for (const char* path : {"Manuals/Field", "Manuals/Chained", "Manuals/Persistent", "Manuals/Shelved", "Manuals/FromTemplate"})
        released[path] = before[path];
    // Destruction happens at once, so neither holder is left when the freeing runs in the next
    // step. With the gauge goes its event binding, the last hold on the template and therefore on
    // FromTemplate.
    engine.DestroyNow(gauge.Entity());
    engine.DestroyNow(keeper);
    Scenes().UnloadUnusedAssets();
    Step();
    EXPECT_TRUE(inTemplate.IsDestroyed());
    for (const auto& [path, manual] : released) {
        EXPECT_TRUE(manual.IsDestroyed()) << path << " is dropped";
        EXPECT_NE(Load(path), nullptr) << path << " is read again";
    }
    EXPECT_EQ(Load("Manuals/MadeInCode"), before["Manuals/MadeInCode"]) << "an asset made in code has no file to come back from";
    EXPECT_EQ(Load("Manuals/FromCode"), before["Manuals/FromCode"]);
    EXPECT_EQ(Load("Manuals/Broken"), nullptr);
    EXPECT_EQ(Lines(platform::LogLevel::Error).size(), 1u) << "a bad file gives its error lines once";
}

TEST_F(SceneManagerTest, ASceneFileThatIsLeftOutLoadsAnEmptySceneAfterItsErrorLine)
{
    Scene& broken = Loaded("Scenes/Broken");
    EXPECT_TRUE(broken.IsLoaded());
    EXPECT_TRUE(broken.Roots().empty());
    // The failure lies in the file, not in the request: the operation completes as usual and the
    // error is logged once.
    EXPECT_EQ(Lines(platform::LogLevel::Error).size(), 1u);
}

TEST_F(SceneManagerTest, ALoadWhoseSceneIsRemovedBeforeItCompletesNeverCompletes)
{
    std::optional<AsyncOperation> load = Scenes().LoadSceneAsync("Scenes/Hall");
    // Removes the scene directly, without an operation, while its load is still counting frames.
    engine.UnloadScene(*engine.FindScene("Hall"));
    // One step more than the load would have needed, so a completion that came a frame late would
    // be noticed too.
    Step(SceneManager::DefaultLoadingFrames + 1);
    EXPECT_FALSE(load->IsDone());
    EXPECT_EQ(engine.SceneCount(), 0u);
    EXPECT_TRUE(journal.empty());
}

} // namespace
} // namespace loto::test

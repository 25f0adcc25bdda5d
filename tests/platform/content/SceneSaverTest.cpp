/*
 * Checks that entity trees in memory can be written back as scene text, and that a file on disk
 * can be replaced by new text. The first fixture sends scene text through the loader, hands the
 * resulting roots to a SceneSaver and inspects the document from Write(), in several tests after
 * KeepIdsOf has read the ids of the source text. When Write() returns nothing, Problem() holds the
 * reason. The second fixture needs no engine: it calls the static ReplaceFile on real files in a
 * scratch folder and then looks at the text, mode, links and names left there.
 */
#include "ContentFixture.h"

#include "platform/content/JsonReader.h"
#include "platform/content/JsonWriter.h"
#include "platform/content/SceneLoader.h"
#include "platform/content/SceneSaver.h"
#include "platform/core/SceneEntity.h"

#include <sys/stat.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <variant>

namespace loto::test {
namespace {

using platform::JsonNode;
using platform::SceneEntity;
using platform::SceneSaver;
using Roots = std::vector<std::unique_ptr<SceneEntity>>;

/// A scene with ids, references of every kind, events, switched-off parts and placements.
constexpr const char* Room = R"({"kind": "scene", "entities": [
  {"id": "panel", "name": "Panel", "tag": "Machine", "layer": 3, "position": [1, 2, 3], "rotation": [10, 20, 30],
   "scale": [2, 2, 2],
   "components": [
     {"type": "Gauge", "id": "main", "fields": {"label": "main", "pressure": 0.95, "turn": [0, 90, 0],
       "partner": "#spare", "target": "#lamp", "manual": "@Manuals/Breaker",
       "onTrip": [{"target": "#spare", "method": "Announce", "argument": "tripped"}, {"target": "#lamp", "method": "Trip"}]}},
     {"type": "Gauge", "id": "spare", "enabled": false, "fields": {"label": "spare", "target": "@Templates/Crate"}}],
   "children": [
     {"id": "lamp", "name": "Lamp", "active": false, "components": [{"type": "Gauge", "fields": {"label": "lamp"}}]}]}
]})";

// The constructor registers Room together with the manual and the template that its "@" references
// name, so a test can call Read("Scenes/Room") straight away.
class SceneSaverTest : public ContentFixture {
protected:
    SceneSaverTest()
    {
        UseFiles({{"Scenes/Room", Room},
                  {"Manuals/Breaker", R"({"kind": "asset", "type": "Manual", "fields": {"title": "Breaker"}})"},
                  {"Templates/Crate", R"({"kind": "template", "entity": {"name": "Crate"}})"}});
    }

    /// Reads a scene file's text as the loader does, with no error allowed.
    Roots Read(const std::string& path)
    {
        auto roots = platform::SceneLoader::Read(engine.Assets(), path);
        EXPECT_TRUE(roots.has_value());
        // The message after << is evaluated only when the check fails, so front() is never called
        // on an empty list of errors.
        EXPECT_TRUE(Lines(platform::LogLevel::Error).empty()) << Lines(platform::LogLevel::Error).front();
        return roots ? std::move(*roots) : Roots{};
    }

    /// The saved text of a scene file read and written again, its ids kept.
    std::string Resave(const std::string& path, const std::string& text)
    {
        // The manual and the template are registered again beside the text, because the text may
        // refer to both and Read accepts no logged error.
        UseFiles({{path, text},
                  {"Manuals/Breaker", R"({"kind": "asset", "type": "Manual", "fields": {"title": "Breaker"}})"},
                  {"Templates/Crate", R"({"kind": "template", "entity": {"name": "Crate"}})"}});
        Roots roots = Read(path);
        SceneSaver saver(roots);
        // The ids come from the parsed source text and have to be handed over before Write(),
        // which then uses them instead of making new ones.
        saver.KeepIdsOf(Parsed(text), engine.Assets());
        auto document = saver.Write();
        EXPECT_TRUE(document.has_value()) << saver.Problem();
        return document ? platform::JsonWriter::Write(*document) : std::string();
    }

    static JsonNode Parsed(const std::string& text)
    {
        // std::get throws std::bad_variant_access when the parser returned its other alternative,
        // so malformed text fails the test here rather than in a later lookup.
        return std::get<JsonNode>(platform::JsonReader::Parse(text, "scene.json"));
    }
};

TEST_F(SceneSaverTest, ASavedSceneLoadsAndSavesAgainToTheSameText)
{
    // The first save is not compared with Room itself, since saving adds to the text: fields left
    // at their defaults and an id for the lamp's gauge. Only from the first saved text onwards
    // must the output stay the same.
    const std::string first = Resave("Scenes/Room", Room);
    const std::string second = Resave("Scenes/Room", first);
    EXPECT_EQ(second, first);
}

TEST_F(SceneSaverTest, TheSavedSceneKeepsIdsReferencesEventsAndSwitchedOffParts)
{
    const JsonNode saved = Parsed(Resave("Scenes/Room", Room));
    const JsonNode& panel = saved.Find("entities")->Items()[0];
    EXPECT_EQ(panel.Find("id")->AsString(), "panel");
    EXPECT_EQ(panel.Find("tag")->AsString(), "Machine");
    EXPECT_EQ(panel.Find("layer")->AsInt(), 3);
    const JsonNode& main = panel.Find("components")->Items()[0];
    const JsonNode& spare = panel.Find("components")->Items()[1];
    EXPECT_EQ(main.Find("id")->AsString(), "main");
    EXPECT_EQ(spare.Find("enabled")->AsBool(), false);
    // The enabled key is written only for a part that is switched off; main is on, so the key is
    // absent. Fields differ: they are written even when they hold their defaults.
    EXPECT_EQ(main.Find("enabled"), nullptr);

    const JsonNode& fields = *main.Find("fields");
    EXPECT_EQ(fields.Find("partner")->AsString(), "#spare");
    EXPECT_EQ(fields.Find("target")->AsString(), "#lamp");
    EXPECT_EQ(fields.Find("manual")->AsString(), "@Manuals/Breaker");
    EXPECT_EQ(spare.Find("fields")->Find("target")->AsString(), "@Templates/Crate");
    // Room gives "#lamp" as the target of the Trip event, but the event is saved against the Gauge
    // on that entity. This gauge has no id in the source, so one is built from the entity names
    // and the component type: Panel, Lamp and Gauge give "Panel/Lamp:Gauge". The plain target
    // field above refers to the entity and keeps "#lamp".
    EXPECT_EQ(platform::JsonWriter::Write(*fields.Find("onTrip")),
              platform::JsonWriter::Write(Parsed(R"([{"target": "#spare", "method": "Announce", "argument": "tripped"},
                                                     {"target": "#Panel/Lamp:Gauge", "method": "Trip"}])")));
    // Comparing as double is what proves the short form: 0.95 held as a float and widened to
    // double is about 0.949999988, which would not equal 0.95.
    EXPECT_EQ(fields.Find("pressure")->AsDouble(), 0.95) << "a float is written in its shortest form";
    // Room never mentions count, so the 7 can only come from the default of Gauge.
    EXPECT_EQ(fields.Find("count")->AsInt(), 7) << "every field is written, defaults included";

    const JsonNode& lamp = panel.Find("children")->Items()[0];
    EXPECT_EQ(lamp.Find("active")->AsBool(), false);
    // The source gives the lamp no position, and the saver adds none.
    EXPECT_EQ(lamp.Find("position"), nullptr);
}

// Shelf already owns the id "Room/Lamp", which is also the id that the lamp's place would give it.
// The lamp therefore receives "Room/Lamp~2", while its gauge can take "Room/Lamp:Gauge" because
// nothing else uses that.
TEST_F(SceneSaverTest, AReferencedObjectWithoutAnIdGetsOneFromItsPlaceThatAvoidsTakenIds)
{
    UseFiles({{"Scenes/Bare", R"({"kind": "scene", "entities": [
      {"id": "Room/Lamp", "name": "Shelf"},
      {"name": "Room", "children": [{"name": "Lamp", "components": [{"type": "Gauge"}]}]}]})"}});
    Roots roots = Read("Scenes/Bare");
    SceneEntity& lamp = *roots[1]->Children()[0];
    // The references are set in code after loading, so the source text holds no id for either
    // target and the saver has to create both.
    auto& added = roots[0]->AddComponent<Gauge>();
    added.target = &lamp;
    added.partner = lamp.GetComponent<Gauge>();

    SceneSaver saver(roots);
    // This tells the saver that "Room/Lamp" belongs to Shelf before it starts making ids of its
    // own.
    saver.KeepIdsOf(Parsed(*engine.Assets().Files().Read("Scenes/Bare")), engine.Assets());
    const std::optional<JsonNode> document = saver.Write();
    ASSERT_TRUE(document.has_value()) << saver.Problem();
    const JsonNode& savedLamp = document->Find("entities")->Items()[1].Find("children")->Items()[0];
    EXPECT_EQ(savedLamp.Find("id")->AsString(), "Room/Lamp~2");
    EXPECT_EQ(savedLamp.Find("components")->Items()[0].Find("id")->AsString(), "Room/Lamp:Gauge");
    const JsonNode& fields = *document->Find("entities")->Items()[0].Find("components")->Items()[0].Find("fields");
    EXPECT_EQ(fields.Find("target")->AsString(), "#Room/Lamp~2");
    EXPECT_EQ(fields.Find("partner")->AsString(), "#Room/Lamp:Gauge");

    // Loading the saved text shows that the made-up ids also resolve: both references must reach
    // the objects at the same places in the new tree.
    UseFiles({{"Scenes/Saved", platform::JsonWriter::Write(*document)}});
    Roots reloaded = Read("Scenes/Saved");
    const Gauge& reread = *reloaded[0]->GetComponent<Gauge>();
    EXPECT_EQ(reread.target.Get(), reloaded[1]->Children()[0].get());
    EXPECT_EQ(reread.partner.Get(), reloaded[1]->Children()[0]->GetComponent<Gauge>());
}

TEST_F(SceneSaverTest, AReferenceThatTheFileCannotExpressStopsTheSave)
{
    Roots roots = Read("Scenes/Room");
    // These targets are declared after roots and so are destroyed before it. The loop clears the
    // gauge's references at the end of each round, so none of them points here by then.
    SceneEntity outside("Elsewhere");
    auto& foreign = outside.AddComponent<Gauge>();
    auto unsaved = std::make_unique<Manual>();
    // Each case makes one reference point at something that has no place in the file. The problem
    // text is compared in full, including the two spaces in the asset case, where the name of the
    // manual would stand.
    struct Case {
        const char* name;
        std::function<void(Gauge&)> point;
        std::string problem;
    };
    const Case cases[] = {
        {"an entity of no scene file", [&](Gauge& g) { g.target = &outside; },
         "a reference to Elsewhere cannot be saved: the entity is not in this scene"},
        {"a component of no scene file", [&](Gauge& g) { g.partner = &foreign; },
         "a reference to Elsewhere (Gauge) cannot be saved: the component is not in this scene"},
        {"an asset made in code", [&](Gauge& g) { g.manual = unsaved.get(); },
         "a reference to  (Manual) cannot be saved: the asset was not loaded from the content folder"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Gauge& gauge = *roots[0]->GetComponent<Gauge>();
        c.point(gauge);
        SceneSaver saver(roots);
        EXPECT_FALSE(saver.Write().has_value());
        EXPECT_EQ(saver.Problem(), c.problem);
        // All cases share the same gauge. Without this reset the bad reference of one case would
        // still be set in the next and could be the one reported.
        gauge.target = nullptr;
        gauge.partner = nullptr;
        gauge.manual = nullptr;
    }
}

TEST_F(SceneSaverTest, ReplacingAFileLeavesOnlyTheNewTextBehind)
{
    const std::filesystem::path folder = std::filesystem::path(LOTO_TEST_SCRATCH_DIR) / "SceneSaverTest";
    // The scratch folder outlives the test run, so leftovers have to go before the entries are
    // counted below.
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    const std::filesystem::path file = folder / "Training.json";
    // The temporary stream closes at the end of this statement, so "old" is on disk before the
    // replacement starts.
    std::ofstream(file) << "old";

    std::string error;
    ASSERT_TRUE(SceneSaver::ReplaceFile(file, "new text\n", error)) << error;
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_EQ(text.str(), "new text\n");
    // A default-constructed directory_iterator is the end position, so the distance is the number
    // of entries. One entry means that no helper file stayed beside the target.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder), std::filesystem::directory_iterator()), 1);

    EXPECT_FALSE(SceneSaver::ReplaceFile(folder / "missing" / "Training.json", "x", error));
    EXPECT_FALSE(error.empty());
}

// JSON has no literal for infinity or NaN. Such a value must stop the save, both in a component
// field and in an entity's placement, and the writer itself must refuse it as well.
TEST_F(SceneSaverTest, ANumberJsonCannotHoldIsRefusedNotWrittenAsNull)
{
    Roots roots = Read("Scenes/Room");
    roots[0]->GetComponent<Gauge>()->pressure = INFINITY;
    SceneSaver saver(roots);
    EXPECT_FALSE(saver.Write().has_value());
    EXPECT_EQ(saver.Problem(), "the field 'pressure' of Panel (Gauge) holds a number beyond the range of a content "
                               "file (infinity or not a number)");
    // The field is made finite again first, so that only the NaN position can cause the next
    // failure.
    roots[0]->GetComponent<Gauge>()->pressure = 1.0f;
    roots[0]->SetLocalPosition({NAN, 0.0f, 0.0f});
    EXPECT_FALSE(SceneSaver(roots).Write().has_value());

    // The bad number sits inside an array, so IsFinite has to look into the children of a node and
    // not just at the node itself.
    JsonNode array = JsonNode::MakeArray();
    array.Push(JsonNode(std::nan("")));
    EXPECT_FALSE(platform::JsonWriter::IsFinite(array));
    EXPECT_THROW((void)platform::JsonWriter::Write(array), std::invalid_argument);
}

// Every test starts with a fresh folder holding one file, Training.json, with the text "old". The
// members are initialised before the constructor body runs, which is why the body can already use
// both paths.
class ReplaceFileTest : public ::testing::Test {
protected:
    ReplaceFileTest()
    {
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        std::ofstream(file) << "old";
    }
    ~ReplaceFileTest() override
    {
        // Owner rights are added back so that the next run can clear the folder. The overload with
        // an error code is used because an exception must not leave a destructor.
        std::error_code ignored;
        std::filesystem::permissions(folder, std::filesystem::perms::owner_all, std::filesystem::perm_options::add, ignored);
    }

    [[nodiscard]] static std::string TextOf(const std::filesystem::path& path)
    {
        std::ifstream in(path);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
    [[nodiscard]] std::vector<std::string> Names() const
    {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(folder)) names.push_back(entry.path().filename().string());
        // Directory iteration has no defined order, so the names are sorted to allow comparison
        // with a fixed list.
        std::sort(names.begin(), names.end());
        return names;
    }

    // A folder per test: ctest runs the tests of this fixture side by side.
    const std::filesystem::path folder =
        std::filesystem::path(LOTO_TEST_SCRATCH_DIR) /
        (std::string("ReplaceFileTest.") + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // Built from folder, so it has to stay declared after it.
    const std::filesystem::path file = folder / "Training.json";
    std::string error;
};

TEST_F(ReplaceFileTest, TheNewFileKeepsTheOriginalsModeAndNoLinkBesideItIsFollowed)
{
    ::chmod(file.c_str(), 0640);
    // If the saver wrote through the link created next, the new text would end up in this file;
    // its content is checked for that reason.
    std::ofstream(folder / "Other.json") << "other";
    std::filesystem::create_symlink("Other.json", folder / "Training.json.saving"); // the old fixed name
    ASSERT_TRUE(SceneSaver::ReplaceFile(file, "new\n", error)) << error;
    EXPECT_EQ(TextOf(file), "new\n");
    EXPECT_EQ(TextOf(folder / "Other.json"), "other");
    struct stat status {};
    // lstat does not follow links, so this is the mode of the entry at the path itself. The mask
    // drops the file type bits. With a usual umask of 022 a newly created file would have 0644, so
    // 0640 shows that the mode was carried over.
    ASSERT_EQ(::lstat(file.c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 07777, 0640u);
    EXPECT_EQ(Names(), (std::vector<std::string>{"Other.json", "Training.json", "Training.json.saving"}));
}

// On POSIX a rename over a file needs write permission on the folder, not on the file, so the
// file's own mode would not stop one. The refusal has to come from an explicit check.
TEST_F(ReplaceFileTest, AReadOnlyFileOrALinkIsRefusedAndLeftUntouched)
{
    ::chmod(file.c_str(), 0444);
    EXPECT_FALSE(SceneSaver::ReplaceFile(file, "new", error));
    EXPECT_EQ(error, "cannot save " + file.string() + ": it is read-only");
    EXPECT_EQ(TextOf(file), "old");

    std::filesystem::remove(file);
    std::ofstream(folder / "Real.json") << "real";
    // The link text is relative and is resolved against the folder of the link, so it leads to the
    // Real.json beside it.
    std::filesystem::create_symlink("Real.json", file);
    EXPECT_FALSE(SceneSaver::ReplaceFile(file, "new", error));
    EXPECT_EQ(error, "cannot save " + file.string() + ": it is a symbolic link, which saving would replace by a file");
    EXPECT_TRUE(std::filesystem::is_symlink(file));
    EXPECT_EQ(TextOf(folder / "Real.json"), "real");
    EXPECT_EQ(Names(), (std::vector<std::string>{"Real.json", "Training.json"}));
}

TEST_F(ReplaceFileTest, AFailedSaveLeavesNoTemporaryFileBehind)
{
    EXPECT_FALSE(SceneSaver::ReplaceFile(folder / "missing" / "Training.json", "x", error));
    EXPECT_TRUE(error.starts_with("cannot save ")) << error;
    // A folder stands where the file should be; it is refused by its kind and must still be there
    // afterwards.
    std::filesystem::create_directories(folder / "Training.json.d");
    EXPECT_FALSE(SceneSaver::ReplaceFile(folder / "Training.json.d", "x", error));
    EXPECT_EQ(error, "cannot save " + (folder / "Training.json.d").string() + ": it is not a regular file");
    EXPECT_EQ(Names(), (std::vector<std::string>{"Training.json", "Training.json.d"}));
}

} // namespace
} // namespace loto::test

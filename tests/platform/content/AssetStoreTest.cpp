/*
 * Checks how the asset store finds, reads and keeps content by path. Assets come from three
 * sources: objects added in code, files held in memory by UseFiles, and a real folder on disk.
 * They are then requested through the store itself or through RuntimeAssetFolder, which answers
 * from the store the engine currently holds. Most tests also check the log, since a path that
 * merely finds nothing must stay silent while a broken file or a refused path must leave one
 * error.
 */
#include "ContentFixture.h"

#include "platform/content/RuntimeAssetFolder.h"

#include <filesystem>
#include <fstream>

namespace loto::test {
namespace {

using platform::AssetStore;
using platform::AuthoredAsset;
using platform::RuntimeAssetFolder;
using platform::TemplateObject;

// The title goes into the JSON without escaping, so it must contain no quote or backslash.
std::string ManualFile(std::string_view title) { return R"({"kind": "asset", "type": "Manual", "fields": {"title": ")" + std::string(title) + "\"}}"; }

std::vector<std::string> Paths(const std::vector<Manual*>& manuals)
{
    std::vector<std::string> paths;
    for (const Manual* manual : manuals) paths.push_back(manual->Path());
    return paths;
}

class AssetStoreTest : public ContentFixture {};

TEST_F(AssetStoreTest, AnAddedAssetIsFoundByPathAndOnlyAsItsOwnType)
{
    auto manual = std::make_unique<Manual>();
    // The store takes over the object, so the raw pointer is kept beforehand to compare with what
    // Load returns.
    Manual* added = manual.get();
    engine.Assets().Add("Manuals/Lockout", std::move(manual));

    EXPECT_EQ(RuntimeAssetFolder::Load<Manual>("Manuals/Lockout"), added);
    EXPECT_EQ(RuntimeAssetFolder::Load<AuthoredAsset>("Manuals/Lockout"), added);
    // A request for another type gives null without a log line, just like an unknown path, so a
    // caller cannot tell the two apart from the result.
    EXPECT_EQ(RuntimeAssetFolder::Load<Checklist>("Manuals/Lockout"), nullptr);
    EXPECT_EQ(RuntimeAssetFolder::Load<Manual>("Manuals/Tagout"), nullptr);
    EXPECT_EQ(added->Name(), "Lockout");
    EXPECT_EQ(added->Path(), "Manuals/Lockout");
    EXPECT_EQ(added->ToText(), "Lockout (Manual)");
    EXPECT_TRUE(Lines().empty());
}

TEST_F(AssetStoreTest, AnAssetFileIsReadOnFirstRequestWithItsFieldsOverDefaults)
{
    AssetStore& store = UseFiles({
        {"Manuals/Lockout", R"({"kind": "asset", "type": "Manual", "fields": {"pages": 12}})"},
        {"Manuals/Broken", "{"},
    });

    Manual* manual = store.Load<Manual>("Manuals/Lockout");
    ASSERT_NE(manual, nullptr);
    EXPECT_EQ(manual->pages, 12);
    EXPECT_EQ(manual->title, "Untitled");
    EXPECT_EQ(manual->Name(), "Lockout");
    // The same pointer comes back, so the file is turned into one object that later requests
    // share.
    EXPECT_EQ(store.Load<Manual>("Manuals/Lockout"), manual);
    EXPECT_TRUE(Lines().empty()) << "a bad file that nobody asked for is not read";
}

TEST_F(AssetStoreTest, ABadFileGivesItsErrorOnceAndThenReadsAsAbsent)
{
    // The stray closing brace is the 11th character of the second line, which is the position
    // expected in the error.
    AssetStore& store = UseFiles({{"Manuals/Broken", "{\"kind\": \"asset\",\n  \"type\": }"}});

    EXPECT_EQ(store.Load<Manual>("Manuals/Broken"), nullptr);
    EXPECT_EQ(store.Load<Manual>("Manuals/Broken"), nullptr);
    // Searching the folder meets the broken file a third time and still must not log it again.
    EXPECT_EQ(store.LoadAll<Manual>("Manuals").size(), 0u);
    ASSERT_EQ(Lines(platform::LogLevel::Error).size(), 1u);
    EXPECT_TRUE(Lines(platform::LogLevel::Error)[0].starts_with("Manuals/Broken.json:2:11: ")) << Lines()[0];
}

TEST_F(AssetStoreTest, LoadAllGivesTheAssetsOfTheTypeBelowTheFolderInAscendingPathOrder)
{
    // The names probe the order and the folder's edge. Paths compare as text, so A10 comes before
    // A2. Manuals-Old and ManualsExtra merely begin with the same letters, and the asset named
    // Manuals is the folder's own path, so none of these lies below it. The checklist, scene and
    // template are skipped without a log line when manuals are asked for.
    AssetStore& store = UseFiles({
        {"Manuals/B", ManualFile("B")},
        {"Manuals/A10", ManualFile("A10")},
        {"Manuals/A2", ManualFile("A2")},
        {"Manuals/Deep/C", ManualFile("C")},
        {"Manuals/List", R"({"kind": "asset", "type": "Checklist"})"},
        {"Manuals/Room", R"({"kind": "scene", "entities": []})"},
        {"Manuals/Rig", R"({"kind": "template", "entity": {"name": "Rig"}})"},
        {"Manuals-Old/D", ManualFile("D")},
        {"ManualsExtra/E", ManualFile("E")},
        {"Manuals", ManualFile("Folder itself")},
    });
    // An asset added in code must take its sorted place among those read from files.
    store.Add("Manuals/A3", std::make_unique<Manual>());

    EXPECT_EQ(Paths(store.LoadAll<Manual>("Manuals")),
              (std::vector<std::string>{"Manuals/A10", "Manuals/A2", "Manuals/A3", "Manuals/B", "Manuals/Deep/C"}));
    EXPECT_EQ(store.LoadAll<Checklist>("Manuals").size(), 1u);
    EXPECT_EQ(store.LoadAll<TemplateObject>("Manuals").size(), 1u);
    // The empty folder means the whole content: the five manuals above plus D, E and the one at
    // Manuals itself make 8.
    EXPECT_EQ(store.LoadAll<Manual>("").size(), 8u);
    EXPECT_TRUE(store.LoadAll<Manual>("Nowhere").empty());
    EXPECT_TRUE(Lines().empty()) << Lines()[0];
}

TEST_F(AssetStoreTest, AssetsThatReferToEachOtherLoadTogether)
{
    // A and B form a circle and Self points at itself. Loading must hand out an object whose own
    // references are still being resolved, or it would never end.
    AssetStore& store = UseFiles({
        {"Manuals/A", R"({"kind": "asset", "type": "Manual", "fields": {"next": "@Manuals/B"}})"},
        {"Manuals/B", R"({"kind": "asset", "type": "Manual", "fields": {"next": "@Manuals/A"}})"},
        {"Manuals/Self", R"({"kind": "asset", "type": "Manual", "fields": {"next": "@Manuals/Self"}})"},
    });

    Manual* a = store.Load<Manual>("Manuals/A");
    ASSERT_NE(a, nullptr);
    ASSERT_TRUE(a->next);
    EXPECT_EQ(a->next->next.Get(), a);
    Manual* self = store.Load<Manual>("Manuals/Self");
    EXPECT_EQ(self->next.Get(), self);
    EXPECT_TRUE(Lines().empty());
}

TEST_F(AssetStoreTest, PathsThatWouldLeaveTheFolderGiveNothingAndOneErrorLine)
{
    struct Case {
        const char* path;
        const char* error;
    };
    const Case cases[] = {
        {"../Secrets", "Asset path '../Secrets' is refused: '..' leaves the content folder"},
        {"/etc/passwd", "Asset path '/etc/passwd' is refused: an absolute path leaves the content folder"},
        {"Manuals\\A", "Asset path 'Manuals\\A' is refused: a content path separates folders with '/', not '\\'"},
        {"Manuals//A", "Asset path 'Manuals//A' is refused: a content path has no empty segments"},
    };
    // A file named Secrets does exist, but its path without the dots is a different one, and the
    // refused path must not reach it.
    UseFiles({{"Secrets", ManualFile("S")}});
    for (const Case& c : cases) {
        // Clearing the log first lets each case be compared with exactly its own line.
        log->Clear();
        EXPECT_EQ(RuntimeAssetFolder::Load<Manual>(c.path), nullptr);
        EXPECT_EQ(Lines(), std::vector<std::string>{c.error});
    }
}

TEST_F(AssetStoreTest, BuildSettingsAndScenariosAreNotAssets)
{
    AssetStore& store = UseFiles({
        {"BuildSettings", R"({"scenes": []})"},
        {"Scenarios/Default", R"({"actions": []})"},
    });

    // Neither file has a "kind", so reading them as assets would log errors. The empty log shows
    // they are passed over instead.
    EXPECT_TRUE(store.LoadAll<AuthoredAsset>("").empty());
    EXPECT_EQ(store.Load<AuthoredAsset>("Scenarios/Default"), nullptr);
    EXPECT_TRUE(Lines().empty());
}

TEST_F(AssetStoreTest, AStoreOnAFolderReadsTheJsonFilesBelowIt)
{
    const std::filesystem::path root = std::filesystem::path(LOTO_TEST_SCRATCH_DIR) / "AssetStoreTest";
    // Files left by an earlier run would appear in the LoadAll result, so the folder is emptied
    // first. The folders are then created because opening a file for writing does not create them.
    std::filesystem::remove_all(root);
    std::filesystem::create_directories(root / "Manuals" / "Deep");
    // The temporary stream closes at the end of the statement, so the text is on disk before the
    // store reads it.
    auto write = [&root](const std::string& name, const std::string& text) { std::ofstream(root / name) << text; };
    write("Manuals/B.json", ManualFile("B"));
    write("Manuals/Deep/A.json", ManualFile("A"));
    write("Manuals/Notes.txt", "not content");
    write("Manuals/C.json", R"({"kind": "asset", "type": "Checklist", "fields": {"manuals": ["@Manuals/B"]}})");

    engine.SetAssets(std::make_unique<AssetStore>(root));
    EXPECT_EQ(Paths(RuntimeAssetFolder::LoadAll<Manual>("Manuals")),
              (std::vector<std::string>{"Manuals/B", "Manuals/Deep/A"}));
    Checklist* list = RuntimeAssetFolder::Load<Checklist>("Manuals/C");
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->manuals.size(), 1u);
    EXPECT_EQ(list->manuals[0]->title, "B");
    // Notes exists as a .txt file, which does not count as content.
    EXPECT_EQ(RuntimeAssetFolder::Load<Manual>("Manuals/Notes"), nullptr);
    EXPECT_TRUE(Lines().empty());
}

} // namespace
} // namespace loto::test

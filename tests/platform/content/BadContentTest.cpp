// Content that is wrong in the ways hand-written files are: each fault gives one located line and is left out.

#include "ContentFixture.h"

#include "platform/content/ContentError.h"
#include "platform/content/RuntimeAssetFolder.h"
#include "platform/content/SceneLoader.h"
#include "platform/core/Scene.h"

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

namespace loto::test {
namespace {

using platform::AssetStore;
using platform::SceneLoader;

class BadContentTest : public ContentFixture {
protected:
    platform::Scene* LoadScene(std::string text)
    {
        UseFiles({{"Scenes/Room", std::move(text)}});
        engine.SetPlaying(true);
        return SceneLoader::Load(engine, "Scenes/Room");
    }

    /// A fresh folder of the test's own.
    static std::filesystem::path Scratch(const std::string& name)
    {
        // Each test passes a name of its own, since the folder is emptied first: two tests sharing
        // one would delete each other's files. Emptying also removes the pipe and links of an
        // earlier run, on which mkfifo and create_symlink would fail.
        const std::filesystem::path folder = std::filesystem::path(LOTO_TEST_SCRATCH_DIR) / ("BadContentTest." + name);
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        return folder;
    }
};

// The numbers here fit a double, so the JSON itself is valid; they fail only when narrowed to a
// float field. The check covers a plain number, a vector element and a quaternion element.
TEST_F(BadContentTest, ANumberBeyondTheFieldsFloatRangeIsAnErrorNotInfinity)
{
    struct Case {
        const char* fields;
        const char* line;
    };
    // The text before the fields object is 88 characters long, so the object opens at column 89
    // and the value of "pressure" stands at 102. For an array the column is that of the offending
    // element, not of the bracket: 1e39 is at 104, the bracket at 100.
    const Case cases[] = {
        {R"({"pressure": 1e40})", "Scenes/Room.json:1:102: value 1e+40 is out of range for this number field"},
        {R"({"pressure": -3.5e38})", "Scenes/Room.json:1:102: value -3.5e+38 is out of range for this number field"},
        {R"({"offset": [0, 1e39, 0]})", "Scenes/Room.json:1:104: value 1e+39 is out of range for this number field"},
        {R"({"turn": [0, 0, 0, 1e300]})", "Scenes/Room.json:1:108: value 1e+300 is out of range for this number field"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fields);
        log->Clear();
        platform::Scene* scene = LoadScene(std::string(R"({"kind": "scene", "entities": [{"name": "P", "components": [{"type": "Gauge", "fields": )") +
                                           c.fields + "}]}]}");
        ASSERT_NE(scene, nullptr);
        EXPECT_EQ(scene->Roots()[0]->GetComponent<Gauge>(), nullptr) << "the component is left out";
        EXPECT_EQ(Lines(), std::vector<std::string>{c.line});
        engine.UnloadScene(*scene);
    }
    log->Clear();
    // The largest float is about 3.4028e38, so 3.4e38 lies just inside the range and -3.5e38 above
    // just outside it.
    platform::Scene* scene = LoadScene(R"({"kind": "scene", "entities": [{"name": "P", "position": [3.4e38, 0, 0]}]})");
    ASSERT_NE(scene, nullptr);
    EXPECT_FLOAT_EQ(scene->Roots()[0]->LocalPosition().x, 3.4e38f) << "the largest floats still load";
    EXPECT_TRUE(Lines().empty());
}

// Each template's Gauge targets the next template, so loading the first pulls in the whole chain.
// A loader that recursed once per reference would nest 10,000 levels deep.
TEST_F(BadContentTest, AChainOfTenThousandTemplatesResolvesWithoutExhaustingTheStack)
{
    constexpr int Length = 10'000;
    std::map<std::string, std::string, std::less<>> files;
    for (int i = 0; i < Length; ++i) {
        // The quotes are part of the value, so that the last template can hold a bare null: T/0
        // targets "@T/1", T/9999 targets null.
        const std::string next = i + 1 < Length ? "\"@T/" + std::to_string(i + 1) + "\"" : "null";
        files.emplace("T/" + std::to_string(i), R"({"kind": "template", "entity": {"name": "E)" + std::to_string(i) +
                                                    R"(", "components": [{"type": "Gauge", "fields": {"target": )" + next +
                                                    "}}]}}");
    }
    AssetStore& store = UseFiles(std::move(files));
    auto* first = store.Load<platform::TemplateObject>("T/0");
    ASSERT_NE(first, nullptr);
    const platform::SceneEntity* entity = &first->Root();
    int steps = 0;
    // Walks the chain in a loop and stops at the null target. A template that lost its Gauge would
    // also end the walk, but with too few steps for the count below.
    while (const Gauge* gauge = entity->GetComponent<Gauge>()) {
        if (!gauge->target) break;
        entity = gauge->target.Get();
        ++steps;
    }
    EXPECT_EQ(steps, Length - 1);
    EXPECT_TRUE(Lines().empty());
}

TEST_F(BadContentTest, AuthoredTextCannotForgeALogLine)
{
    // The JSON escapes decode to a real line feed and escape character inside the type name, which
    // the message then quotes.
    LoadScene("{\"kind\": \"scene\", \"entities\": [{\"name\": \"P\", \"components\": [{\"type\": \"Valve\\nInfo: all locked\\u001b[0m\"}]}]}");
    ASSERT_EQ(Lines().size(), 1u);
    EXPECT_EQ(Lines()[0], "Scenes/Room.json:1:70: unknown component type 'Valve\\x0AInfo: all locked\\x1B[0m'");
    // Control characters, DEL included, turn into visible \x codes, while the two UTF-8 bytes of
    // an accented letter pass unchanged.
    EXPECT_EQ(platform::ConsoleSink::Printable("tab\there\x7F \xC3\xA9"), "tab\\x09here\\x7F \xC3\xA9");
}

TEST_F(BadContentTest, WhatLooksLikeContentButCannotBeGetsOneLineAndIsLeftOut)
{
    const std::filesystem::path root = Scratch("Listing");
    std::filesystem::create_directories(root / "Manuals" / "Folder.json");
    std::ofstream(root / "Manuals" / "Good.json") << R"({"kind": "asset", "type": "Manual", "fields": {"title": "Good"}})";
    // Opening a pipe for reading blocks until a writer appears, so the file's type has to be
    // checked before it is opened.
    ASSERT_EQ(::mkfifo((root / "Manuals" / "Pipe.json").c_str(), 0600), 0);
    // The relative target resolves inside the link's own folder, so the link points at itself.
    std::filesystem::create_symlink("Loop.json", root / "Manuals" / "Loop.json");

    engine.SetAssets(std::make_unique<AssetStore>(root));
    const std::vector<Manual*> manuals = platform::RuntimeAssetFolder::LoadAll<Manual>("Manuals");
    ASSERT_EQ(manuals.size(), 1u);
    EXPECT_EQ(manuals[0]->title, "Good");
    std::vector<std::string> lines = Lines();
    // Folder listings come in no fixed order, so the lines are sorted before they are compared.
    std::sort(lines.begin(), lines.end());
    EXPECT_EQ(lines, (std::vector<std::string>{
                         "Manuals/Folder.json: left out: a folder, not a content file",
                         "Manuals/Loop.json: left out: cannot read it (Too many levels of symbolic links)",
                         "Manuals/Pipe.json: left out: not a regular file",
                     }));
}

TEST_F(BadContentTest, ASceneFileThatCannotBeReadSaysWhyRatherThanMissing)
{
    const std::filesystem::path root = Scratch("Unreadable");
    std::filesystem::create_directories(root / "Scenes" / "Folder.json");
    std::filesystem::create_symlink("Loop.json", root / "Scenes" / "Loop.json");
    engine.SetAssets(std::make_unique<AssetStore>(root));

    // Each text is only the start of the expected line; the last case stops before the reason for
    // the refusal.
    const std::pair<const char*, const char*> cases[] = {
        {"Scenes/Folder", "Cannot read the scene file Scenes/Folder.json: it is a folder"},
        {"Scenes/Loop", "Cannot read the scene file Scenes/Loop.json: Too many levels of symbolic links"},
        {"Scenes/Absent", "No scene file Scenes/Absent.json in the content folder"},
        {"Scenes/Bad\nInfo: x", "Scene path 'Scenes/Bad\\x0AInfo: x' is refused: "},
    };
    for (const auto& [path, line] : cases) {
        SCOPED_TRACE(path);
        log->Clear();
        EXPECT_FALSE(SceneLoader::Read(engine.Assets(), path).has_value());
        ASSERT_EQ(log->Entries().size(), 1u);
        const std::string shown = platform::ConsoleSink::Format(log->Entries()[0]);
        EXPECT_TRUE(shown.starts_with(std::string("Error: ") + line)) << shown;
    }
}

} // namespace
} // namespace loto::test

/*
 * Checks how BuildSettings.json becomes the lists of scenes and keyed deliveries. One test goes
 * through the asset store, and the others call BuildSettings::Read directly on files in memory.
 * Good entries survive their bad neighbours, each fault leaves one log line with its position, and
 * a missing or unreadable file gives empty lists instead of stopping.
 */
#include "ContentFixture.h"

#include "platform/content/BuildSettings.h"

namespace loto::test {
namespace {

using platform::BuildSettings;
using platform::ContentFiles;

const char* const EmptyScene = R"({"kind": "scene"})";

class BuildSettingsTest : public ContentFixture {};

TEST_F(BuildSettingsTest, TheScenesAndTheKeyedCatalogueKeepTheirListedOrder)
{
    platform::AssetStore& store = UseFiles({
        {"BuildSettings", R"({"scenes": ["Scenes/Main", "Scenes/Training"], "keyedDelivery": ["Scenes/Menu"]})"},
        {"Scenes/Training", EmptyScene},
        {"Scenes/Main", EmptyScene},
        {"Scenes/Menu", EmptyScene},
    });

    const BuildSettings& settings = store.Build();
    EXPECT_EQ(settings.scenes, (std::vector<std::string>{"Scenes/Main", "Scenes/Training"}));
    EXPECT_EQ(settings.keyedDelivery, std::vector<std::string>{"Scenes/Menu"});
    // Comparing addresses shows that the store keeps one settings object and hands out the same
    // one again.
    EXPECT_EQ(&store.Build(), &settings);
    EXPECT_TRUE(Lines().empty());
}

TEST_F(BuildSettingsTest, EachBadEntryGivesOneErrorLineAndIsLeftOut)
{
    const BuildSettings settings = BuildSettings::Read(ContentFiles::InMemory({
        {"BuildSettings", "{\"scenes\": [\"Scenes/Main\", 7, \"Scenes/Gone\", \"../Main\", \"Scenes/Main\"],\n"
                          " \"keyedDelivery\": {}, \"extra\": true}"},
        {"Scenes/Main", EmptyScene},
    }));

    EXPECT_EQ(settings.scenes, std::vector<std::string>{"Scenes/Main"});
    EXPECT_TRUE(settings.keyedDelivery.empty());
    EXPECT_EQ(Lines(), (std::vector<std::string>{
                           "BuildSettings.json:1:28: expected a scene path as text, found number",
                           "BuildSettings.json:1:31: no scene file Scenes/Gone.json in the content folder",
                           "BuildSettings.json:1:46: scene path '../Main' is refused: '..' leaves the content folder",
                           "BuildSettings.json:1:57: scene 'Scenes/Main' is listed twice",
                           "BuildSettings.json:2:19: expected an array of scene paths, found object",
                           "BuildSettings.json:2:32: unknown build settings key 'extra' (expected one of: scenes, "
                           "keyedDelivery)",
                       }));
}

TEST_F(BuildSettingsTest, AMissingOrBrokenFileGivesOneErrorLineAndNoScenes)
{
    const BuildSettings missing = BuildSettings::Read(ContentFiles::InMemory({}));
    EXPECT_TRUE(missing.scenes.empty());
    // The text breaks off after 12 characters, so the parser reports column 13, just past the end.
    const BuildSettings broken = BuildSettings::Read(ContentFiles::InMemory({{"BuildSettings", "{\"scenes\": ["}}));
    EXPECT_TRUE(broken.scenes.empty());

    // Must stop the test on a wrong count, because both lines are indexed below.
    ASSERT_EQ(Lines().size(), 2u);
    EXPECT_EQ(Lines()[0], "The content folder has no BuildSettings.json; the launch starts with an empty scene");
    EXPECT_TRUE(Lines()[1].starts_with("BuildSettings.json:1:13: ")) << Lines()[1];
}

} // namespace
} // namespace loto::test

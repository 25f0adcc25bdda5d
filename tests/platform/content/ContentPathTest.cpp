/*
 * Pins down how content is named by path: which spellings are refused and with what message, when
 * a path lies below a folder, and how a name and a file name come from a path. The tests pass
 * plain strings to ContentPath and compare the answers, so they need no engine and no content
 * files.
 */
#include "platform/content/ContentPath.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace platform {
namespace {

TEST(ContentPathTest, OnlyRelativeForwardSlashPathsWithoutDotSegmentsAreValid)
{
    struct Case {
        const char* path;
        std::optional<std::string> problem;
    };
    const Case cases[] = {
        {"Utility/PlayerManager", std::nullopt},
        {"Missions", std::nullopt},
        {"Missions/Electrical/Step 1.v2", std::nullopt},
        {"", "an empty path names no content"},
        {"/Missions", "an absolute path leaves the content folder"},
        {"../Missions", "'..' leaves the content folder"},
        {"Missions/../../etc", "'..' leaves the content folder"},
        {"Missions/..", "'..' leaves the content folder"},
        {"./Missions", "a content path has no '.' segments"},
        {"Missions\\Lockout", "a content path separates folders with '/', not '\\'"},
        {"Missions//Lockout", "a content path has no empty segments"},
        {"Missions/", "a content path has no empty segments"},
        {"C:/Missions", "a content path holds no ':'"},
        {"Missions/\tTab", "a content path holds no control characters"},
    };
    // An empty optional means the path is valid, so one comparison covers accepted and refused
    // paths alike, message text included.
    for (const Case& c : cases) EXPECT_EQ(ContentPath::Problem(c.path), c.problem) << c.path;
}

TEST(ContentPathTest, APathLiesUnderItsFoldersOnly)
{
    EXPECT_TRUE(ContentPath::IsUnder("Missions/Lockout", "Missions"));
    EXPECT_TRUE(ContentPath::IsUnder("Missions/Electrical/Lockout", "Missions"));
    // The empty folder stands for the content root, so even a path without folders lies under it.
    EXPECT_TRUE(ContentPath::IsUnder("Missions", ""));
    // A folder does not lie under itself, and a shared prefix is not enough: in
    // "MissionsOld/Lockout" the text after "Missions" is not a '/'.
    EXPECT_FALSE(ContentPath::IsUnder("Missions", "Missions"));
    EXPECT_FALSE(ContentPath::IsUnder("MissionsOld/Lockout", "Missions"));
    EXPECT_FALSE(ContentPath::IsUnder("Utility/Missions/Lockout", "Missions"));
}

TEST(ContentPathTest, ANameIsTheLastSegmentAndTheFileAddsJson)
{
    EXPECT_EQ(ContentPath::Name("Scenes/Training"), "Training");
    EXPECT_EQ(ContentPath::Name("Training"), "Training");
    EXPECT_EQ(ContentPath::FileName("Scenes/Training"), "Scenes/Training.json");
}

} // namespace
} // namespace platform

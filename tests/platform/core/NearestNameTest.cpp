/*
 * Checks how a misspelt name is matched against a list of valid ones. A NearestName is built
 * around the wrong name, is offered candidates singly or as a range, and then gives back either
 * the bare best match or a ready-made ending for an error line. Both answers are empty strings
 * when no candidate is near enough.
 */
#include "platform/core/NearestName.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

namespace {

struct Case {
    const char* name;
    std::vector<std::string_view> candidates;
    const char* best;
};

TEST(NearestNameTest, AMisspeltNameFindsTheValidNameItWasMostLikelyMeantToBe)
{
    // Shared by the short command names below, so that each of them competes with all eight verbs
    // and not just with the intended one.
    const std::vector<std::string_view> verbs{"wait", "quit", "invoke", "move", "touch", "click", "aim", "perform"};
    const Case cases[] = {
        {"TeleportStartpoint", {"TeleportWaypoint", "TeleportStartPoint", "TeleportManager"}, "TeleportStartPoint"},
        {"wiat", verbs, "wait"},             // two letters swapped
        {"tuoch", verbs, "touch"},
        {"clik", verbs, "click"},            // one letter left out
        {"performm", verbs, "perform"},      // one letter too many
        {"jum", verbs, ""},                  // nothing near enough
        {"detectionRadus", {"detectionRadius", "highlightMaterial", "normalMaterial"}, "detectionRadius"},
        {"inprogress", {"Locked", "Available", "InProgress", "Completed", "Failed"}, "InProgress"},
        {"Lokced", {"Locked", "Available", "InProgress", "Completed", "Failed"}, "Locked"},
        {"postion", {"id", "name", "tag", "layer", "active", "position", "rotation", "scale"}, "position"},
        {"Spin", {}, ""},
        {"ab", {"ac", "ad"}, "ac"},          // equally near: the first offered
        {"xyz", {"abc"}, ""},
    };
    for (const Case& c : cases) {
        platform::NearestName nearest(c.name);
        nearest.ConsiderAll(c.candidates);
        EXPECT_EQ(nearest.Best(), c.best) << c.name;
    }
}

TEST(NearestNameTest, TheSuggestionEndsAnErrorLineOrIsEmpty)
{
    // The two names differ in the case of a single letter, which still counts as a near miss worth
    // suggesting.
    platform::NearestName near("TeleportStartpoint");
    near.Consider("TeleportStartPoint");
    EXPECT_EQ(near.Suggestion(), "; did you mean 'TeleportStartPoint'?");

    platform::NearestName far("Pmup");
    far.Consider("Gauge");
    EXPECT_EQ(far.Suggestion(), "");
}

TEST(NearestNameTest, ObjectsWithANameAreOfferedByTheirName)
{
    struct Member {
        std::string name;
        int value;
    };
    // ConsiderAll also accepts elements that carry a name member, and returns the NearestName so
    // that Best() can be chained onto it.
    const std::vector<Member> members{{"Open", 0}, {"Closed", 1}};
    platform::NearestName nearest("Cloesd");
    EXPECT_EQ(nearest.ConsiderAll(members).Best(), "Closed");
}

} // namespace

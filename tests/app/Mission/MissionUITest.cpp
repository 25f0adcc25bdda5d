/*
 * Checks a mission display in two halves: the line of text that follows the hub's static events,
 * and the flash text whose scale is animated over frames. The fixture builds a camera and one
 * display and runs one frame, so the frame count is already 1 when a test body begins. Most line
 * tests raise the hub's events directly, while the run-through drives a real hub with missions and
 * a player. Flash tests call ShowMessage or HideFlashMessage, step frames and read the flash
 * entity's scale and switch. The expected tables rest on frame length, full scale and authored
 * durations together, so changing one of them shifts the numbers.
 */
#include "EngineFixture.h"
#include "app/Mission/AuthoredFields.h"

#include "Mission/MissionManager.h"
#include "Mission/MissionUI.h"
#include "Registration.h"
#include "Systems/Player/PlayerManager.h"

#include "platform/content/AssetStore.h"

#include "platform/core/SceneEntity.h"
#include "platform/core/TextForm.h"
#include "platform/text/TextObject.h"

#include <glm/gtc/quaternion.hpp>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace loto::test {
namespace {

using Mission::MissionManager;
using Mission::MissionUI;
using Mission::Model::MissionStatus;

/// One frame of a flash timeline: after frame `frame`, the flash text's uniform scale and whether it shows.
struct Moment {
    // Counted from the engine's start, not from the message. A message shown at the start of a
    // test writes its first scale under frame 1, which the fixture has already run.
    std::uint64_t frame;
    float scale;
    bool active;
};

/// A display under a camera with a mission line and a flash text of full scale 2, on frames of 1/8 s
/// (exact in binary): grow and shrink take 4 frames (0.5 s), a message stays 8 frames (1 s).
class MissionUITest : public EngineFixture {
protected:
    static constexpr double Frame = 0.125;
    static constexpr float FullScale = 2.0f;

    MissionUITest()
    {
        loto::RegisterTypes();
        // The hub's events are static and outlive a test, so they are reset before this test's
        // display subscribes to them.
        MissionManager::ResetStatics();
        LoadedScene();
        camera = &engine.CreateEntity("Main Camera");
        display = &MakeDisplay("MissionUI", R"({"flashAnimationDuration": 0.5, "flashDisplayDuration": 1.0})");
        line = display->Entity().FindChild("Mission Text")->GetComponent<platform::TextObject>();
        flash = display->Entity().FindChild("Flash Text")->GetComponent<platform::TextObject>();
        // Runs the display's first frame, which places it and hides the flash text. Without it the
        // tables would start at frame 0 and the flash text would still have its authored scale.
        Step(1, Frame);
    }

    /// A display entity under the camera whose children carry its two text objects; `fields` adds to the links.
    MissionUI& MakeDisplay(const std::string& name, const std::string& fields)
    {
        platform::SceneEntity& entity = engine.CreateEntity(name);
        entity.SetParent(camera, false);
        entity.SetActive(false); // created once its fields are authored, as a scene load does
        platform::SceneEntity& lineEntity = engine.CreateEntity("Mission Text");
        lineEntity.SetParent(&entity, false);
        auto& lineText = lineEntity.AddComponent<platform::TextObject>();
        platform::SceneEntity& flashEntity = engine.CreateEntity("Flash Text");
        flashEntity.SetParent(&entity, false);
        // Set before the display is switched on: the display takes its full size from this scale,
        // and its first frame then sets the scale to zero.
        flashEntity.SetLocalScale(glm::vec3(FullScale));
        auto& flashText = flashEntity.AddComponent<platform::TextObject>();
        auto& added = entity.AddComponent<MissionUI>();
        // The links go in first and the caller's fields second, so a caller can override a link,
        // as the bare display does by setting flashMessage to null.
        SetAuthoredFields(added, R"({"missionText": "#line", "flashMessage": "#flash"})",
                          {{"#line", &lineText}, {"#flash", &flashText}});
        SetAuthoredFields(added, fields);
        entity.SetActive(true);
        return added;
    }

    // Raises the hub's event directly, so the line can be tested without a MissionManager entity
    // or mission assets.
    static void Status(std::string_view text, MissionStatus status) { MissionManager::OnMissionStatusChanged.Raise(text, status); }

    [[nodiscard]] float FlashScale() const { return flash->Entity().LocalScale().x; }
    [[nodiscard]] bool FlashShows() const { return flash->Entity().IsActiveSelf(); }

    /// Steps frame by frame through the moments, checking each.
    void ExpectTimeline(const std::vector<Moment>& moments)
    {
        // Moments must come in rising frame order, because frames cannot be stepped back. A moment
        // at the current frame is checked without stepping, which is how a table reads the scale
        // that ShowMessage wrote inside its own call.
        for (const Moment& moment : moments) {
            while (engine.FrameCount() < moment.frame) Step(1, Frame);
            EXPECT_FLOAT_EQ(FlashScale(), moment.scale) << "after frame " << moment.frame;
            EXPECT_EQ(FlashShows(), moment.active) << "after frame " << moment.frame;
        }
    }

    platform::SceneEntity* camera = nullptr;
    MissionUI* display = nullptr;
    platform::TextObject* line = nullptr;
    platform::TextObject* flash = nullptr;
};

TEST_F(MissionUITest, TheFirstFramePlacesTheDisplayBeforeItsCameraTurnedBackAndHidesTheFlashText)
{
    const platform::SceneEntity& entity = display->Entity();
    EXPECT_EQ(entity.LocalPosition(), glm::vec3(0.0f, -0.15f, 2.0f));
    EXPECT_EQ(entity.LocalScale(), glm::vec3(0.01f));
    // Compares the direction the rotation yields rather than its components, since a quaternion
    // and its negative describe the same turn. A half turn about the vertical takes z from 1 to
    // -1, within rounding.
    const glm::vec3 forward = entity.LocalRotation() * glm::vec3(0.0f, 0.0f, 1.0f);
    EXPECT_NEAR(forward.z, -1.0f, 1e-6f);
    EXPECT_NEAR(glm::length(glm::vec2(forward.x, forward.y)), 0.0f, 1e-6f);
    EXPECT_EQ(line->Text(), "");
    EXPECT_EQ(flash->Entity().LocalScale(), glm::vec3(0.0f));
    EXPECT_FALSE(FlashShows());
}

TEST_F(MissionUITest, TheMissionLineFollowsEachStatusAsItsTableSays)
{
    struct Case {
        MissionStatus status;
        const char* line;
    };
    // Only InProgress shows the event's text. Failed replaces the line with a fixed message
    // whatever the text says, and the other three leave the earlier line standing.
    const Case cases[] = {
        {MissionStatus::Locked, "Isolate - Lock the breaker"},
        {MissionStatus::Available, "Isolate - Lock the breaker"},
        {MissionStatus::InProgress, "Verify - Try the start button"},
        {MissionStatus::Completed, "Isolate - Lock the breaker"},
        {MissionStatus::Failed, "Misi gagal"},
    };
    for (const Case& c : cases) {
        // Puts a known line in place before each case, so that a status that should change nothing
        // is told apart from one that writes its own text.
        Status("Isolate - Lock the breaker", MissionStatus::InProgress);
        Status("Verify - Try the start button", c.status);
        EXPECT_EQ(line->Text(), c.line) << "for status " << platform::ToText(c.status);
    }
}

TEST_F(MissionUITest, ACompletedMissionEmptiesTheLineAndACompletedStepLeavesItAlone)
{
    Status("Isolate - Lock the breaker", MissionStatus::InProgress);
    MissionManager::OnMissionStepCompleted.Raise("LOTO_ELEC_01", 2);
    EXPECT_EQ(line->Text(), "Isolate - Lock the breaker");
    // The code belongs to no mission shown so far: the line is emptied by the event itself,
    // without comparing codes.
    MissionManager::OnMissionCompleted.Raise("SOME_OTHER_CODE");
    EXPECT_EQ(line->Text(), "");
}

TEST_F(MissionUITest, AFailureLineStaysThroughAvailableStatusesUntilTheNextMissionRuns)
{
    Status("Isolate - Lock the breaker", MissionStatus::Failed);
    Status("Isolate - Lock the breaker", MissionStatus::Available);
    // Uses a different text, so a display that wrote the text of a Completed status would be
    // caught here.
    Status("Isolate", MissionStatus::Completed);
    EXPECT_EQ(line->Text(), "Misi gagal");
    Status("Isolate - Lock the breaker", MissionStatus::InProgress);
    EXPECT_EQ(line->Text(), "Isolate - Lock the breaker");
}

TEST_F(MissionUITest, AnInProgressStatusWithEmptyTextEmptiesTheLine)
{
    Status("Isolate - Lock the breaker", MissionStatus::InProgress);
    Status("", MissionStatus::InProgress);
    EXPECT_EQ(line->Text(), "");
}

TEST_F(MissionUITest, ADisabledDisplayMissesEventsAndDoesNotRedrawWhenEnabledAgain)
{
    Status("Isolate - Lock the breaker", MissionStatus::InProgress);
    display->SetEnabled(false);
    Status("Verify - Try the start button", MissionStatus::InProgress);
    MissionManager::OnMissionCompleted.Raise("LOTO_ELEC_01");
    display->SetEnabled(true);
    // Both the status and the completion raised in between are lost, so the old line stays until
    // the next event arrives.
    EXPECT_EQ(line->Text(), "Isolate - Lock the breaker");
    Status("Release - Remove the lock", MissionStatus::InProgress);
    EXPECT_EQ(line->Text(), "Release - Remove the lock");
    // Disabling must unsubscribe and enabling must subscribe once. A second subscription would not
    // show in the text, because both would write the same line, so the count is checked.
    EXPECT_EQ(MissionManager::OnMissionStatusChanged.SubscriberCount(), 1u);
}

TEST_F(MissionUITest, ThroughARunTheMissionLineShowsWhatEachMomentOfTheHubCallsFor)
{
    auto addMission = [&](std::string path, std::string code, std::string name,
                          std::vector<std::pair<std::string, std::string>> steps) -> Mission::Model::Mission& {
        // The asset store takes ownership of the mission. The returned reference points at the
        // stored asset, so the test can later read the status the hub wrote to it.
        auto mission = std::make_unique<Mission::Model::Mission>();
        mission->trainingId = "LOTO";
        mission->missionCode = std::move(code);
        mission->missionName = std::move(name);
        for (auto& [stepCode, stepName] : steps) {
            Mission::Model::MissionStep step;
            step.stepCode = std::move(stepCode);
            step.stepName = std::move(stepName);
            mission->requiredSteps.push_back(std::move(step));
        }
        return static_cast<Mission::Model::Mission&>(engine.Assets().Add(std::move(path), std::move(mission)));
    };
    // The second step has no name, which makes the line fall back to the mission's name alone,
    // without the separator.
    Mission::Model::Mission& isolation =
        addMission("Missions/01_Isolation", "LOTO_ISO_01", "Isolation", {{"ISO_OPEN", "Open the breaker"}, {"ISO_LOCK", ""}});
    addMission("Missions/02_Verify", "LOTO_VERIFY_01", "Verification", {{"VERIFY_TRY", "Try the start button"}});
    isolation.status = MissionStatus::Locked;
    auto& player = engine.CreateEntity("PlayerManager").AddComponent<Systems::Player::PlayerManager>();
    platform::SceneEntity& hubEntity = engine.CreateEntity("MissionManager");
    // Kept switched off until trainingId is set, so the hub starts with its training known.
    hubEntity.SetActive(false);
    SetAuthoredFields(hubEntity.AddComponent<MissionManager>(), R"({"trainingId": "LOTO"})");
    hubEntity.SetActive(true);
    Step(1, Frame);

    struct Moment {
        const char* what;
        std::function<void()> act;
        const char* line;
    };
    // The moments form one sequence, each relying on the state the one before it left, so they
    // cannot be reordered or run alone. ISO_LOCK is refused at first because ISO_OPEN is still
    // due, and accepted once that step is complete. The 16 frames make 2 s of game time, enough to
    // pass the hub's delay before the next mission.
    const Moment moments[] = {
        {"a locked mission is started: unlocked, then refused", [] { MissionManager::StartMission("LOTO_ISO_01"); }, ""},
        {"the start is accepted",
         [&] {
             player.missionStatus = MissionStatus::Available;
             MissionManager::StartMission("LOTO_ISO_01");
         },
         "Isolation - Open the breaker"},
        {"a step is refused", [] { MissionManager::SendStepCompleteByCode("LOTO_ISO_01", "ISO_LOCK"); },
         "Isolation - Open the breaker"},
        {"a step is accepted; the next has no name", [] { MissionManager::SendStepCompleteByCode("LOTO_ISO_01", "ISO_OPEN"); },
         "Isolation"},
        {"the last step is accepted", [] { MissionManager::SendStepCompleteByCode("LOTO_ISO_01", "ISO_LOCK"); }, ""},
        {"the next mission starts after the delay", [&] { Step(16, Frame); }, "Verification - Try the start button"},
        {"the mission is failed", [] { MissionManager::SendMissionFailed("LOTO_VERIFY_01"); }, "Misi gagal"},
        {"the mission is reset", [] { MissionManager::Instance()->ResetMission("LOTO_VERIFY_01"); }, "Misi gagal"},
        {"the mission is started again", [] { MissionManager::StartMission("LOTO_VERIFY_01"); },
         "Verification - Try the start button"},
        {"its last step is accepted", [] { MissionManager::SendStepCompleteByCode("LOTO_VERIFY_01", "VERIFY_TRY"); }, ""},
        {"no mission is left after the delay", [&] { Step(16, Frame); }, ""},
    };
    for (const Moment& moment : moments) {
        moment.act();
        EXPECT_EQ(line->Text(), moment.line) << moment.what;
    }
    EXPECT_EQ(isolation.status, MissionStatus::Completed);
}

TEST_F(MissionUITest, TwoDisplaysBothFollowTheHubsEvents)
{
    // Its children have the same names as the first display's, so each text is looked up from its
    // own display's entity.
    MissionUI& second = MakeDisplay("Second MissionUI", "{}");
    Step(1, Frame);
    Status("Isolate - Lock the breaker", MissionStatus::InProgress);
    EXPECT_EQ(line->Text(), "Isolate - Lock the breaker");
    EXPECT_EQ(second.Entity().FindChild("Mission Text")->GetComponent<platform::TextObject>()->Text(),
              "Isolate - Lock the breaker");
}

// The grow's first scale is written inside the call and already counts one frame (1/8 of 1/2 s: 0.25 of
// the way, eased to 0.15625); the exact end comes one pass after the last eased one.
TEST_F(MissionUITest, AMessageGrowsStaysAndShrinksFrameByFrameThenHides)
{
    display->ShowMessage("Step completed!");
    EXPECT_EQ(flash->Text(), "Step completed!");
    // At frame 3 the grow is 0.75 of the way, eased to 0.84375, so 2 × 0.84375 = 1.6875. The stay
    // covers 8 frames from frame 5, and frame 13 already counts one frame of shrinking, which
    // gives 1.6875 again on the way down. Scale reaches 0 at frame 16, and the switch-off follows
    // one pass later.
    ExpectTimeline({
        {1, 0.3125f, true},
        {2, 1.0f, true},
        {3, 1.6875f, true},
        {4, 2.0f, true},
        {5, 2.0f, true},  // exact end of the grow; the stay of 1 s starts at frame 5's time
        {12, 2.0f, true},
        {13, 1.6875f, true},
        {14, 1.0f, true},
        {15, 0.3125f, true},
        {16, 0.0f, true},
        {17, 0.0f, false},
    });
    EXPECT_EQ(flash->Text(), "Step completed!");
}

TEST_F(MissionUITest, ASecondMessageReplacesTheFirstAtOnceAndGrowsFromZeroWhileTheFirstGrowRunsOut)
{
    display->ShowMessage("First");
    ExpectTimeline({{2, 1.0f, true}});
    // Shown at frame 2, so its timing is the plain message's moved on by one frame: exact end at
    // 6, shrink from 14, hidden at 18.
    display->ShowMessage("Second");
    EXPECT_EQ(flash->Text(), "Second");
    // Both grows write each frame, the older first; the newer one ends last at full scale.
    ExpectTimeline({
        {2, 0.3125f, true},
        {3, 1.0f, true},
        {4, 1.6875f, true},
        {5, 2.0f, true},
        {6, 2.0f, true},
        {13, 2.0f, true}, // the first message would have begun to shrink here
        {14, 1.6875f, true},
        {17, 0.0f, true}, // and would have hidden here
        {18, 0.0f, false},
    });
    EXPECT_EQ(flash->Text(), "Second");
}

TEST_F(MissionUITest, AMessageShownDuringAHideIsCutShortByThatHideButRunsThroughItsOwnTiming)
{
    display->ShowMessage("First");
    ExpectTimeline({{6, 2.0f, true}});
    display->HideFlashMessage();
    ExpectTimeline({{6, 1.6875f, true}, {7, 1.0f, true}});
    display->ShowMessage("Second");
    // The hide began at frame 6 and ends at frame 10, where it switches the text off. The newer
    // grow writes after it in each frame, so the scale still follows the second message: exact end
    // at 11, shrink from 19 and end at 23, all unseen.
    ExpectTimeline({
        {7, 0.3125f, true},
        {8, 1.0f, true},
        {9, 1.6875f, true},
        {10, 2.0f, false}, // the hide's shrink ended and switched the text off; the grow wrote on
        {11, 2.0f, false},
        {18, 2.0f, false},
        {19, 1.6875f, false},
        {23, 0.0f, false},
    });
    EXPECT_EQ(flash->Text(), "Second");
}

TEST_F(MissionUITest, HidingWhenNoMessageShowsLeavesTheFlashTextHiddenAtZeroScale)
{
    display->HideFlashMessage();
    // A shrink from full scale would write 1.6875 at frame 1 and end at frame 5, so these two
    // frames show that none ran.
    ExpectTimeline({{1, 0.0f, false}, {6, 0.0f, false}});
}

TEST_F(MissionUITest, WithoutAnimationTimeAMessageShowsAtFullScaleAtOnceAndVanishesAfterItsStay)
{
    SetAuthoredFields(*display, R"({"flashAnimationDuration": 0})");
    // The second argument replaces the authored stay of 1 s: 0.5 s is 4 frames, so the text shown
    // at frame 1 is gone at frame 5.
    display->ShowMessage("Step completed!", 0.5f);
    ExpectTimeline({{1, 2.0f, true}, {4, 2.0f, true}, {5, 0.0f, false}});
}

TEST_F(MissionUITest, AtNinetyFramesASecondEachPhaseEndsInTheFrameThatCompletesIt)
{
    // 27 frames of 1/90 s make 0.3 s, which they sum to a little less than in single precision.
    SetAuthoredFields(*display, R"({"flashAnimationDuration": 0.3})");
    constexpr double frame = 1.0 / 90.0;
    Step(20, frame);
    const std::uint64_t shown = engine.FrameCount();
    display->ShowMessage("Step completed!", 0.3f);
    auto stepTo = [&](std::uint64_t framesAfter) {
        while (engine.FrameCount() < shown + framesAfter) Step(1, frame);
    };
    // Each phase takes 27 frames, so the ends fall at 27, 54 and 81. A strict comparison against
    // the slightly short sum would need a 28th frame and push the later ends back.
    stepTo(27);
    EXPECT_EQ(FlashScale(), FullScale) << "the grow's exact end; the stay starts";
    stepTo(53);
    EXPECT_EQ(FlashScale(), FullScale) << "still staying";
    stepTo(54);
    EXPECT_LT(FlashScale(), FullScale) << "the stay is over and the shrink begins";
    stepTo(80);
    EXPECT_TRUE(FlashShows());
    stepTo(81);
    EXPECT_FALSE(FlashShows());
    EXPECT_EQ(FlashScale(), 0.0f);
}

TEST_F(MissionUITest, WhileGameTimeStandsStillTheGrowAndTheStayWait)
{
    engine.SetTimeScale(0.0f);
    Step(1, Frame);
    display->ShowMessage("Step completed!");
    // With no time passing, the first scale is eased from 0 and stays 0, yet the text is already
    // switched on.
    ExpectTimeline({{2, 0.0f, true}, {50, 0.0f, true}});
    engine.SetTimeScale(1.0f);
    ExpectTimeline({{51, 0.3125f, true}, {54, 2.0f, true}, {55, 2.0f, true}});
    engine.SetTimeScale(0.0f);
    ExpectTimeline({{200, 2.0f, true}});
    engine.SetTimeScale(1.0f);
    // The stay began at frame 55 and time stood still up to frame 200, so its 8 frames are 201 to
    // 208. The shrink starts in the last of them and the text is hidden at 212.
    ExpectTimeline({{207, 2.0f, true}, {208, 1.6875f, true}, {212, 0.0f, false}});
}

TEST_F(MissionUITest, TheAnimationCurveIsNotClampedSoAnOvershootingCurveOvershootsTheScale)
{
    SetAuthoredFields(*display, R"({"flashAnimationCurve": {"keys": [
        {"time": 0, "value": 0, "inTangent": 0, "outTangent": 0},
        {"time": 0.5, "value": 1.5, "inTangent": 0, "outTangent": 0},
        {"time": 1, "value": 1, "inTangent": 0, "outTangent": 0}]}})");
    display->ShowMessage("Step completed!");
    // Frame 2 is halfway through the grow, where the curve gives 1.5, so the scale is 2 × 1.5 = 3,
    // above full scale. The end still settles at 2.
    ExpectTimeline({{2, 3.0f, true}, {4, 2.0f, true}, {5, 2.0f, true}});
}

TEST_F(MissionUITest, WithoutAFlashTextShowingAndHidingDoNothing)
{
    MissionUI& bare = MakeDisplay("Bare MissionUI", R"({"flashMessage": null})");
    Step(1, Frame);
    // The text object exists but is not linked, so an unchanged scale and text show that the
    // display does not look it up by name.
    platform::SceneEntity& bareFlash = *bare.Entity().FindChild("Flash Text");
    EXPECT_EQ(bareFlash.LocalScale(), glm::vec3(FullScale)); // the first frame left it alone
    bare.ShowMessage("Step completed!");
    bare.HideFlashMessage();
    Step(10, Frame);
    EXPECT_EQ(bareFlash.GetComponent<platform::TextObject>()->Text(), "");
    EXPECT_EQ(bareFlash.LocalScale(), glm::vec3(FullScale));
    EXPECT_TRUE(Lines().empty());
}

} // namespace
} // namespace loto::test

/*
 * Steps the engine frame by frame to pin down when a start point places the player's rig and how
 * the view fades in afterwards. The start point waits until the player manager yields a rig, lets
 * one more frame pass, then moves the rig and starts a fade. That fade lives in a runner component
 * on the rig, so it outlasts the start point but not the rig. In the tests T is the frame in which
 * the wait sees the rig; placement comes at T+1, and later expectations are counted from there.
 * Spawning the rig clears the log, so log checks cover what follows it.
 */
#include "app/Teleport/TeleportFixture.h"

#include "Teleport/TeleportController.h"
#include "Teleport/TeleportStartPoint.h"

#include "platform/core/TextForm.h"
#include "platform/physics/CharacterController.h"
#include "platform/rendering/Camera.h"
#include "platform/rendering/Light.h"
#include "platform/rendering/LineRenderer.h"
#include "platform/rendering/MeshRenderer.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/xr/XRBaseInteractor.h"
#include "platform/xr/XRRayInteractor.h"

#include <glm/gtc/quaternion.hpp>

#include <optional>

namespace loto::test {
namespace {

using platform::SceneEntity;
using Teleport::TeleportStartPoint;
using Texts = std::vector<std::string>;

/// Counts the raises of a start point's completion event bound to it, with the frame of each.
class FadeListener : public platform::LifecycleComponent {
public:
    void Heard() { heardAt.push_back(platform::Engine::Running()->FrameCount()); }

    template <typename T>
    static void Reflect(platform::TypeBuilder<T>& type)
    {
        // Binds the method to its name, so that an authored event entry with "method": "Heard" can
        // find it.
        type.Method("Heard", &FadeListener::Heard);
    }

    std::vector<std::uint64_t> heardAt;
};

// A quarter second is exact in binary, so sums such as 0.25 + 0.25 carry no rounding and many
// alphas can be compared with plain equality.
constexpr double Tick = 0.25;

class TeleportStartPointTest : public TeleportFixture {
protected:
    // Makes the listener known to the type registry before a start point's authored event refers
    // to one.
    TeleportStartPointTest() { platform::TypeRegistry::RegisterComponent<FadeListener>("FadeListener"); }

    /// The rig the tests use: a camera, two controllers (the right one's parts switched off) and an
    /// inactive hand, plus a light and a teleport controller that the fade leaves alone.
    static void StandardRig(SceneEntity& root)
    {
        // Neither of these belongs to the kinds the fade switches, so both serve as controls: they
        // have to stay enabled throughout.
        root.AddComponent<platform::Light>();
        root.AddComponent<TeleportController>();
        TemplateChild(TemplateChild(root, "Camera Offset"), "Main Camera").AddComponent<platform::Camera>();
        SceneEntity& left = TemplateChild(root, "Left Controller");
        left.AddComponent<platform::XRRayInteractor>();
        left.AddComponent<platform::LineRenderer>();
        left.AddComponent<platform::MeshRenderer>();
        SceneEntity& right = TemplateChild(root, "Right Controller");
        // Off from the start, as is the mesh renderer below. This shows whether the fade's end
        // restores the earlier state or switches everything on.
        right.AddComponent<platform::XRRayInteractor>().SetEnabled(false);
        right.AddComponent<platform::MeshRenderer>().SetEnabled(false);
        SceneEntity& hand = TemplateChild(root, "Left Hand");
        hand.AddComponent<platform::XRBaseInteractor>();
        hand.AddComponent<platform::MeshRenderer>();
        // Only the entity is inactive; its two components keep their enabled flags and are counted
        // with the others.
        hand.SetActive(false);
    }

    /// A start point at `position`, turned 90 degrees about Y, with its completion event bound to a listener.
    TeleportStartPoint& StartPointAt(std::string name, glm::vec3 position, std::string_view fields = "{}")
    {
        SceneEntity& entity = NewEntity(std::move(name), nullptr, position);
        // The rig starts unrotated, so a quarter turn makes it visible whether the rotation is
        // taken over as well as the position.
        entity.SetWorldRotation(glm::angleAxis(glm::radians(90.0f), glm::vec3(0.0f, 1.0f, 0.0f)));
        auto& listener = entity.AddComponent<FadeListener>();
        auto& point = entity.AddComponent<TeleportStartPoint>();
        SetAuthoredFields(point, R"({"onFadeComplete": [{"target": "#listener", "method": "Heard"}]})",
                          {{"#listener", &listener}});
        // Comes second, so `fields` can replace the event binding made above.
        SetAuthoredFields(point, fields);
        return point;
    }

    static std::vector<std::uint64_t> Heard(const TeleportStartPoint& point)
    {
        // Reads the listener on the start point's own entity, so the point has to be alive. A test
        // that destroys it needs a listener elsewhere.
        return point.Entity().GetComponent<FadeListener>()->heardAt;
    }

    /// The fade overlays standing now (roots named "FadeCanvas" of the active scene).
    std::vector<SceneEntity*> Overlays() const
    {
        std::vector<SceneEntity*> found;
        for (const auto& root : engine.ActiveScene()->Roots())
            if (root->Name() == "FadeCanvas") found.push_back(root.get());
        return found;
    }

    std::optional<float> OverlayAlpha() const
    {
        // An empty result means that no overlay stands, which differs from an overlay faded to 0.
        // With several overlays the first root decides.
        const auto overlays = Overlays();
        if (overlays.empty()) return std::nullopt;
        return overlays.front()->GetComponent<platform::CanvasGroup>()->alpha;
    }

    /// The enabled flags of the rig's interactors, line renderers and mesh renderers, inactive ones included.
    static std::vector<bool> Visuals(const SceneEntity& rig)
    {
        // The order of the three loops fixes the meaning of each position: for the standard rig
        // three interactors, one line renderer, then three mesh renderers.
        std::vector<bool> flags;
        for (auto* c : rig.GetComponentsInChildren<platform::XRBaseInteractor>(true)) flags.push_back(c->IsEnabled());
        for (auto* c : rig.GetComponentsInChildren<platform::LineRenderer>(true)) flags.push_back(c->IsEnabled());
        for (auto* c : rig.GetComponentsInChildren<platform::MeshRenderer>(true)) flags.push_back(c->IsEnabled());
        return flags;
    }

    static std::size_t Runners(const SceneEntity& rig)
    {
        // Each running fade has a runner of its own on the rig's root, so the count is the number
        // of fades still going.
        return rig.GetComponents<TeleportStartPoint::FadeCoroutineRunner>().size();
    }

    // Seven is 3 interactors + 1 line renderer + 3 mesh renderers. Adding such a part to
    // StandardRig changes all three lists and the counts in the expected log line.
    const std::vector<bool> allOn = std::vector<bool>(7, true);
    const std::vector<bool> allOff = std::vector<bool>(7, false);
    const std::vector<bool> asAuthored = {true, false, true, true, true, false, true};
};

TEST_F(TeleportStartPointTest, TheRigIsPlacedOneFrameAfterItIsSeenAndTheViewFadesInOverTheDuration)
{
    SceneEntity& rig = SpawnRig(StandardRig);
    // 0.9 is no multiple of the tick. After three ticks 0.75 s have passed and alpha is about
    // 0.17; the fourth makes 1.0 s, and alpha stops at 0 instead of turning negative.
    TeleportStartPoint& point = StartPointAt("Start", {2.0f, 0.0f, 3.0f}, R"({"fadeInDuration": 0.9})");

    struct Frame {
        bool placed;
        std::optional<float> alpha;
        std::vector<bool> visuals;
        std::size_t runners;
        std::size_t heard;
    };
    const Frame frames[] = {
        {false, std::nullopt, asAuthored, 0, 0},     // S = T: the wait sees the rig
        {true, 1.0f, allOff, 1, 0},                  // T+1: moved, overlay built, visuals off
        {true, 1.0f - 0.25f / 0.9f, allOff, 1, 0},   // T+2
        {true, 1.0f - 0.5f / 0.9f, allOff, 1, 0},    // T+3
        {true, 1.0f - 0.75f / 0.9f, allOff, 1, 0},   // T+4
        {true, 0.0f, allOff, 1, 0},                  // T+5: elapsed passes the duration
        {true, std::nullopt, allOff, 1, 0},          // E: overlay destroyed
        {true, std::nullopt, allOn, 0, 1},           // E+1: visuals on, event raised, runner removed
        {true, std::nullopt, allOn, 0, 1},
    };
    for (std::size_t i = 0; i < std::size(frames); ++i) {
        SCOPED_TRACE("frame " + std::to_string(i + 1));
        // Steps before comparing, so row 0 describes the state after the first frame.
        Step(1, Tick);
        const Frame& expected = frames[i];
        EXPECT_EQ(rig.WorldPosition() == glm::vec3(2.0f, 0.0f, 3.0f), expected.placed);
        const std::optional<float> alpha = OverlayAlpha();
        // Has to stop the test on a mismatch, because the expected value is dereferenced below
        // whenever an overlay stands.
        ASSERT_EQ(alpha.has_value(), expected.alpha.has_value());
        if (alpha) {
            EXPECT_FLOAT_EQ(*alpha, *expected.alpha);
        }
        EXPECT_EQ(Visuals(rig), expected.visuals);
        EXPECT_EQ(Runners(rig), expected.runners);
        EXPECT_EQ(Heard(point).size(), expected.heard);
    }
    EXPECT_TRUE(glm::all(glm::equal(rig.WorldRotation(), point.Entity().WorldRotation(), 1e-6f)));
    // The counts take in the parts that were authored off and those on the inactive hand: 3, 1 and
    // 3 are all there are. The end of the fade switches them all on and does not restore earlier
    // flags.
    EXPECT_EQ(Lines(platform::LogLevel::Warning),
              (Texts{"[FadeRunner] Re-enabled 3 interactors, 1 line renderers, 3 mesh renderers"}));
    EXPECT_EQ(Lines(platform::LogLevel::Error), Texts{});
    EXPECT_TRUE(rig.GetComponent<platform::Light>()->IsEnabled());
    EXPECT_TRUE(rig.GetComponent<TeleportController>()->IsEnabled());
}

TEST_F(TeleportStartPointTest, AtSixtyFramesASecondTheFadeEndsInTheFrameThatCompletesItsDuration)
{
    // 90 frames of 1/60 s make the default 1.5 s, which they sum to a little less than in single precision.
    constexpr double frame = 1.0 / 60.0;
    SpawnRig(StandardRig);
    StartPointAt("Start", {});
    // Two frames are T and T+1. No fade time has been counted yet, so the 90 frames start after
    // them.
    Step(2, frame);
    ASSERT_EQ(OverlayAlpha(), std::optional<float>(1.0f)) << "placed, the overlay at full";
    // 89 frames make about 1.483 s of 1.5 s, which leaves an alpha near 0.011.
    Step(89, frame);
    EXPECT_GT(OverlayAlpha().value_or(0.0f), 0.0f) << "one frame before the end";
    // The single-precision sum is still slightly short of 1.5 here. A bare comparison with the
    // duration would need a 91st frame, so this check holds the fade to a small tolerance.
    Step(1, frame);
    EXPECT_EQ(OverlayAlpha(), std::optional<float>(0.0f)) << "the fade's exact end";
    Step(1, frame);
    EXPECT_TRUE(Overlays().empty());
}

TEST_F(TeleportStartPointTest, ADurationOfZeroOrLessShowsTheOverlayForOneFrame)
{
    for (const char* duration : {"0", "-1"}) {
        SCOPED_TRACE(duration);
        SceneEntity& rig = SpawnRig(StandardRig);
        TeleportStartPoint& point = StartPointAt("Start", {1.0f, 0.0f, 0.0f}, std::string(R"({"fadeInDuration": )") + duration + "}");
        // Read before stepping: the next frame is T, so t + 3 below is the frame in which the
        // event is raised.
        const std::uint64_t t = engine.FrameCount() + 1;
        Step(2, Tick);
        EXPECT_EQ(OverlayAlpha(), std::optional<float>(1.0f));
        Step(1, Tick);
        // At T+2 the overlay is already gone. The frame at alpha 0 that a positive duration has is
        // left out, while the visuals still come back one frame after the removal.
        EXPECT_TRUE(Overlays().empty());
        EXPECT_EQ(Visuals(rig), allOff);
        Step(1, Tick);
        EXPECT_EQ(Visuals(rig), allOn);
        EXPECT_EQ(Heard(point), (std::vector<std::uint64_t>{t + 3}));

        ClearScenes();
    }
}

TEST_F(TeleportStartPointTest, TheOverlayCoversTheScreenAboveOtherCanvasesAndTakesNoInput)
{
    SpawnRig(StandardRig);
    StartPointAt("Start", {}, R"({"fadeColor": [0.2, 0.4, 0.6, 0.5]})");
    Step(2, Tick);
    const auto overlays = Overlays();
    ASSERT_EQ(overlays.size(), 1u);
    const SceneEntity& canvasEntity = *overlays.front();
    // Just the canvas and its group; a further component, such as one that receives pointer input,
    // would break this count.
    EXPECT_EQ(canvasEntity.Components().size(), 2u);
    const auto& canvas = *canvasEntity.GetComponent<platform::Canvas>();
    EXPECT_EQ(canvas.renderMode, platform::RenderMode::ScreenSpaceOverlay);
    EXPECT_EQ(canvas.sortingOrder, 9999);
    const auto& group = *canvasEntity.GetComponent<platform::CanvasGroup>();
    EXPECT_FALSE(group.interactable);
    EXPECT_FALSE(group.blocksRaycasts);
    ASSERT_EQ(canvasEntity.Children().size(), 1u);
    const SceneEntity& panel = *canvasEntity.Children().front();
    EXPECT_EQ(panel.Name(), "FadePanel");
    // The authored alpha of 0.5 stays in the image's colour. The fade works on the canvas group's
    // alpha, so the two do not overwrite each other.
    EXPECT_EQ(panel.GetComponent<platform::Image>()->color, (platform::Color{0.2f, 0.4f, 0.6f, 0.5f}));
    const auto& rect = *panel.GetComponent<platform::RectTransform>();
    // Anchors at opposite corners with no extra size stretch the panel over its whole parent at
    // any resolution.
    EXPECT_EQ(rect.anchorMin, glm::vec2(0.0f, 0.0f));
    EXPECT_EQ(rect.anchorMax, glm::vec2(1.0f, 1.0f));
    EXPECT_EQ(rect.sizeDelta, glm::vec2(0.0f, 0.0f));
}

TEST_F(TeleportStartPointTest, TheFadeStandsStillWhileTheTimeScaleIsZero)
{
    SpawnRig(StandardRig);
    StartPointAt("Start", {}, R"({"fadeInDuration": 1})");
    // T, T+1 at full alpha, then one tick of 0.25 s out of 1 s, which gives 0.75.
    Step(3, Tick);
    EXPECT_EQ(OverlayAlpha(), std::optional<float>(0.75f));
    engine.SetTimeScale(0.0f);
    Step(5, Tick);
    EXPECT_EQ(OverlayAlpha(), std::optional<float>(0.75f));
    engine.SetTimeScale(1.0f);
    // One tick later alpha is 0.5, so the five stopped frames added nothing and are not caught up.
    Step(1, Tick);
    EXPECT_EQ(OverlayAlpha(), std::optional<float>(0.5f));
}

TEST_F(TeleportStartPointTest, TheCameraIsTaggedMainCameraOnlyWhenItIsNotAlready)
{
    struct Case {
        const char* tag;
        Texts expected;
    };
    // The tag is compared with case: "maincamera" counts as a different tag, so it is replaced and
    // logged like "Untagged".
    const Case cases[] = {
        {"Untagged", {"[TeleportStartPoint] Tagged XR camera as MainCamera for OVRManager."}},
        {"maincamera", {"[TeleportStartPoint] Tagged XR camera as MainCamera for OVRManager."}},
        {"MainCamera", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tag);
        // The camera's entity is called Eyes here, so it has to be found by its component and not
        // by a name.
        SceneEntity& rig = SpawnRig([&](SceneEntity& root) { TemplateChild(root, "Eyes").AddComponent<platform::Camera>(); });
        rig.FindChild("Eyes")->SetTag(c.tag);
        StartPointAt("Start", {});
        Step(2, Tick);
        EXPECT_EQ(rig.FindChild("Eyes")->Tag(), "MainCamera");
        EXPECT_EQ(LinesStartingWith("[TeleportStartPoint]"), c.expected);
        ClearScenes();
    }
}

TEST_F(TeleportStartPointTest, ARigWhoseOnlyCameraIsInactiveIsMovedWithoutFade)
{
    SceneEntity& rig = SpawnRig([](SceneEntity& root) {
        StandardRig(root);
        // Switching off the parent makes the camera below it inactive too, and the search passes
        // over it.
        root.FindChild("Camera Offset")->SetActive(false);
    });
    TeleportStartPoint& point = StartPointAt("Start", {4.0f, 0.0f, 0.0f});
    // Long enough for a full default fade: T, T+1, six ticks for 1.5 s and two closing frames make
    // 10. An event raised by mistake would be heard within 12.
    Step(12, Tick);
    EXPECT_EQ(rig.WorldPosition(), glm::vec3(4.0f, 0.0f, 0.0f));
    EXPECT_EQ(Lines(), (Texts{"[TeleportStartPoint] No camera found in XR Origin. Skipping fade animation."}));
    EXPECT_EQ(Visuals(rig), asAuthored);
    EXPECT_EQ(Runners(rig), 0u);
    EXPECT_TRUE(Overlays().empty());
    EXPECT_TRUE(Heard(point).empty());
    // The skipped camera is not tagged either; the front child is Main Camera.
    EXPECT_EQ(rig.FindChild("Camera Offset")->Children().front()->Tag(), "Untagged");
}

TEST_F(TeleportStartPointTest, TheCharacterControllerOnTheRigIsOnAfterThePlacementAndAnInactiveOneIsLeftAlone)
{
    SceneEntity& rig = SpawnRig([](SceneEntity& root) {
        StandardRig(root);
        root.AddComponent<platform::CharacterController>().SetEnabled(false);
        SceneEntity& body = TemplateChild(root, "Body");
        body.AddComponent<platform::CharacterController>().SetEnabled(false);
        // Makes the second character controller inactive, so the two differ in reach although both
        // start switched off.
        body.SetActive(false);
    });
    StartPointAt("Start", {1.0f, 0.0f, 1.0f});
    Step(2, Tick);
    EXPECT_TRUE(rig.GetComponent<platform::CharacterController>()->IsEnabled());
    EXPECT_FALSE(rig.FindChild("Body")->GetComponent<platform::CharacterController>()->IsEnabled());
}

TEST_F(TeleportStartPointTest, TheStartPointWaitsForTheRigAndPlacesItOneFrameAfterItAppears)
{
    TeleportStartPoint& point = StartPointAt("Start", {3.0f, 0.0f, 0.0f});
    // Without a manager each look for the rig logs one such line, so the number of lines is the
    // number of times the condition was tested.
    const auto managerErrors = [this] { return LinesStartingWith("[PlayerManager] PlayerManager template not found").size(); };
    Step(1, Tick);
    EXPECT_EQ(managerErrors(), 1u) << "the condition is tested when the wait begins, not again in that frame";
    Step(2, Tick);
    EXPECT_EQ(managerErrors(), 3u) << "then once per later frame, each test through the manager's error line";
    EXPECT_TRUE(Overlays().empty());

    // The start point has been waiting for three frames by now. The next step is its T, where the
    // rig is seen but not yet moved.
    SceneEntity& rig = SpawnRig(StandardRig);
    Step(1, Tick);
    EXPECT_EQ(rig.WorldPosition(), glm::vec3(0.0f));
    Step(1, Tick);
    EXPECT_EQ(rig.WorldPosition(), glm::vec3(3.0f, 0.0f, 0.0f));
    EXPECT_EQ(OverlayAlpha(), std::optional<float>(1.0f));
    // The start point has no authored rig here, so it has to have filled this field itself from
    // the rig it found.
    EXPECT_EQ(point.xrOrigin, rig.GetComponent<platform::RigOrigin>());
}

TEST_F(TeleportStartPointTest, ARigGoneDuringTheExtraFrameGivesOneErrorLineWithTheStartPointAsContext)
{
    SceneEntity& rig = SpawnRig(StandardRig);
    TeleportStartPoint& point = StartPointAt("Start", {3.0f, 0.0f, 0.0f});
    // The next frame is T: the wait still sees the rig, which is gone by T+1 when it should be
    // placed.
    DestroyInFrame(rig, engine.FrameCount() + 1);
    Step(6, Tick);
    ASSERT_EQ(Lines(platform::LogLevel::Error).size(), 1u);
    const platform::LogEntry& entry = log->Entries().back();
    EXPECT_EQ(entry.message, "[TeleportStartPoint] XR Origin reference is not assigned; the rig cannot be placed.");
    EXPECT_EQ(entry.context, point.Id());
    EXPECT_TRUE(Overlays().empty());
}

TEST_F(TeleportStartPointTest, TheStartPointSwitchedOffOrDestroyedDuringTheWaitNeverPlacesTheRig)
{
    for (bool destroy : {false, true}) {
        SCOPED_TRACE(destroy ? "destroyed" : "switched off");
        SceneEntity& rig = SpawnRig(StandardRig);
        TeleportStartPoint& point = StartPointAt("Start", {3.0f, 0.0f, 0.0f});
        // Aimed at T, so the point vanishes between seeing the rig and moving it. The other case
        // switches it off by hand after the same frame.
        if (destroy) DestroyInFrame(point.Entity(), engine.FrameCount() + 1);
        Step(1, Tick);
        if (!destroy) point.Entity().SetActive(false);
        Step(2, Tick);
        // Switching the point on again does not restart the wait, as the rig is still at the
        // origin three frames later.
        if (!destroy) point.Entity().SetActive(true);
        Step(3, Tick);
        EXPECT_EQ(rig.WorldPosition(), glm::vec3(0.0f));
        EXPECT_TRUE(Overlays().empty());
        ClearScenes();
    }
}

TEST_F(TeleportStartPointTest, TheFadeGoesOnWhenTheStartPointIsSwitchedOffOrDestroyed)
{
    for (bool destroy : {false, true}) {
        SCOPED_TRACE(destroy ? "destroyed" : "switched off");
        SceneEntity& rig = SpawnRig(StandardRig);
        // Stands on an entity of its own, because the listener made by StartPointAt goes away
        // together with the start point.
        auto& listener = NewEntity("Listener").AddComponent<FadeListener>();
        TeleportStartPoint& point = StartPointAt("Start", {}, R"({"fadeInDuration": 0.5})");
        SetAuthoredFields(point, R"({"onFadeComplete": [{"target": "#listener", "method": "Heard"}]})",
                          {{"#listener", &listener}});
        Step(2, Tick);
        if (destroy) platform::Destroy(point.Entity());
        else point.Entity().SetActive(false);
        // With 0.5 s the fade reaches 0 at T+3, the overlay goes at T+4, and the visuals and the
        // event follow at T+5, four frames after placement.
        Step(4, Tick);
        EXPECT_EQ(Visuals(rig), allOn);
        EXPECT_EQ(listener.heardAt.size(), 1u);
        EXPECT_EQ(Runners(rig), 0u);
        ClearScenes();
    }
}

TEST_F(TeleportStartPointTest, TheRigSwitchedOffOrDestroyedDuringTheFadeLeavesTheOverlayAndRaisesNothing)
{
    for (bool destroy : {false, true}) {
        SCOPED_TRACE(destroy ? "destroyed" : "switched off");
        SceneEntity& rig = SpawnRig(StandardRig);
        TeleportStartPoint& point = StartPointAt("Start", {}, R"({"fadeInDuration": 0.5})");
        // Three frames ahead is T+2, the same frame after which the other case switches the rig
        // off, so both stop at one tick of two and an alpha of 0.5.
        if (destroy) DestroyInFrame(rig, engine.FrameCount() + 3);
        Step(3, Tick);
        if (!destroy) rig.SetActive(false);
        Step(6, Tick);
        // The overlay is a root of the active scene and not a child of the rig, so it outlives the
        // rig and keeps its last alpha.
        EXPECT_EQ(OverlayAlpha(), std::optional<float>(0.5f));
        EXPECT_TRUE(Heard(point).empty());
        EXPECT_EQ(LinesStartingWith("[FadeRunner]"), Texts{});
        if (!destroy) {
            rig.SetActive(true);
            Step(3, Tick);
            EXPECT_EQ(Visuals(rig), allOff) << "the fade does not resume";
        }
        ClearScenes();
    }
}

TEST_F(TeleportStartPointTest, ARigOriginGoneBeforeTheEndSwitchesNothingOnButStillRaisesTheEvent)
{
    SceneEntity& rig = SpawnRig(StandardRig);
    TeleportStartPoint& point = StartPointAt("Start", {}, R"({"fadeInDuration": 0})");
    Step(2, Tick);
    // Removes only the component; the rig's entity and the runner on it remain. The runner can
    // still finish, but has no rig origin left through which to switch the visuals.
    platform::Destroy(*rig.GetComponent<platform::RigOrigin>());
    Step(3, Tick);
    EXPECT_EQ(Visuals(rig), allOff);
    EXPECT_EQ(LinesStartingWith("[FadeRunner]"), Texts{});
    EXPECT_EQ(Heard(point).size(), 1u);
    EXPECT_EQ(Runners(rig), 0u);
}

TEST_F(TeleportStartPointTest, TwoStartPointsRunTwoFadesAndTheRigEndsAtTheLastPlacement)
{
    SceneEntity& rig = SpawnRig(StandardRig);
    // Both points wait for the same rig and reach T+1 together. Quick is created first and places
    // first, so Slow's position is the one that remains.
    TeleportStartPoint& quick = StartPointAt("Quick", {1.0f, 0.0f, 0.0f}, R"({"fadeInDuration": 0.5})");
    TeleportStartPoint& slow = StartPointAt("Slow", {2.0f, 0.0f, 0.0f}, R"({"fadeInDuration": 1})");
    Step(2, Tick);
    EXPECT_EQ(rig.WorldPosition(), glm::vec3(2.0f, 0.0f, 0.0f));
    EXPECT_EQ(Overlays().size(), 2u);
    EXPECT_EQ(Runners(rig), 2u);
    for (SceneEntity* overlay : Overlays()) EXPECT_EQ(overlay->GetComponent<platform::Canvas>()->sortingOrder, 9999);

    Step(4, Tick); // T+5: the quick fade ends while the slow overlay still stands
    // The quick fade's end switches on the visuals of the whole rig, although the slow fade is
    // still running and its overlay has just reached alpha 0.
    EXPECT_EQ(Visuals(rig), allOn);
    EXPECT_EQ(Overlays().size(), 1u);
    EXPECT_EQ(Heard(quick).size(), 1u);
    EXPECT_TRUE(Heard(slow).empty());

    // These are T+6, where the slow overlay is removed, and T+7, where its event is raised.
    Step(2, Tick);
    EXPECT_EQ(Heard(slow).size(), 1u);
    EXPECT_EQ(Runners(rig), 0u);
    // The second fade logs its line as well, even though the visuals were already on.
    EXPECT_EQ(LinesStartingWith("[FadeRunner]").size(), 2u);
}

} // namespace
} // namespace loto::test

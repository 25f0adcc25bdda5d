/*
 * Drives a TriggerSwitchToggle through real engine frames and checks what comes out: its state,
 * the rotation it shows, its log lines and its audio playbacks. A test builds the switch from
 * authored fields on an inactive entity, activates it, then moves sphere colliders onto it and off
 * again while stepping the engine. Clock, log and scene are shared by everything in one test, so
 * tests that loop over cases finish each round with EndCase and take touch times relative to the
 * current game time. The parameterised suite at the end feeds lists of touch times through the
 * same fixture to pin down the cooldown.
 */
#include "app/PropsFixture.h"

#include "TriggerSwitchToggle.h"

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/content/AssetStore.h"
#include "platform/content/FieldCodec.h"
#include "platform/core/AuthoredEvent.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/SphereCollider.h"
#include "platform/rendering/Gizmos.h"

#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace loto::test {
namespace {

using platform::SceneEntity;

// The axis about which ShownAngle measures; tests that leave rotationAxis at its default expect
// the turn about it.
const glm::vec3 ZAxis{0.0f, 0.0f, 1.0f};
// Five units from the origin, so a finger of radius 0.05 parked here does not reach the switch.
const glm::vec3 Away{5.0f, 0.0f, 0.0f};
const glm::vec3 OnTheSwitch{0.0f, 0.0f, 0.0f};

/// A switch "Switch" whose entity carries an authored pose and a trigger box, and fingers that touch it.
class SwitchFixture : public PropsFixture {
protected:
    /// The switch with `fields`; `prepare` adds to its entity before its creation runs (default: a trigger box).
    TriggerSwitchToggle& MakeSwitch(std::string_view fields, const std::function<void(SceneEntity&)>& prepare = {})
    {
        // The entity stays inactive until all is in place, so the creation that SetActive starts
        // already sees the authored fields. Activated earlier, startOn and offAngle would arrive
        // after the first pose was chosen.
        SceneEntity& entity = InactiveEntity("Switch");
        entity.SetLocalRotation(AuthoredPose);
        // Runs before the toggle is added, so colliders or an audio source are already on the
        // entity when the toggle's creation looks for them.
        if (prepare) prepare(entity);
        else entity.AddComponent<platform::BoxCollider>().isTrigger = true;
        auto& toggle = entity.AddComponent<TriggerSwitchToggle>();
        // Click() is evaluated for every switch, so the clip is in the asset store even when the
        // fields never refer to "#click".
        SetAuthoredFields(toggle, fields, {{"#click", &Click()}});
        entity.SetActive(true);
        return toggle;
    }

    /// A small solid sphere away from the switch, tagged `tag`.
    SceneEntity& Finger(const std::string& tag = "ControllerTouch")
    {
        SceneEntity& finger = engine.CreateEntity("Finger");
        finger.SetTag(tag);
        // Placed before the collider is added, so the sphere never overlaps a switch at the origin
        // by being created there.
        finger.SetWorldPosition(Away);
        finger.AddComponent<platform::SphereCollider>().radius = 0.05f;
        return finger;
    }

    /// Moves the fingers onto the switch for one frame that ends at game time `time`, then off again in a
    /// frame that takes no time.
    void TouchAt(double time, std::initializer_list<SceneEntity*> fingers) { TouchFor(time - engine.GameTime(), fingers); }

    /// The same with a touching frame of `seconds`.
    void TouchFor(double seconds, std::initializer_list<SceneEntity*> fingers)
    {
        // All fingers arrive before the same step, so their touches share one game time. TouchAt
        // turns an absolute time into a frame length: at game time 0.5, a touch at 0.7 steps by
        // 0.2.
        for (SceneEntity* finger : fingers) finger->SetWorldPosition(OnTheSwitch);
        engine.Step(seconds);
        for (SceneEntity* finger : fingers) finger->SetWorldPosition(Away);
        // The zero-length frame lets the engine see the fingers leave without moving the clock.
        // Without it the next touch would continue the old contact instead of starting a new one.
        engine.Step(0.0);
    }

    /// The angle the switch shows about its axis, from its authored pose.
    static float ShownAngle(const TriggerSwitchToggle& toggle)
    {
        // Measured relative to AuthoredPose, so the untouched switch reads 0 and the default off
        // position reads -40, whatever the tilt of the entity.
        return AngleAbout(AuthoredPose, toggle.Entity().LocalRotation(), ZAxis);
    }

    /// The click clip, kept by the asset store at "Audio/Click".
    platform::AudioClip& Click()
    {
        // Made on the first call; later calls return the same object, which lets tests compare
        // clips by address.
        if (!_click) {
            auto clip = std::make_unique<platform::AudioClip>();
            clip->SetName("Click");
            // The store takes ownership and hands back a base reference. The downcast holds
            // because the object just moved in is an AudioClip.
            _click = &static_cast<platform::AudioClip&>(engine.Assets().Add("Audio/Click", std::move(clip)));
        }
        return *_click;
    }

    // Tilted about X, across the switch's Z axis, so a turn that replaced the authored rotation or
    // was multiplied on the wrong side would show up.
    static inline const glm::quat AuthoredPose = glm::angleAxis(glm::radians(30.0f), glm::vec3(1.0f, 0.0f, 0.0f));

private:
    // Not owning; null until Click() is first called.
    platform::AudioClip* _click = nullptr;
};

// Adds log reading for tests that care about which states were reached rather than about the whole
// log.
class TriggerSwitchToggleTest : public SwitchFixture {
protected:
    /// The "toggled to" lines so far.
    [[nodiscard]] Texts ToggleLines() const
    {
        Texts found;
        // The prefix is 41 characters long, so substr(41) leaves just "ON" or "OFF". The prefix
        // contains the entity name "Switch"; renaming the entity or rewording the message means
        // changing both the text and the number.
        for (const std::string& line : Lines())
            if (line.starts_with("[TriggerSwitchToggle] Switch toggled to: ")) found.push_back(line.substr(41));
        return found;
    }
};

TEST_F(TriggerSwitchToggleTest, WithTheDefaultsItStartsOnAtTheAuthoredPoseAndATouchEasesItOff)
{
    TriggerSwitchToggle& toggle = MakeSwitch("{}");
    SceneEntity& finger = Finger();
    EXPECT_TRUE(toggle.GetSwitchState());
    EXPECT_NEAR(ShownAngle(toggle), 0.0f, 1e-4f);
    Step(10, 0.01);
    EXPECT_NEAR(ShownAngle(toggle), 0.0f, 1e-4f) << "nothing to ease while the state's angle is shown";

    finger.SetWorldPosition(OnTheSwitch);
    Step(1, 0.01);
    EXPECT_FALSE(toggle.GetSwitchState());
    EXPECT_EQ(Lines(), (Texts{"[TriggerSwitchToggle] Switch toggled to: OFF"}));
    // The gap is 40 degrees and a frame of 0.01 s closes a tenth of it, so the angle goes from 0
    // to -4.
    EXPECT_NEAR(ShownAngle(toggle), -4.0f, 1e-4f) << "a tenth of the gap in the frame of the touch";
    Step(1, 0.01);
    // Of the remaining 36 degrees another tenth is closed: -4 - 3.6 = -7.6.
    EXPECT_NEAR(ShownAngle(toggle), -7.6f, 1e-4f);
    Step(1, 0.5);
    // In proportion to its length this 0.5 s frame would cover five times the gap, so the easing
    // has to stop at the target instead of overshooting.
    const glm::quat off = AuthoredPose * glm::angleAxis(glm::radians(-40.0f), ZAxis);
    EXPECT_NEAR(glm::dot(toggle.Entity().LocalRotation(), off), 1.0f, 1e-6f) << "a long frame lands on the target";
    EXPECT_EQ(Lines().size(), 1u) << "staying on the touched switch is no new touch";
}

TEST_F(TriggerSwitchToggleTest, WhenSelectedItDrawsASphereInTheStateColourThenTheTurnedAxisInYellow)
{
    // The authoring tool runs no moments: the switch draws its authored state on an entity not yet created.
    SceneEntity& panel = InactiveEntity("Panel", glm::vec3(1.0f, 2.0f, 3.0f));
    panel.SetLocalRotation(glm::angleAxis(glm::radians(90.0f), glm::vec3(0.0f, 1.0f, 0.0f)));
    SceneEntity& entity = engine.CreateEntity("Switch");
    // Under an inactive parent the switch's creation does not run, so isOn keeps its authored
    // value instead of being replaced by startOn.
    entity.SetParent(&panel, false);
    entity.SetLocalPosition(glm::vec3(0.0f, 0.0f, 0.5f));
    auto& toggle = entity.AddComponent<TriggerSwitchToggle>();
    // The drawing hook is reached through the reflected type, so the component must be registered
    // for this lookup to find it.
    const platform::ReflectedType& type = *platform::TypeRegistry::Find(typeid(TriggerSwitchToggle));
    const platform::Color yellow{1.0f, 0.92156863f, 0.015686275f, 1.0f};

    for (const auto& [fields, colour] : {std::pair{R"({"isOn": true})", platform::Color{0.0f, 1.0f, 0.0f, 1.0f}},
                                         std::pair{R"({"isOn": false})", platform::Color{1.0f, 0.0f, 0.0f, 1.0f}}}) {
        SetAuthoredFields(toggle, fields);
        // A new recorder per round, so the count of two covers this colour's drawing alone.
        platform::Gizmos gizmos;
        type.DrawSelected(toggle, gizmos);
        ASSERT_EQ(gizmos.Primitives().size(), 2u) << fields;
        const platform::Gizmos::Primitive& sphere = gizmos.Primitives()[0];
        const platform::Gizmos::Primitive& ray = gizmos.Primitives()[1];
        EXPECT_EQ(sphere.shape, platform::Gizmos::Primitive::Shape::WireSphere);
        EXPECT_EQ(sphere.color, colour) << fields;
        // The panel's quarter turn about Y takes local Z to world X, so the offset (0, 0, 0.5)
        // lands at (1 + 0.5, 2, 3).
        EXPECT_NEAR(glm::distance(sphere.origin, glm::vec3(1.5f, 2.0f, 3.0f)), 0.0f, 1e-5f);
        EXPECT_FLOAT_EQ(sphere.radius, 0.02f);
        EXPECT_EQ(ray.shape, platform::Gizmos::Primitive::Shape::Ray);
        EXPECT_EQ(ray.color, yellow);
        EXPECT_NEAR(glm::distance(ray.origin, sphere.origin), 0.0f, 1e-6f);
        EXPECT_NEAR(glm::distance(ray.direction, glm::vec3(0.05f, 0.0f, 0.0f)), 0.0f, 1e-6f)
            << "the local Z axis turned by the panel, scaled by 0.05";
    }
}

TEST_F(TriggerSwitchToggleTest, StartingOffShowsTheOffAngleFromCreationWithoutEasing)
{
    // isOn and startOn contradict each other on purpose, to show which one decides the state after
    // creation.
    TriggerSwitchToggle& toggle = MakeSwitch(R"({"startOn": false, "isOn": true, "offAngle": -25})");
    EXPECT_FALSE(toggle.GetSwitchState()) << "the authored state is replaced by startOn";
    EXPECT_NEAR(ShownAngle(toggle), -25.0f, 1e-4f);
    const glm::quat shown = toggle.Entity().LocalRotation();
    Step(3, 0.01);
    // Compared exactly: once the target is shown, later frames must not change even the last bit.
    EXPECT_EQ(toggle.Entity().LocalRotation(), shown);
}

TEST_F(TriggerSwitchToggleTest, TheRotationAxisIsTakenInTheSwitchsOwnFrame)
{
    // An axis of length 2 tells whether it is normalised before use; the expected rotation is
    // built from the unit axis.
    TriggerSwitchToggle& toggle = MakeSwitch(R"({"startOn": false, "rotationAxis": [0, 2, 0], "offAngle": 90})");
    // The turn stands on the right, so it happens in the switch's own tilted frame. With the
    // factors swapped it would go about the parent's Y axis.
    const glm::quat expected = AuthoredPose * glm::angleAxis(glm::radians(90.0f), glm::vec3(0.0f, 1.0f, 0.0f));
    EXPECT_NEAR(glm::dot(toggle.Entity().LocalRotation(), expected), 1.0f, 1e-6f)
        << "the authored rotation followed by the turn about the normalised local axis";
}

TEST_F(TriggerSwitchToggleTest, OnlyCollidersWithTheControllerTagFlipItUnlessTheTagIsEmpty)
{
    struct Case {
        const char* fields;
        const char* fingerTag;
        bool flips;
    };
    // The tag comparison respects case, and an empty controllerTag accepts any collider, even an
    // untagged one.
    const Case cases[] = {
        {"{}", "ControllerTouch", true},
        {"{}", "Hand", false},
        {"{}", "controllertouch", false},
        {R"({"controllerTag": ""})", "Untagged", true},
        {R"({"controllerTag": ""})", "Hand", true},
        {R"({"controllerTag": "Hand"})", "Hand", true},
        {R"({"controllerTag": "Hand"})", "ControllerTouch", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.fields) + " touched by " + c.fingerTag);
        TriggerSwitchToggle& toggle = MakeSwitch(c.fields);
        SceneEntity& finger = Finger(c.fingerTag);
        // The clock keeps running from case to case, so the time is relative to now.
        TouchAt(engine.GameTime() + 1.0, {&finger});
        EXPECT_EQ(toggle.GetSwitchState(), !c.flips);
        EXPECT_EQ(ToggleLines(), c.flips ? Texts{"OFF"} : Texts{});
        // The old switch would otherwise still sit at the origin, where the next case's finger
        // lands, and its log line would count for the next case.
        EndCase({&toggle.Entity(), &finger});
    }
}

TEST_F(TriggerSwitchToggleTest, TwoTouchesAtTheSameGameTimeFlipOnceUnlessThereIsNoCooldown)
{
    struct Case {
        const char* fields;
        Texts toggles;
        bool finalState;
    };
    // The second finger arrives zero seconds after the first. That is short of the default
    // cooldown, but enough for a cooldown of 0 or below, so the switch goes off and on again
    // within one frame.
    const Case cases[] = {
        {"{}", {"OFF"}, false},
        {R"({"toggleCooldown": 0})", {"OFF", "ON"}, true},
        {R"({"toggleCooldown": -1})", {"OFF", "ON"}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fields);
        TriggerSwitchToggle& toggle = MakeSwitch(c.fields);
        SceneEntity& first = Finger();
        SceneEntity& second = Finger();
        TouchAt(engine.GameTime() + 1.0, {&first, &second});
        EXPECT_EQ(ToggleLines(), c.toggles);
        EXPECT_EQ(toggle.GetSwitchState(), c.finalState);
        EndCase({&toggle.Entity(), &first, &second});
    }
}

TEST_F(TriggerSwitchToggleTest, SettingTheStateIsSilentEasedAndLeavesTheCooldownAlone)
{
    TriggerSwitchToggle& toggle = MakeSwitch(R"({"toggleSound": "#click"})");
    SceneEntity& finger = Finger();
    const glm::quat shown = toggle.Entity().LocalRotation();

    toggle.SetSwitchState(true);
    Step(2, 0.01);
    // Exact equality, as setting the current state must not start any easing.
    EXPECT_EQ(toggle.Entity().LocalRotation(), shown) << "the state it already has changes nothing visible";

    toggle.SetSwitchState(false);
    EXPECT_FALSE(toggle.GetSwitchState());
    EXPECT_EQ(toggle.Entity().LocalRotation(), shown) << "no turn at once";
    Step(1, 0.01);
    EXPECT_NEAR(ShownAngle(toggle), -4.0f, 1e-4f);
    Step(1, 1.0);
    EXPECT_NEAR(ShownAngle(toggle), -40.0f, 1e-4f);
    EXPECT_TRUE(Lines().empty());
    EXPECT_TRUE(toggle.Entity().GetComponent<platform::AudioSource>()->Playbacks().empty());

    TouchAt(engine.GameTime() + 0.01, {&finger});
    EXPECT_EQ(ToggleLines(), (Texts{"ON"})) << "a touch right after a state change is not held back";
}

TEST_F(TriggerSwitchToggleTest, TheStateCanBeSetThroughAnAuthoredEvent)
{
    TriggerSwitchToggle& toggle = MakeSwitch("{}");
    platform::AuthoredEvent<> onPressed;
    platform::BoundArgument off;
    off.flag = false;
    // The method is bound by its name as text, so renaming SetSwitchState breaks authored events
    // without a compile error.
    onPressed.AddBinding({&toggle, "SetSwitchState", off});
    onPressed.Raise();
    EXPECT_FALSE(toggle.GetSwitchState());
}

TEST_F(TriggerSwitchToggleTest, AClipGetsASpatialSourceThatDoesNotPlayAtStartAndEachToggleClicksOnce)
{
    TriggerSwitchToggle& toggle = MakeSwitch(R"({"toggleSound": "#click"})");
    SceneEntity& finger = Finger();
    auto* source = toggle.Entity().GetComponent<platform::AudioSource>();
    ASSERT_NE(source, nullptr);
    EXPECT_FALSE(source->playOnAwake);
    EXPECT_EQ(source->spatialBlend, 1.0f);

    // The touches lie 0.5 s apart, beyond the default cooldown of 0.3 s, so both are accepted.
    TouchAt(1.0, {&finger});
    TouchAt(1.5, {&finger});

    ASSERT_EQ(source->Playbacks().size(), 2u) << "the second click does not cut the first off";
    for (const auto& playback : source->Playbacks()) {
        EXPECT_EQ(playback.clip, &Click());
        EXPECT_TRUE(playback.oneShot);
    }
    // Compared without tolerance, which works because 1.0, 0.5 and 1.5 are exact in binary.
    EXPECT_EQ(source->Playbacks()[1].gameTime, 1.5);
}

TEST_F(TriggerSwitchToggleTest, AnAudioSourceAlreadyOnTheEntityIsUsedWithItsOwnSettings)
{
    TriggerSwitchToggle& toggle = MakeSwitch(R"({"toggleSound": "#click"})", [this](SceneEntity& entity) {
        entity.AddComponent<platform::BoxCollider>().isTrigger = true;
        auto& source = entity.AddComponent<platform::AudioSource>();
        // Differs from the 1.0 that a source added by the toggle gets, so overwritten settings
        // would be noticed.
        source.spatialBlend = 0.25f;
        // With a clip of its own the source also plays at start, which accounts for the first of
        // the two playbacks below.
        source.clip = &Click();
    });
    SceneEntity& finger = Finger();
    TouchAt(1.0, {&finger});

    const auto sources = toggle.Entity().GetComponents<platform::AudioSource>();
    ASSERT_EQ(sources.size(), 1u);
    EXPECT_TRUE(sources[0]->playOnAwake);
    EXPECT_EQ(sources[0]->spatialBlend, 0.25f);
    ASSERT_EQ(sources[0]->Playbacks().size(), 2u);
    EXPECT_FALSE(sources[0]->Playbacks()[0].oneShot) << "its own clip played at start";
    EXPECT_TRUE(sources[0]->Playbacks()[1].oneShot) << "the click";
}

TEST_F(TriggerSwitchToggleTest, WithoutAClipOrWithItsSourceGoneTogglesAreSilent)
{
    TriggerSwitchToggle& silent = MakeSwitch("{}");
    EXPECT_EQ(silent.Entity().GetComponent<platform::AudioSource>(), nullptr) << "no source is added without a clip";

    TriggerSwitchToggle& bereft = MakeSwitch(R"({"toggleSound": "#click"})");
    // Moved up three units so that the finger touches this switch and not the silent one left at
    // the origin.
    bereft.Entity().SetWorldPosition({0.0f, 3.0f, 0.0f});
    platform::Destroy(*bereft.Entity().GetComponent<platform::AudioSource>());
    Step();
    SceneEntity& finger = Finger();
    finger.SetWorldPosition({0.0f, 3.0f, 0.0f});
    Step();

    EXPECT_FALSE(bereft.GetSwitchState()) << "the toggle still happens";
    EXPECT_EQ(bereft.Entity().GetComponent<platform::AudioSource>(), nullptr);
}

TEST_F(TriggerSwitchToggleTest, AColliderThatIsNotATriggerIsReportedOnceAtCreation)
{
    const std::string warning =
        "[TriggerSwitchToggle] Switch: its box collider should be set as a trigger for touch detection";
    struct Case {
        const char* name;
        std::function<void(SceneEntity&)> prepare;
        bool warned;
    };
    // One solid collider is enough for the warning, even beside a proper trigger; an entity with
    // no collider gets none.
    const Case cases[] = {
        {"no collider", [](SceneEntity&) {}, false},
        {"a trigger box", [](SceneEntity& e) { e.AddComponent<platform::BoxCollider>().isTrigger = true; }, false},
        {"a solid box", [](SceneEntity& e) { e.AddComponent<platform::BoxCollider>(); }, true},
        {"a solid sphere", [](SceneEntity& e) { e.AddComponent<platform::SphereCollider>(); }, true},
        {"a trigger box and a solid sphere",
         [](SceneEntity& e) {
             e.AddComponent<platform::BoxCollider>().isTrigger = true;
             e.AddComponent<platform::SphereCollider>();
         },
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TriggerSwitchToggle& toggle = MakeSwitch("{}", c.prepare);
        // Two frames pass, so a warning repeated per frame would make the list longer than one.
        Step(2);
        EXPECT_EQ(Lines(platform::LogLevel::Warning), c.warned ? Texts{warning} : Texts{});
        EndCase({&toggle.Entity()});
    }
}

TEST_F(TriggerSwitchToggleTest, AtNinetyFramesASecondATouchAWholeCooldownOfFramesLaterIsAccepted)
{
    // 27 frames of 1/90 s make the default 0.3 s, 54 make 0.6 s; each sums to a little less in single precision.
    struct Case {
        const char* fields;
        int framesLater;
        Texts toggles;
    };
    const Case cases[] = {
        {"{}", 26, {"OFF"}},
        {"{}", 27, {"OFF", "ON"}},
        {R"({"toggleCooldown": 0.6})", 53, {"OFF"}},
        {R"({"toggleCooldown": 0.6})", 54, {"OFF", "ON"}},
    };
    constexpr double frame = 1.0 / 90.0;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.fields) + " " + std::to_string(c.framesLater));
        TriggerSwitchToggle& toggle = MakeSwitch(c.fields);
        SceneEntity& finger = Finger();
        // Puts the first touch well after time zero, at about 0.56 s, so the elapsed time is a
        // difference of two accumulated times.
        Step(50, frame);
        TouchFor(frame, {&finger});
        // The touching frame counts too: for 27 frames, 26 pass without contact and the 27th
        // brings the finger back, 27/90 = 0.3 s after the first touch. With 26 it is about 0.289
        // s, which is too early.
        Step(c.framesLater - 1, frame);
        TouchFor(frame, {&finger});
        EXPECT_EQ(ToggleLines(), c.toggles);
        EndCase({&toggle.Entity(), &finger});
    }
}

/// Touches at the given game times and the states that the accepted ones turn the switch to.
struct CooldownCase {
    // Becomes part of the generated test name, so it must be unique and made of letters and
    // digits.
    const char* name;
    // In ascending order, since TouchAt steps by the difference to the current game time.
    std::vector<double> touches;
    Texts toggles;
};

class TriggerSwitchCooldownTest : public SwitchFixture, public ::testing::WithParamInterface<CooldownCase> {};

TEST_P(TriggerSwitchCooldownTest, TouchesWithinTheCooldownOfTheLastAcceptedOneAreIgnored)
{
    TriggerSwitchToggle& toggle = MakeSwitch("{}");
    SceneEntity& finger = Finger();
    for (double time : GetParam().touches) TouchAt(time, {&finger});
    Texts toggles;
    // Takes the word after the last space of every line, so an unexpected message would also end
    // up in the comparison.
    for (const std::string& line : Lines()) toggles.push_back(line.substr(line.rfind(' ') + 1));
    EXPECT_EQ(toggles, GetParam().toggles);
    // The switch starts on, so an even number of accepted touches leaves it on and an odd number
    // leaves it off.
    EXPECT_EQ(toggle.GetSwitchState(), GetParam().toggles.size() % 2 == 0);
}

// In the list 0.5, 0.7, 0.85 the touch at 0.7 is ignored. The one at 0.85 counts because it comes
// 0.35 s after the accepted touch; measured from 0.7 it would be only 0.15 s and be refused. The
// touch at 0.0 shows that no cooldown runs when the game starts, and the pair 0.5 and 0.8 that a
// full 0.3 s is enough.
INSTANTIATE_TEST_SUITE_P(
    Touches, TriggerSwitchCooldownTest,
    ::testing::Values(CooldownCase{"AtGameTimeZero", {0.0}, {"OFF"}},
                      CooldownCase{"TwoTenthsLater", {0.5, 0.7}, {"OFF"}},
                      CooldownCase{"ThreeTenthsLater", {0.5, 0.8}, {"OFF", "ON"}},
                      CooldownCase{"IgnoredTouchesDoNotRestartTheCooldown", {0.5, 0.7, 0.85}, {"OFF", "ON"}},
                      CooldownCase{"SpacedOut", {0.5, 1.0, 1.5}, {"OFF", "ON", "OFF"}}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace loto::test

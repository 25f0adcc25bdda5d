#include "app/PropsFixture.h"

#include "PushButtonToggleHandler.h"

#include "platform/rendering/Light.h"
#include "platform/xr/XRPokeFilter.h"

#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace loto::test {
namespace {

using platform::Light;
using platform::SceneEntity;
using platform::XRPokeFilter;

const std::string On = "Button Toggled! Light is now: ON";
const std::string Off = "Button Toggled! Light is now: OFF";
const std::string MissingFilter =
    "PushButtonToggleHandler: poke filter missing (none assigned and none on the entity); switching off";

class PushButtonToggleHandlerTest : public PropsFixture {
protected:
    PushButtonToggleHandlerTest() : lamp(engine.CreateEntity("Lamp").AddComponent<Light>()) {}

    /// A button "Button" with a poke filter of its own and the handler with `fields` ("#lamp" is the light).
    PushButtonToggleHandler& MakeButton(std::string_view fields = R"({"testLight": "#lamp"})", bool withFilter = true,
                                        std::map<std::string, platform::Object*> objects = {})
    {
        SceneEntity& entity = InactiveEntity("Button");
        if (withFilter) entity.AddComponent<XRPokeFilter>();
        auto& handler = entity.AddComponent<PushButtonToggleHandler>();
        objects.emplace("#lamp", &lamp);
        SetAuthoredFields(handler, fields, objects);
        entity.SetActive(true);
        return handler;
    }

    static XRPokeFilter& FilterOf(const PushButtonToggleHandler& handler)
    {
        return *handler.Entity().GetComponent<XRPokeFilter>();
    }

    /// Steps to game time `time`, then reports the poke strength there.
    void ReportAt(double time, XRPokeFilter& filter, float strength)
    {
        if (time > engine.GameTime()) StepTo(time);
        filter.SetInteractionStrength(strength);
    }

    Light& lamp;
};

TEST_F(PushButtonToggleHandlerTest, TheFirstEnablingSwitchesTheLightOffSilently)
{
    ASSERT_TRUE(lamp.IsEnabled());
    MakeButton();
    EXPECT_FALSE(lamp.IsEnabled());
    EXPECT_TRUE(Lines().empty());
}

TEST_F(PushButtonToggleHandlerTest, EachNewPressPastTheThresholdTogglesOnceWhileHoldingDoesNothingMore)
{
    XRPokeFilter& filter = FilterOf(MakeButton());
    struct Report {
        double time;
        float strength;
        bool lightOn;
    };
    const Report reports[] = {{1.0, 0.6f, true}, {2.0, 0.8f, true}, {3.0, 0.3f, true}, {4.0, 0.7f, false}};
    for (const Report& report : reports) {
        SCOPED_TRACE(report.strength);
        ReportAt(report.time, filter, report.strength);
        EXPECT_EQ(lamp.IsEnabled(), report.lightOn);
    }
    EXPECT_EQ(Lines(), (Texts{On, Off}));
}

TEST_F(PushButtonToggleHandlerTest, AStrengthEqualToTheThresholdCountsAsPressed)
{
    struct Case {
        const char* fields;
        float strength;
        bool toggles;
    };
    const Case cases[] = {
        {R"({"testLight": "#lamp"})", 0.5f, true},
        {R"({"testLight": "#lamp"})", 0.49f, false},
        {R"({"testLight": "#lamp", "triggerThreshold": 1})", 1.0f, true},
        {R"({"testLight": "#lamp", "triggerThreshold": 1})", 0.99f, false},
        {R"({"testLight": "#lamp", "triggerThreshold": 0})", 0.01f, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.fields) + " at " + std::to_string(c.strength));
        PushButtonToggleHandler& handler = MakeButton(c.fields);
        ReportAt(engine.GameTime() + 1.0, FilterOf(handler), c.strength);
        EXPECT_EQ(Lines(), c.toggles ? Texts{On} : Texts{});
        EXPECT_EQ(lamp.IsEnabled(), c.toggles);
        EndCase({&handler.Entity()});
    }
}

TEST_F(PushButtonToggleHandlerTest, APressWithinTheCooldownIsLostWhileHeldAndALaterPressToggles)
{
    XRPokeFilter& filter = FilterOf(MakeButton());
    ReportAt(1.0, filter, 0.9f);
    ReportAt(1.05, filter, 0.1f);
    ReportAt(1.1, filter, 0.9f);
    EXPECT_EQ(Lines(), (Texts{On})) << "0.1 seconds after the toggle";
    ReportAt(1.25, filter, 1.0f);
    EXPECT_EQ(Lines(), (Texts{On})) << "still the same press";
    ReportAt(1.3, filter, 0.0f);
    ReportAt(1.35, filter, 0.6f);
    EXPECT_EQ(Lines(), (Texts{On, Off})) << "a new press after the cooldown";
}

TEST_F(PushButtonToggleHandlerTest, APressTwoTenthsAfterTheLastToggleToggles)
{
    XRPokeFilter& filter = FilterOf(MakeButton());
    ReportAt(0.5, filter, 0.9f);
    ReportAt(0.6, filter, 0.0f);
    ReportAt(0.7, filter, 0.9f);
    EXPECT_EQ(Lines(), (Texts{On, Off}));
}

TEST_F(PushButtonToggleHandlerTest, AtNinetyFramesASecondAPressAWholeCooldownOfFramesLaterToggles)
{
    // 18 frames of 1/90 s make the default 0.2 s and 27 make 0.3 s, which they sum to a little less than.
    struct Case {
        const char* fields;
        int framesLater;
        Texts toggles;
    };
    const Case cases[] = {
        {R"({"testLight": "#lamp"})", 17, {On}},
        {R"({"testLight": "#lamp"})", 18, {On, Off}},
        {R"({"testLight": "#lamp", "cooldownDuration": 0.3})", 26, {On}},
        {R"({"testLight": "#lamp", "cooldownDuration": 0.3})", 27, {On, Off}},
    };
    constexpr double frame = 1.0 / 90.0;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.fields) + " " + std::to_string(c.framesLater));
        PushButtonToggleHandler& handler = MakeButton(c.fields);
        XRPokeFilter& filter = FilterOf(handler);
        Step(50, frame);
        filter.SetInteractionStrength(1.0f);
        Step(1, frame);
        filter.SetInteractionStrength(0.0f);
        Step(c.framesLater - 1, frame);
        filter.SetInteractionStrength(1.0f);
        EXPECT_EQ(Lines(), c.toggles);
        EndCase({&handler.Entity()});
    }
}

TEST_F(PushButtonToggleHandlerTest, APressAtGameTimeZeroToggles)
{
    XRPokeFilter& filter = FilterOf(MakeButton());
    ASSERT_EQ(engine.GameTime(), 0.0);
    filter.SetInteractionStrength(1.0f);
    EXPECT_EQ(Lines(), (Texts{On}));
    EXPECT_TRUE(lamp.IsEnabled());
}

TEST_F(PushButtonToggleHandlerTest, ThePressStateOutlastsADisableSoTheNextPressNeedsARelease)
{
    PushButtonToggleHandler& handler = MakeButton();
    XRPokeFilter& filter = FilterOf(handler);
    ReportAt(1.0, filter, 0.8f);
    handler.SetEnabled(false);
    EXPECT_EQ(filter.SubscriberCount(), 0u) << "disabling drops the subscription";
    ReportAt(2.0, filter, 0.0f);
    lamp.SetEnabled(false);

    handler.SetEnabled(true);
    EXPECT_TRUE(lamp.IsEnabled()) << "enabling shows the button's state again";
    ReportAt(3.0, filter, 0.9f);
    EXPECT_EQ(Lines(), (Texts{On})) << "the release came while disabled and went unheard";
    ReportAt(4.0, filter, 0.2f);
    ReportAt(5.0, filter, 0.9f);
    EXPECT_EQ(Lines(), (Texts{On, Off}));
}

TEST_F(PushButtonToggleHandlerTest, EnablingWhileTheFilterIsPressedWaitsForTheNextChange)
{
    SceneEntity& entity = InactiveEntity("Button");
    auto& filter = entity.AddComponent<XRPokeFilter>();
    filter.SetInteractionStrength(0.9f);
    entity.AddComponent<PushButtonToggleHandler>();
    entity.SetActive(true);
    EXPECT_TRUE(Lines().empty()) << "subscribing does not report the current state";
    filter.SetInteractionStrength(0.9f);
    EXPECT_TRUE(Lines().empty()) << "the same strength is no change";
    filter.SetInteractionStrength(0.95f);
    EXPECT_EQ(Lines(), (Texts{On}));
}

TEST_F(PushButtonToggleHandlerTest, WithoutAPokeFilterItLogsAnErrorAndSwitchesItselfOffUntilEnabledAgain)
{
    PushButtonToggleHandler& handler = MakeButton(R"({"testLight": "#lamp"})", false);
    EXPECT_FALSE(handler.IsEnabled());
    ASSERT_EQ(log->Entries().size(), 1u);
    EXPECT_EQ(log->Entries()[0].level, platform::LogLevel::Error);
    EXPECT_EQ(log->Entries()[0].message, MissingFilter);
    EXPECT_EQ(log->Entries()[0].context, handler.Id());
    EXPECT_TRUE(lamp.IsEnabled()) << "the light is left alone";

    auto& filter = handler.Entity().AddComponent<XRPokeFilter>();
    handler.SetEnabled(true);
    EXPECT_TRUE(handler.IsEnabled()) << "enabling searches again";
    EXPECT_EQ(filter.SubscriberCount(), 1u);
    EXPECT_FALSE(lamp.IsEnabled());
}

TEST_F(PushButtonToggleHandlerTest, AnAssignedFilterIsUsedAndTheOwnOneReplacesItOnceItIsGone)
{
    auto& remote = engine.CreateEntity("Panel").AddComponent<XRPokeFilter>();
    PushButtonToggleHandler& handler = MakeButton(R"({"testLight": "#lamp", "pokeFilter": "#remote"})", true,
                                                  {{"#remote", &remote}});
    XRPokeFilter& own = FilterOf(handler);
    EXPECT_EQ(remote.SubscriberCount(), 1u);
    EXPECT_EQ(own.SubscriberCount(), 0u);

    handler.SetEnabled(false);
    platform::Destroy(remote.Entity());
    Step();
    handler.SetEnabled(true);
    EXPECT_EQ(own.SubscriberCount(), 1u);
    own.SetInteractionStrength(1.0f);
    EXPECT_EQ(Lines(), (Texts{On}));
}

TEST_F(PushButtonToggleHandlerTest, WithoutALightTheStateStillFlipsAndIsLogged)
{
    PushButtonToggleHandler& handler = MakeButton("{}");
    XRPokeFilter& filter = FilterOf(handler);
    ReportAt(1.0, filter, 1.0f);
    ReportAt(2.0, filter, 0.0f);
    ReportAt(3.0, filter, 1.0f);
    EXPECT_EQ(Lines(), (Texts{On, Off}));
    EXPECT_TRUE(lamp.IsEnabled()) << "an unassigned light is not touched";
}

TEST_F(PushButtonToggleHandlerTest, DestroyingTheButtonEndsItsSubscription)
{
    auto& remote = engine.CreateEntity("Panel").AddComponent<XRPokeFilter>();
    PushButtonToggleHandler& handler =
        MakeButton(R"({"pokeFilter": "#remote"})", false, {{"#remote", &remote}});
    ASSERT_EQ(remote.SubscriberCount(), 1u);
    platform::Destroy(handler);
    Step();
    EXPECT_EQ(remote.SubscriberCount(), 0u);
    remote.SetInteractionStrength(1.0f);
    EXPECT_TRUE(Lines().empty());
}

} // namespace
} // namespace loto::test

/*
 * Checks a component that sets its entity's vertical scale once, on its first enabling, to -1 on a
 * device and to 1 in the simulator. Each test puts the XR runtime into a state, creates a model
 * and compares both the scale and the exact log lines. State must be arranged before the model
 * exists, because the component acts while it is being added.
 */
#include "app/PropsFixture.h"

#include "Patch/ControllerOrientationFix.h"

#include "platform/core/Application.h"
#include "platform/xr/XRManager.h"
#include "platform/xr/XRRuntime.h"
#include "platform/xr/XRSettings.h"

#include <functional>
#include <string>
#include <vector>

namespace loto::test {
namespace {

using Patch::ControllerOrientationFix;
using platform::DeviceProfile;
using platform::RuntimePlatform;

const std::string EnabledLine = "[ControllerOrientationFix] Component enabled on Controller Model";
const std::string DeviceLine = "[ControllerOrientationFix] DEVICE MODE - Setting Y scale to -1";
const std::string SimulatorLine = "[ControllerOrientationFix] SIMULATOR MODE - Setting Y scale to 1";

class ControllerOrientationFixTest : public PropsFixture {
protected:
    /// A controller model with the authored scale, carrying the fix; its enabling runs inside this call.
    platform::SceneEntity& Model(glm::vec3 scale)
    {
        // The scale is set before the component is added, since the component overwrites y as it
        // is enabled; the other order would undo its work.
        platform::SceneEntity& model = engine.CreateEntity("Controller Model");
        model.SetLocalScale(scale);
        model.AddComponent<ControllerOrientationFix>();
        return model;
    }
};

TEST_F(ControllerOrientationFixTest, TheFirstEnablingSetsTheVerticalScaleByDeviceOrSimulator)
{
    struct Case {
        const char* name;
        std::function<void(platform::XRRuntime&)> arrange;
        const char* xrActive;
        const char* platformName;
        float y;
    };
    // Running XR or the Android platform is each enough for -1, and only when both are absent is y
    // set to 1. Each case applies a profile first, which brings back the manager or settings an
    // earlier case removed.
    const Case cases[] = {
        {"desktop simulator", [](platform::XRRuntime& xr) { xr.ApplyProfile(DeviceProfile::Simulator); }, "False",
         "LinuxPlayer", 1.0f},
        {"headset with XR running", [](platform::XRRuntime& xr) { xr.ApplyProfile(DeviceProfile::Quest); }, "True",
         "Android", -1.0f},
        {"Android before XR initialisation completes",
         [](platform::XRRuntime& xr) {
             xr.ApplyProfile(DeviceProfile::Quest);
             xr.Settings()->Manager()->SetInitializationComplete(false);
         },
         "False", "Android", -1.0f},
        {"Android without a manager",
         [](platform::XRRuntime& xr) {
             xr.ApplyProfile(DeviceProfile::Quest);
             xr.Settings()->RemoveManager();
         },
         "False", "Android", -1.0f},
        {"XR running on a desktop platform",
         [this](platform::XRRuntime& xr) {
             xr.ApplyProfile(DeviceProfile::OtherXR);
             // Comes after the profile, which sets a platform of its own and would otherwise
             // overwrite this one.
             engine.SetPlatform(RuntimePlatform::LinuxPlayer);
         },
         "True", "LinuxPlayer", -1.0f},
        {"desktop without management settings",
         [](platform::XRRuntime& xr) {
             xr.ApplyProfile(DeviceProfile::Simulator);
             xr.RemoveSettings();
         },
         "False", "LinuxPlayer", 1.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.arrange(engine.XR());
        // Cleared after arranging and before the model is made, so only the component's own lines
        // are compared.
        log->Clear();
        platform::SceneEntity& model = Model({0.5f, 2.0f, -3.0f});

        const std::string modeLine = c.y < 0.0f ? DeviceLine : SimulatorLine;
        EXPECT_EQ(Lines(), (Texts{EnabledLine, "[ControllerOrientationFix] XR Active: " + std::string(c.xrActive),
                                  "[ControllerOrientationFix] Platform: " + std::string(c.platformName), modeLine}));
        // y is replaced, not multiplied: 2 becomes -1 on a device and not -2.
        EXPECT_EQ(model.LocalScale(), glm::vec3(0.5f, c.y, -3.0f)) << "x and z kept, y replaced whatever its sign";
        platform::Destroy(model);
        // Lets the destroyed model go before the next case creates one of the same name.
        Step();
    }
}

TEST_F(ControllerOrientationFixTest, LaterEnablingsWriteOnlyTheEnabledLineAndLeaveTheScaleAlone)
{
    engine.XR().ApplyProfile(DeviceProfile::Quest);
    platform::SceneEntity& model = Model({1.0f, 1.0f, 1.0f});
    auto& fix = *model.GetComponent<ControllerOrientationFix>();
    ASSERT_EQ(model.LocalScale().y, -1.0f);
    model.SetLocalScale({1.0f, 4.0f, 1.0f});
    // With y at 4 and the profile changed, a second run would be seen: it would write 1, or -1 if
    // it had kept the first decision.
    engine.XR().ApplyProfile(DeviceProfile::Simulator);
    log->Clear();

    fix.SetEnabled(false);
    fix.SetEnabled(true);
    model.SetActive(false);
    model.SetActive(true);

    // One line for switching the component back on and one for switching its entity back on; the
    // mode is not decided again.
    EXPECT_EQ(Lines(), (Texts{EnabledLine, EnabledLine}));
    EXPECT_EQ(model.LocalScale().y, 4.0f);
}

TEST_F(ControllerOrientationFixTest, EveryNewCopyActsOnceAgain)
{
    platform::SceneEntity& model = Model({1.0f, 1.0f, 1.0f});
    engine.XR().ApplyProfile(DeviceProfile::Quest);
    log->Clear();

    // The original has already acted, but that fact is not carried into the copy, which decides
    // afresh from the current profile. Its log line has the copy's own name.
    platform::SceneEntity& copy = engine.Copy(model);

    EXPECT_EQ(Lines(), (Texts{"[ControllerOrientationFix] Component enabled on Controller Model(Clone)",
                              "[ControllerOrientationFix] XR Active: True", "[ControllerOrientationFix] Platform: Android",
                              DeviceLine}));
    EXPECT_EQ(copy.LocalScale().y, -1.0f);
    EXPECT_EQ(model.LocalScale().y, 1.0f) << "the original set its scale in the simulator and keeps it";
}

} // namespace
} // namespace loto::test

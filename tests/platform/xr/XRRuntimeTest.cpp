/*
 * Checks what the XR side reports after a device profile is applied to the engine: settings,
 * manager, displays, model, platform and eye texture size, and separately where a ray interactor
 * points. Profiles are changed through engine.XR() and the results are mostly read back through
 * static functions. Applying a profile replaces what the one before it reported, which the tests
 * use by switching profiles on one engine.
 */
#include "EngineFixture.h"

#include "platform/core/Application.h"
#include "platform/core/SceneEntity.h"
#include "platform/xr/XRDevice.h"
#include "platform/xr/XRDisplaySubsystem.h"
#include "platform/xr/XREyeTexture.h"
#include "platform/xr/XRManager.h"
#include "platform/xr/XRRayInteractor.h"
#include "platform/xr/XRRuntime.h"
#include "platform/xr/XRSettings.h"

#include <glm/gtc/quaternion.hpp>
#include <limits>

#include <string>
#include <utility>
#include <vector>

namespace loto::test {
namespace {

using platform::DeviceProfile;
using platform::RuntimePlatform;
using platform::XRDisplaySubsystem;

using XRRuntimeTest = EngineFixture;

/// What one profile reports, the displays as (descriptor identifier, running).
struct ProfileCase {
    DeviceProfile profile;
    bool managerPresent;
    bool initializationComplete;
    // Compared as a list, so the order of the displays counts as well as their states.
    std::vector<std::pair<std::string, bool>> displays;
    std::string model;
    RuntimePlatform platform;
};

std::vector<std::pair<std::string, bool>> Listed()
{
    std::vector<std::pair<std::string, bool>> listed;
    for (const XRDisplaySubsystem& display : XRDisplaySubsystem::All())
        listed.emplace_back(display.DescriptorId(), display.IsRunning());
    return listed;
}

TEST_F(XRRuntimeTest, EachDeviceProfileReportsItsManagementDisplaysModelAndPlatform)
{
    const ProfileCase cases[] = {
        {DeviceProfile::Quest, true, true, {{"oculus display", true}}, "Oculus Quest 3", RuntimePlatform::Android},
        {DeviceProfile::OtherXR, true, true, {{"oculus display", false}, {"generic xr display", true}},
         "Generic XR Headset", RuntimePlatform::Android},
        {DeviceProfile::Simulator, false, false, {}, "Desktop PC (Simulator)", RuntimePlatform::LinuxPlayer},
    };
    for (const ProfileCase& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.profile));
        // The profiles follow each other on one engine, so the Simulator row also shows that the
        // displays of the headset before it are gone.
        engine.XR().ApplyProfile(c.profile);
        platform::XRSettings* settings = platform::XRSettings::Running();
        ASSERT_NE(settings, nullptr);
        platform::XRManager* manager = settings->Manager();
        EXPECT_EQ(manager != nullptr, c.managerPresent);
        EXPECT_EQ(manager && manager->IsInitializationComplete(), c.initializationComplete);
        EXPECT_EQ(Listed(), c.displays);
        EXPECT_EQ(platform::XRDevice::Model(), c.model);
        EXPECT_EQ(platform::Application::Platform(), c.platform);
    }
}

TEST_F(XRRuntimeTest, AFreshRuntimeIsTheDesktopSimulator)
{
    EXPECT_NE(platform::XRSettings::Running(), nullptr);
    EXPECT_EQ(platform::XRSettings::Running()->Manager(), nullptr);
    EXPECT_TRUE(XRDisplaySubsystem::All().empty());
    EXPECT_EQ(platform::XRDevice::Model(), "Desktop PC (Simulator)");
    EXPECT_EQ(platform::XREyeTexture::Width(), 0);
}

TEST_F(XRRuntimeTest, RemovedSettingsAndManagersReadAsDestroyed)
{
    engine.XR().ApplyProfile(DeviceProfile::Quest);
    // These references outlive the objects they name, so that IsDestroyed can be asked after the
    // removal; a plain pointer would dangle.
    platform::Ref<platform::XRSettings> settings = platform::XRSettings::Running();
    platform::Ref<platform::XRManager> manager = settings->Manager();

    settings->RemoveManager();
    EXPECT_TRUE(manager.IsDestroyed());
    EXPECT_EQ(settings->Manager(), nullptr);

    engine.XR().RemoveSettings();
    EXPECT_TRUE(settings.IsDestroyed());
    EXPECT_EQ(platform::XRSettings::Running(), nullptr);
}

TEST_F(XRRuntimeTest, TheEyeTextureSizeFollowsTheResolutionScaleAtOnce)
{
    struct Case {
        float scale;
        int width;
        int height;
    };
    engine.XR().ApplyProfile(DeviceProfile::Quest);
    for (const Case& c : {Case{1.0f, 2064, 2208}, Case{1.4f, 2890, 3091}, Case{0.5f, 1032, 1104}, Case{3.0f, 6192, 6624},
                          Case{-1.0f, 0, 0}, Case{3e6f, std::numeric_limits<int>::max(), std::numeric_limits<int>::max()},
                          Case{1e6f, 2064000000, std::numeric_limits<int>::max()},
                          Case{std::numeric_limits<float>::infinity(), std::numeric_limits<int>::max(),
                               std::numeric_limits<int>::max()}}) {
        SCOPED_TRACE(c.scale);
        platform::XREyeTexture::SetResolutionScale(c.scale);
        // The scale reads back as it was set, even where the size is limited.
        EXPECT_EQ(platform::XREyeTexture::ResolutionScale(), c.scale);
        EXPECT_EQ(platform::XREyeTexture::Width(), c.width);
        EXPECT_EQ(platform::XREyeTexture::Height(), c.height);
    }

    // The simulator has no eye texture size to scale, so both sides stay 0 at any of these scales.
    engine.XR().ApplyProfile(DeviceProfile::Simulator);
    platform::XREyeTexture::SetResolutionScale(1.4f);
    EXPECT_EQ(platform::XREyeTexture::Width(), 0);
    EXPECT_EQ(platform::XREyeTexture::Height(), 0);
}

TEST_F(XRRuntimeTest, ARayInteractorPointsFromItsEntityAlongItsWorldForwardAxis)
{
    LoadedScene();
    platform::SceneEntity& rig = engine.CreateEntity("Rig");
    rig.SetLocalPosition({1, 0, 0});
    // A quarter turn about y carries +z to +x: the hand's (0, 1, 2) becomes (2, 1, 0), and the
    // rig's (1, 0, 0) added gives the origin (3, 1, 0). The forward axis is the hand's +z, which
    // ends up as (1, 0, 0).
    rig.SetLocalRotation(glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0)));
    platform::SceneEntity& hand = engine.CreateEntity("Hand");
    hand.SetParent(&rig, false);
    hand.SetLocalPosition({0, 1, 2});
    auto& ray = hand.AddComponent<platform::XRRayInteractor>();

    const glm::vec3 origin = ray.RayOrigin();
    const glm::vec3 direction = ray.RayDirection();
    EXPECT_NEAR(origin.x, 3.0f, 1e-5f);
    EXPECT_NEAR(origin.y, 1.0f, 1e-5f);
    EXPECT_NEAR(origin.z, 0.0f, 1e-5f);
    EXPECT_NEAR(direction.x, 1.0f, 1e-5f);
    EXPECT_NEAR(direction.y, 0.0f, 1e-5f);
    EXPECT_NEAR(direction.z, 0.0f, 1e-5f);
}

} // namespace
} // namespace loto::test

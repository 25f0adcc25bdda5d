#include "EngineFixture.h"

#include "Registration.h"
#include "Systems/Player/PlayerManager.h"

#include "platform/content/AssetStore.h"
#include "platform/content/ContentFiles.h"
#include "platform/content/RuntimeAssetFolder.h"
#include "platform/content/SceneManager.h"
#include "platform/content/TemplateObject.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneEntity.h"
#include "platform/xr/AffordanceStateProvider.h"
#include "platform/xr/HandOVRBridge.h"
#include "platform/xr/OVRCameraRig.h"
#include "platform/xr/OVRControllerHelper.h"
#include "platform/xr/OVRManager.h"
#include "platform/xr/RigOrigin.h"
#include "platform/xr/XRRuntime.h"

#include <glm/gtc/quaternion.hpp>

#include <cctype>
#include <map>
#include <ostream>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace loto::test {
namespace {

using platform::DeviceProfile;
using platform::SceneEntity;
using platform::XRDisplaySubsystem;
using Systems::Player::PlayerManager;

/// A part whose registered type name begins with the vendor prefix in lower case.
class LegacyPart : public platform::LifecycleComponent {
public:
    template <typename T>
    static void Reflect(platform::TypeBuilder<T>&)
    {
    }
};

const std::string DetectedTrue = "[PlayerManager] Detected XR Platform - Is Meta Device: True";
const std::string DetectedFalse = "[PlayerManager] Detected XR Platform - Is Meta Device: False";
const std::string MissingTemplate = "[PlayerManager] PlayerManager template not found at 'Utility/PlayerManager'. "
                                    "Make sure the template exists in the content folder.";

std::string Disabled(std::string_view type)
{
    return "[PlayerManager] Disabled " + std::string(type) + " for cross-platform compatibility.";
}

/// The manager's template: a PlayerManager whose rig template is `rigReference`, and a vendor part.
std::string ManagerTemplate(std::string_view rigReference = "\"@Utility/XRRig\"", bool active = true)
{
    return std::string(R"({"kind": "template", "entity": {"name": "Manager Template", "active": )") +
           (active ? "true" : "false") + R"(, "components": [
  {"type": "PlayerManager", "fields": {"xrOrigin": )" + std::string(rigReference) + R"(,
    "missionStatus": "Available", "activeMissionCode": "LOTO_ELEC_01"}},
  {"type": "OVRManager"}]}})";
}

/// A rig placed away from the origin. In hierarchy order its vendor parts are: MRUKRoom and OVRCameraRig on
/// the root; OVRControllerHelper and HandOVRBridge on the left controller; on the inactive right controller
/// an OVRControllerHelper authored off and an "ovrLegacyPart". Three affordance providers, one of them
/// authored off and one on the inactive controller.
std::string RigTemplate(std::string_view name = "XR Origin")
{
    return R"({"kind": "template", "entity": {"name": ")" + std::string(name) + R"(",
  "position": [3, 0, -2], "rotation": [0, 90, 0],
  "components": [{"type": "RigOrigin"}, {"type": "MRUKRoom"}, {"type": "OVRCameraRig"}],
  "children": [
    {"name": "Camera Offset", "children": [
      {"name": "Main Camera", "components": [{"type": "AffordanceStateProvider"}]}]},
    {"name": "Left Controller", "components": [
      {"type": "XRRayInteractor"}, {"type": "AffordanceStateProvider", "enabled": false},
      {"type": "OVRControllerHelper"}, {"type": "HandOVRBridge"}]},
    {"name": "Right Controller", "active": false, "components": [
      {"type": "XRRayInteractor"}, {"type": "AffordanceStateProvider"},
      {"type": "OVRControllerHelper", "enabled": false}, {"type": "ovrLegacyPart"}]}]}})";
}

class PlayerManagerTest : public EngineFixture {
protected:
    PlayerManagerTest()
    {
        loto::RegisterTypes();
        platform::TypeRegistry::RegisterComponent<LegacyPart>("ovrLegacyPart");
        loto::RegisterHooks(engine);
    }

    /// Makes the engine's store read these files (content path to JSON text), with the scene manager's
    /// template that the launch's after-first-scene hook copies.
    void UseContent(std::map<std::string, std::string, std::less<>> files)
    {
        files.emplace("Utility/GameSceneManager",
                      R"({"kind": "template", "entity": {"name": "GameSceneManager", "components": [{"type": "GameSceneManager"}]}})");
        engine.SetAssets(std::make_unique<platform::AssetStore>(platform::ContentFiles::InMemory(std::move(files))));
    }

    /// The launch with an empty first scene; the start-up hook runs inside.
    platform::Scene& Launch(const std::function<void(platform::Scene&)>& populate = {})
    {
        return engine.Launch("Training", "Scenes/Training", populate);
    }

    [[nodiscard]] static PlayerManager* Manager() { return PlayerManager::Current().Get(); }
    [[nodiscard]] static platform::RigOrigin* Rig() { return Manager() ? Manager()->player().Get() : nullptr; }

    /// The manager's lines, in order.
    [[nodiscard]] std::vector<std::string> ManagerLines() const
    {
        std::vector<std::string> lines;
        for (const std::string& line : Lines())
            if (line.starts_with("[PlayerManager] ")) lines.push_back(line);
        return lines;
    }

    [[nodiscard]] std::vector<bool> ProviderStates() const
    {
        std::vector<bool> states;
        for (auto* provider : Rig()->Entity().GetComponentsInChildren<platform::AffordanceStateProvider>(true))
            states.push_back(provider->IsEnabled());
        return states;
    }
};

TEST_F(PlayerManagerTest, TheStartUpCopiesTheManagerTemplateKeepsItAcrossLoadsAndNamesItPlayerManager)
{
    UseContent({{"Utility/PlayerManager", ManagerTemplate()}, {"Utility/XRRig", RigTemplate()}});
    Launch();

    PlayerManager* manager = Manager();
    ASSERT_NE(manager, nullptr);
    EXPECT_EQ(PlayerManager::Instance(), manager);
    EXPECT_EQ(manager->Entity().Name(), "PlayerManager");
    EXPECT_EQ(manager->Entity().GetScene(), &engine.PersistentScene());
    EXPECT_NE(manager->Entity().GetComponent<platform::OVRManager>(), nullptr);
    EXPECT_EQ(manager->missionStatus, Mission::Model::MissionStatus::Available);
    EXPECT_EQ(manager->activeMissionCode, "LOTO_ELEC_01");
    EXPECT_TRUE(Lines(platform::LogLevel::Error).empty());
    EXPECT_TRUE(Lines(platform::LogLevel::Warning).empty());
}

TEST_F(PlayerManagerTest, TheRigTemplateThatOnlyThePersistentManagerReferencesSurvivesAFreeing)
{
    UseContent({{"Utility/PlayerManager", ManagerTemplate()}, {"Utility/XRRig", RigTemplate()}});
    Launch();
    Step(2);
    const platform::Ref<platform::TemplateObject> rigTemplate =
        platform::RuntimeAssetFolder::Load<platform::TemplateObject>("Utility/XRRig");
    const platform::Ref<platform::TemplateObject> managerTemplate =
        platform::RuntimeAssetFolder::Load<platform::TemplateObject>("Utility/PlayerManager");
    ASSERT_TRUE(rigTemplate && managerTemplate);

    // The launch's scene goes with the rig copied into it; the manager's authored rig reference stays.
    platform::Scene& next = engine.CreateScene("Office");
    engine.FinishLoading(next);
    engine.SetActiveScene(next);
    engine.Scenes().UnloadSceneAsync("Training");
    engine.Scenes().UnloadUnusedAssets();
    Step();
    ASSERT_NE(Manager(), nullptr);
    EXPECT_EQ(Rig(), nullptr);
    EXPECT_TRUE(rigTemplate);
    EXPECT_EQ(platform::RuntimeAssetFolder::Load<platform::TemplateObject>("Utility/XRRig"), rigTemplate.Get());
    EXPECT_TRUE(managerTemplate.IsDestroyed()) << "nothing holds the manager's own template once it is copied";
}

TEST_F(PlayerManagerTest, TheProgressRecordStartsLockedAndEmpty)
{
    LoadedScene();
    auto& manager = engine.CreateEntity("Manager").AddComponent<PlayerManager>();
    EXPECT_EQ(manager.missionStatus, Mission::Model::MissionStatus::Locked);
    EXPECT_TRUE(manager.activeMissionCode.empty());
    EXPECT_TRUE(manager.activeStepCode.empty());
    EXPECT_EQ(manager.currentStepIndex, 0);
    EXPECT_TRUE(manager.completedSteps.empty());
    EXPECT_TRUE(manager.UnparentOnAwake);
    EXPECT_TRUE(manager.player().IsUnset());
}

/// A rig template's name and the name its live copy ends up with.
struct NameCase {
    const char* templateName;
    const char* rigName;
};

void PrintTo(const NameCase& c, std::ostream* os) { *os << '"' << c.templateName << '"'; }

class PlayerManagerRigNameTest : public PlayerManagerTest, public ::testing::WithParamInterface<NameCase> {};

TEST_P(PlayerManagerRigNameTest, TheRigIsCopiedIntoTheFirstSceneAtTheWorldOriginUnderItsTemplatesName)
{
    UseContent({{"Utility/PlayerManager", ManagerTemplate()}, {"Utility/XRRig", RigTemplate(GetParam().templateName)}});
    platform::Scene& first = Launch();

    platform::RigOrigin* rig = Rig();
    ASSERT_NE(rig, nullptr);
    const SceneEntity& entity = rig->Entity();
    EXPECT_EQ(entity.Name(), GetParam().rigName);
    EXPECT_EQ(entity.GetScene(), &first);
    EXPECT_EQ(entity.Parent(), nullptr);
    EXPECT_EQ(entity.Children().size(), 3u);
    EXPECT_EQ(entity.WorldPosition(), glm::vec3(0.0f));
    EXPECT_EQ(entity.WorldRotation(), glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    EXPECT_EQ(engine.FindAll<platform::RigOrigin>().size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Names, PlayerManagerRigNameTest,
                         ::testing::Values(NameCase{"XR Origin", "XR Origin"}, NameCase{"XR Origin(Clone)", "XR Origin"},
                                           NameCase{"Rig (Clone) Left(Clone)", "Rig  Left"},
                                           NameCase{"((Clone)Clone)", "(Clone)"}, NameCase{"Rig (clone)", "Rig (clone)"}));

/// What the XR layer reports and whether that is a device of the headset vendor's family.
struct DetectionCase {
    const char* what;
    std::vector<XRDisplaySubsystem> displays;
    const char* model;
    bool isMeta;
};

void PrintTo(const DetectionCase& c, std::ostream* os) { *os << c.what; }

class PlayerManagerDetectionTest : public PlayerManagerTest, public ::testing::WithParamInterface<DetectionCase> {};

TEST_P(PlayerManagerDetectionTest, TheDeviceFamilyIsReadFromRunningDisplaysThenFromTheDeviceModel)
{
    engine.XR().SetDisplays(GetParam().displays);
    engine.XR().SetDeviceModel(GetParam().model);
    UseContent({{"Utility/PlayerManager", ManagerTemplate()}, {"Utility/XRRig", RigTemplate()}});
    Launch();

    const std::vector<std::string> lines = ManagerLines();
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.front(), GetParam().isMeta ? DetectedTrue : DetectedFalse);
    EXPECT_EQ(lines.size() == 1, GetParam().isMeta);
}

INSTANTIATE_TEST_SUITE_P(
    Devices, PlayerManagerDetectionTest,
    ::testing::Values(
        DetectionCase{"a running vendor display", {{"oculus display", true}}, "Generic XR Headset", true},
        DetectionCase{"an identifier in capitals", {{"META XR DISPLAY", true}}, "Desktop PC", true},
        DetectionCase{"an identifier in mixed case", {{"OculusDisplay", true}}, "Desktop PC", true},
        DetectionCase{"meta inside a longer identifier", {{"metadata display", true}}, "Desktop PC", true},
        DetectionCase{"a vendor display after another running one", {{"generic", true}, {"oculus", true}}, "Desktop PC", true},
        DetectionCase{"an idle vendor display and another maker's model",
                      {{"oculus display", false}, {"generic xr display", true}}, "Generic XR Headset", false},
        DetectionCase{"an idle vendor display and a vendor model", {{"oculus display", false}}, "Oculus Quest 3", true},
        DetectionCase{"the model word quest in capitals", {}, "QUEST PRO", true},
        DetectionCase{"meta inside a longer model word", {}, "Gunmetal Headset", true},
        DetectionCase{"quest in an identifier only", {{"quest display", true}}, "Generic XR Headset", false},
        DetectionCase{"the desktop", {}, "Desktop PC (Simulator)", false}),
    [](const ::testing::TestParamInfo<DetectionCase>& info) {
        std::string name;
        for (char c : std::string_view(info.param.what)) name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
        return name;
    });

class PlayerManagerProfileTest : public PlayerManagerTest, public ::testing::WithParamInterface<DeviceProfile> {};

TEST_P(PlayerManagerProfileTest, OffTheVendorsDevicesItsComponentsAreSwitchedOffRigOvrThenRigMrukThenManagerOvr)
{
    const bool quest = GetParam() == DeviceProfile::Quest;
    engine.XR().ApplyProfile(GetParam());
    UseContent({{"Utility/PlayerManager", ManagerTemplate()}, {"Utility/XRRig", RigTemplate()}});
    Launch();

    const std::vector<std::string> expected =
        quest ? std::vector<std::string>{DetectedTrue}
              : std::vector<std::string>{DetectedFalse, Disabled("OVRCameraRig"), Disabled("OVRControllerHelper"),
                                         Disabled("OVRControllerHelper"), Disabled("MRUKRoom"), Disabled("OVRManager")};
    EXPECT_EQ(ManagerLines(), expected);

    const SceneEntity& rig = Rig()->Entity();
    EXPECT_EQ(rig.FindChild("Left Controller")->GetComponent<platform::OVRControllerHelper>()->IsEnabled(), quest);
    EXPECT_FALSE(rig.FindChild("Right Controller")->GetComponent<platform::OVRControllerHelper>()->IsEnabled());
    EXPECT_EQ(rig.GetComponent<platform::OVRCameraRig>()->IsEnabled(), quest);
    EXPECT_EQ(Manager()->Entity().GetComponent<platform::OVRManager>()->IsEnabled(), quest);
    EXPECT_TRUE(rig.GetComponentInChildren<platform::HandOVRBridge>(true)->IsEnabled());
    EXPECT_TRUE(rig.GetComponentInChildren<LegacyPart>(true)->IsEnabled());
    EXPECT_TRUE(Manager()->IsEnabled());
}

std::string ProfileName(const ::testing::TestParamInfo<DeviceProfile>& info)
{
    switch (info.param) {
    case DeviceProfile::Quest: return "Quest";
    case DeviceProfile::OtherXR: return "OtherXR";
    case DeviceProfile::Simulator: return "Simulator";
    }
    return "Unknown";
}

INSTANTIATE_TEST_SUITE_P(Profiles, PlayerManagerProfileTest,
                         ::testing::Values(DeviceProfile::Quest, DeviceProfile::OtherXR, DeviceProfile::Simulator),
                         ProfileName);

/// The sample content's manager and rig templates, as the player launches them.
class SampleRigTest : public PlayerManagerProfileTest {
protected:
    SampleRigTest()
    {
        UseSampleContent();
    }
};

TEST_P(SampleRigTest, TheSampleRigStartsAtTheOriginAndLosesTheVendorsPartsOffItsDevices)
{
    engine.XR().ApplyProfile(GetParam());
    platform::Scene& first = Launch();
    Step(2);

    const std::vector<std::string> expected =
        GetParam() == DeviceProfile::Quest
            ? std::vector<std::string>{DetectedTrue}
            : std::vector<std::string>{DetectedFalse,
                                       Disabled("OVRCameraRig"),
                                       Disabled("OVRManager"),
                                       Disabled("OVRControllerHelper"),
                                       Disabled("OVRControllerHelper"),
                                       Disabled("MRUKRoom"),
                                       Disabled("OVRManager")};
    EXPECT_EQ(ManagerLines(), expected);
    EXPECT_TRUE(Lines(platform::LogLevel::Error).empty());
    ASSERT_NE(Rig(), nullptr);
    EXPECT_EQ(Rig()->Entity().Name(), "XR Origin");
    EXPECT_EQ(Rig()->Entity().GetScene(), &first);
    EXPECT_EQ(Rig()->Entity().WorldPosition(), glm::vec3(0.0f));
    EXPECT_EQ(Manager()->missionStatus, Mission::Model::MissionStatus::Available);
    EXPECT_EQ(ProviderStates(), (std::vector<bool>{true, true}));
}

INSTANTIATE_TEST_SUITE_P(Profiles, SampleRigTest,
                         ::testing::Values(DeviceProfile::Quest, DeviceProfile::OtherXR, DeviceProfile::Simulator),
                         ProfileName);

TEST_F(PlayerManagerTest, TheRigsAffordanceProvidersStayOffUntilOneFrameAfterTheManagersFirstFrame)
{
    UseContent({{"Utility/PlayerManager", ManagerTemplate()}, {"Utility/XRRig", RigTemplate()}});
    Launch();
    EXPECT_EQ(ProviderStates(), (std::vector<bool>{false, false, false}));

    Step();
    EXPECT_EQ(ProviderStates(), (std::vector<bool>{false, false, false}));

    Step();
    EXPECT_EQ(ProviderStates(), (std::vector<bool>{true, true, true}));
}

TEST_F(PlayerManagerTest, AnAffordanceProviderDestroyedBeforeTheDelayedSwitchIsSkipped)
{
    UseContent({{"Utility/PlayerManager", ManagerTemplate()}, {"Utility/XRRig", RigTemplate()}});
    Launch();
    SceneEntity& left = *Rig()->Entity().FindChild("Left Controller");
    platform::Destroy(*left.GetComponent<platform::AffordanceStateProvider>());

    Step(2);
    EXPECT_EQ(ProviderStates(), (std::vector<bool>{true, true}));
    EXPECT_TRUE(Lines(platform::LogLevel::Error).empty());
}

TEST_F(PlayerManagerTest, AMissingManagerTemplateGivesAnErrorLineAtEveryReadAndNoRig)
{
    UseContent({});
    Launch();
    EXPECT_EQ(Manager(), nullptr);
    EXPECT_EQ(PlayerManager::Instance(), nullptr);
    EXPECT_EQ(Lines(platform::LogLevel::Error), (std::vector<std::string>{MissingTemplate, MissingTemplate}));
    EXPECT_TRUE(engine.FindAll<platform::RigOrigin>().empty());
    Step(2);
}

TEST_F(PlayerManagerTest, ATemplateWithoutAManagerOnItsRootIsRefusedWithALineOfItsOwn)
{
    UseContent({{"Utility/PlayerManager", R"({"kind": "template", "entity": {"name": "Empty", "components": [
                   {"type": "OVRManager"}]}})"}});
    Launch();
    EXPECT_EQ(Lines(platform::LogLevel::Error),
              std::vector<std::string>{"[PlayerManager] The template at 'Utility/PlayerManager' has no PlayerManager on "
                                       "its root entity. Make sure the template holds the PlayerManager component."});
    EXPECT_TRUE(engine.FindAll<platform::OVRManager>().empty());
}

TEST_F(PlayerManagerTest, AnUnsetRigTemplateIsReportedAndLeavesTheLaunchWithoutARig)
{
    UseContent({{"Utility/PlayerManager", ManagerTemplate("null")}});
    Launch();
    ASSERT_NE(Manager(), nullptr);
    EXPECT_TRUE(Manager()->player().IsUnset());
    EXPECT_EQ(ManagerLines(),
              std::vector<std::string>{"[PlayerManager] No rig template is set (xrOrigin); the launch has no player rig."});
    EXPECT_EQ(Lines(platform::LogLevel::Warning).size(), 1u);
    Step(2);
    EXPECT_TRUE(Manager()->Entity().GetComponent<platform::OVRManager>()->IsEnabled());
}

TEST_F(PlayerManagerTest, AManagerFoundInTheLoadedScenesIsRegisteredAsFoundAndKeepsItsName)
{
    platform::Scene& scene = LoadedScene();
    engine.SetPlaying(false); // its own creation registers nothing
    auto& placed = engine.CreateEntity("Custom Manager").AddComponent<PlayerManager>();
    engine.SetPlaying(true);

    PlayerManager::AutoInitialize();

    EXPECT_EQ(Manager(), &placed);
    EXPECT_EQ(placed.Entity().Name(), "Custom Manager");
    EXPECT_EQ(placed.Entity().GetScene(), &scene);
    EXPECT_TRUE(Lines(platform::LogLevel::Error).empty());
}

TEST_F(PlayerManagerTest, AManagerPlacedInTheFirstSceneDestroysItsOwnEntity)
{
    UseContent({{"Utility/PlayerManager", ManagerTemplate()}, {"Utility/XRRig", RigTemplate()}});
    platform::Ref<SceneEntity> placed;
    Launch([&placed](platform::Scene& scene) {
        placed = &scene.AddRoot(std::make_unique<SceneEntity>("Placed Manager"));
        placed->AddComponent<PlayerManager>();
    });
    PlayerManager* registered = Manager();
    Step();
    EXPECT_TRUE(placed.IsDestroyed());
    EXPECT_EQ(PlayerManager::Instance(), registered);
    EXPECT_EQ(registered->Entity().Name(), "PlayerManager");
}

TEST_F(PlayerManagerTest, TheStartUpLeavesAnExistingRigAlone)
{
    UseContent({{"Utility/PlayerManager", ManagerTemplate()}, {"Utility/XRRig", RigTemplate()}});
    Launch();
    const platform::Ref<platform::RigOrigin> rig = Manager()->player();
    const std::size_t lines = Lines().size();

    PlayerManager::AutoInitialize();

    EXPECT_TRUE(Manager()->player() == rig);
    EXPECT_EQ(engine.FindAll<platform::RigOrigin>().size(), 1u);
    EXPECT_EQ(Lines().size(), lines);
}

TEST_F(PlayerManagerTest, ACopyOfAnInactiveManagerTemplateIsRegisteredWithoutBeingKeptAcrossLoads)
{
    UseContent({{"Utility/PlayerManager", ManagerTemplate("\"@Utility/XRRig\"", false)}, {"Utility/XRRig", RigTemplate()}});
    platform::Scene& first = Launch();

    ASSERT_NE(Manager(), nullptr);
    EXPECT_EQ(Manager()->Entity().GetScene(), &first);
    EXPECT_FALSE(Manager()->Entity().IsActiveSelf());

    Manager()->Entity().SetActive(true);
    EXPECT_EQ(Manager()->Entity().GetScene(), &first);
}

TEST_F(PlayerManagerTest, ResetPlayerTransformIsBindableAndPutsTheRigBackAtTheOriginUnderItsTemplatesName)
{
    UseContent({{"Utility/PlayerManager", ManagerTemplate()}, {"Utility/XRRig", RigTemplate()}});
    Launch();
    SceneEntity& rig = Rig()->Entity();
    rig.SetName("XR Origin(Clone)");
    rig.SetWorldPositionAndRotation({5, 1, 5}, glm::angleAxis(glm::radians(45.0f), glm::vec3(0, 1, 0)));

    const platform::ReflectedType* type = platform::TypeRegistry::Find("PlayerManager");
    ASSERT_NE(type, nullptr);
    const platform::MethodInfo* method = type->FindMethod("ResetPlayerTransform");
    ASSERT_NE(method, nullptr);
    method->invoke(type->Address(*Manager()), {});

    EXPECT_EQ(rig.Name(), "XR Origin");
    EXPECT_EQ(rig.WorldPosition(), glm::vec3(0.0f));
    EXPECT_EQ(rig.WorldRotation(), glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
}

} // namespace
} // namespace loto::test

/*
 * Checks mission assets from their in-memory defaults through the registered enumerations to
 * loading them from content. Tests that load install content first, open a scene and then fetch
 * missions through RuntimeAssetFolder, reading problems back from the log. Two kinds of content
 * error are told apart: a bad enumeration name loses the whole mission, while a reference to the
 * wrong kind of asset loses only that field. The last fixture swaps the small in-memory files for
 * the sample training and checks the rules its missions keep among themselves.
 */
#include "EngineFixture.h"

#include "Mission/Model/Mission.h"
#include "Registration.h"

#include "platform/content/AssetStore.h"
#include "platform/content/ContentFiles.h"
#include "platform/content/RuntimeAssetFolder.h"
#include "platform/core/EnumRegistry.h"
#include "platform/core/TextForm.h"

#include <map>
#include <memory>
#include <set>
#include <span>
#include <string>
#include <typeindex>
#include <utility>
#include <vector>

namespace loto::test {
namespace {

using Mission::Model::ConfirmationType;
using Mission::Model::ControllerInput;
using Mission::Model::HazardType;
using Mission::Model::InteractionType;
using Mission::Model::MissionStatus;
using Mission::Model::MissionStep;
using Mission::Model::SnapZone;
using Mission::Model::StepStatus;
using MissionAsset = Mission::Model::Mission;
using platform::RuntimeAssetFolder;

// Registers the application's types before any content is read, since asset files name their type
// and enumeration members as text.
class MissionTest : public EngineFixture {
protected:
    MissionTest() { loto::RegisterTypes(); }

    // Replaces the engine's asset store with one that holds only these files. Keys are content
    // paths without an extension; error messages add .json to them. The tests call it before
    // LoadedScene and before loading anything.
    void UseContent(std::map<std::string, std::string, std::less<>> files)
    {
        engine.SetAssets(std::make_unique<platform::AssetStore>(platform::ContentFiles::InMemory(std::move(files))));
    }
};

TEST_F(MissionTest, ANewMissionIsActiveAvailableAndEmpty)
{
    // Built directly, without the asset store, so these are the defaults of the type itself and
    // not something a loader filled in.
    const MissionAsset mission;
    EXPECT_TRUE(mission.trainingId.empty());
    EXPECT_TRUE(mission.missionCode.empty());
    EXPECT_TRUE(mission.missionName.empty());
    EXPECT_TRUE(mission.active);
    EXPECT_TRUE(mission.sceneId.empty());
    EXPECT_TRUE(mission.sceneName.empty());
    EXPECT_EQ(mission.status, MissionStatus::Available);
    EXPECT_TRUE(mission.requiredSteps.empty());
}

TEST_F(MissionTest, ANewStepHasTheAuthoredDefaults)
{
    // These values matter to content, because a step in a file may leave fields out and then keeps
    // them, as the second step of the sample file further down does.
    const MissionStep step;
    EXPECT_EQ(step.status, StepStatus::Available);
    EXPECT_EQ(step.snapZone, SnapZone::None);
    EXPECT_EQ(step.controllerInput, ControllerInput::Grip);
    EXPECT_EQ(step.hazardType, HazardType::General);
    EXPECT_EQ(step.interactionType, InteractionType::GrabAutoSnap);
    EXPECT_EQ(step.confirmationType, ConfirmationType::HUD);
    EXPECT_TRUE(step.tutorialMode);
    EXPECT_TRUE(step.lmsTrack);
    EXPECT_FALSE(step.teleportRequired);
    EXPECT_FALSE(step.assessmentMode);
    EXPECT_EQ(step.stepOrder, 0);
    EXPECT_EQ(step.scoreWeight, 0);
    for (const std::string* text : {&step.stepCode, &step.stepName, &step.equipment, &step.safetyPurpose,
                                    &step.targetObject, &step.confirmationText, &step.lmsStepId})
        EXPECT_TRUE(text->empty());
    EXPECT_TRUE(step.audioFeedback.IsUnset());
}

/// Reads a member table into names and values, so tables of different enumerations compare alike.
template <typename E>
std::vector<std::pair<std::string, std::int64_t>> Spelled(std::span<const platform::EnumMember<E>> table)
{
    // Widens each value to 64 bits, the form in which it is compared with the registry's values.
    std::vector<std::pair<std::string, std::int64_t>> members;
    for (const auto& [name, value] : table) members.emplace_back(name, static_cast<std::int64_t>(value));
    return members;
}

TEST_F(MissionTest, TheEnumerationsAreRegisteredFromTheirTablesNumberedInDeclarationOrder)
{
    using Members = std::vector<std::pair<std::string, std::int64_t>>;
    // Pairs each type with its own member table, so a type registered from another enumeration's
    // table, or with members missing, shows up as a mismatch.
    const std::pair<std::type_index, Members> cases[] = {
        {typeid(MissionStatus), Spelled<MissionStatus>(Mission::Model::MissionStatusMembers)},
        {typeid(StepStatus), Spelled<StepStatus>(Mission::Model::StepStatusMembers)},
        {typeid(HazardType), Spelled<HazardType>(Mission::Model::HazardTypeMembers)},
        {typeid(InteractionType), Spelled<InteractionType>(Mission::Model::InteractionTypeMembers)},
        {typeid(ControllerInput), Spelled<ControllerInput>(Mission::Model::ControllerInputMembers)},
        {typeid(SnapZone), Spelled<SnapZone>(Mission::Model::SnapZoneMembers)},
        {typeid(ConfirmationType), Spelled<ConfirmationType>(Mission::Model::ConfirmationTypeMembers)},
    };
    for (const auto& [type, table] : cases) {
        Members registered;
        for (const auto& member : platform::EnumRegistry::Members(type)) registered.emplace_back(member.name, member.value);
        // Compares names, values and order at once, and names the type on failure.
        EXPECT_EQ(registered, table) << platform::EnumRegistry::TypeName(type);
        // Missions written by number rely on the members counting up from 0.
        for (std::size_t i = 0; i < table.size(); ++i) EXPECT_EQ(table[i].second, static_cast<std::int64_t>(i)) << table[i].first;
    }
    // Position and number agree, so index 4 is also the value 4. A member inserted before the end
    // would shift the later ones and change the meaning of missions written by number.
    EXPECT_EQ(Mission::Model::StepStatusMembers[4].name, "Failed");
    EXPECT_EQ(platform::ToText(MissionStatus::InProgress), "InProgress");
}

TEST_F(MissionTest, AMissionFileSetsEveryFieldWithEnumerationsByMemberName)
{
    // Apart from audioFeedback, the values in the mission and its first step differ from the
    // defaults, so a field the loader skipped would fail its check below. The second step gives
    // only its code.
    UseContent({{"Missions/Sample", R"({"kind": "asset", "type": "Mission", "fields": {
      "trainingId": "LOTO", "missionCode": "LOTO_ELEC_01", "missionName": "Preparation", "active": false,
      "sceneId": "training", "sceneName": "Training", "status": "Locked",
      "requiredSteps": [
        {"stepCode": "PREP_NOTIFY", "stepOrder": 7, "stepName": "Notify", "status": "Completed",
         "hazardType": "Electrical", "equipment": "Panel", "safetyPurpose": "Warn", "interactionType": "ButtonPress",
         "controllerInput": "Trigger", "targetObject": "Phone", "snapZone": "LockSlot", "teleportRequired": true,
         "confirmationType": "Dialog", "confirmationText": "Done", "audioFeedback": null, "tutorialMode": false,
         "assessmentMode": true, "scoreWeight": 5, "lmsTrack": false, "lmsStepId": "S1"},
        {"stepCode": "PREP_PPE"}]}})"}});
    LoadedScene();

    const auto* mission = RuntimeAssetFolder::Load<MissionAsset>("Missions/Sample");
    ASSERT_NE(mission, nullptr);
    // Checked before the fields, because an unknown field name or member would be reported here.
    EXPECT_TRUE(Lines(platform::LogLevel::Error).empty());
    // The asset's name is the last part of its path, not the missionName in the file.
    EXPECT_EQ(mission->Name(), "Sample");
    EXPECT_EQ(mission->trainingId, "LOTO");
    EXPECT_EQ(mission->missionCode, "LOTO_ELEC_01");
    EXPECT_EQ(mission->missionName, "Preparation");
    EXPECT_FALSE(mission->active);
    EXPECT_EQ(mission->sceneId, "training");
    EXPECT_EQ(mission->sceneName, "Training");
    EXPECT_EQ(mission->status, MissionStatus::Locked);
    ASSERT_EQ(mission->requiredSteps.size(), 2u);
    const MissionStep& step = mission->requiredSteps[0];
    EXPECT_EQ(step.stepCode, "PREP_NOTIFY");
    EXPECT_EQ(step.stepOrder, 7);
    EXPECT_EQ(step.stepName, "Notify");
    EXPECT_EQ(step.status, StepStatus::Completed);
    EXPECT_EQ(step.hazardType, HazardType::Electrical);
    EXPECT_EQ(step.equipment, "Panel");
    EXPECT_EQ(step.safetyPurpose, "Warn");
    EXPECT_EQ(step.interactionType, InteractionType::ButtonPress);
    EXPECT_EQ(step.controllerInput, ControllerInput::Trigger);
    EXPECT_EQ(step.targetObject, "Phone");
    EXPECT_EQ(step.snapZone, SnapZone::LockSlot);
    EXPECT_TRUE(step.teleportRequired);
    EXPECT_EQ(step.confirmationType, ConfirmationType::Dialog);
    EXPECT_EQ(step.confirmationText, "Done");
    EXPECT_FALSE(step.tutorialMode);
    EXPECT_TRUE(step.assessmentMode);
    EXPECT_EQ(step.scoreWeight, 5);
    EXPECT_FALSE(step.lmsTrack);
    EXPECT_EQ(step.lmsStepId, "S1");
    EXPECT_EQ(mission->requiredSteps[1].stepCode, "PREP_PPE");
    // A field left out of the file keeps the default of a new step.
    EXPECT_EQ(mission->requiredSteps[1].snapZone, SnapZone::None);
}

TEST_F(MissionTest, AStatusThatIsNoMemberIsAContentErrorAtItsPlaceAndTheMissionIsLeftOut)
{
    UseContent({{"Missions/Bad", "{\"kind\": \"asset\", \"type\": \"Mission\", \"fields\": {\n"
                                 "  \"missionCode\": \"LOTO_BAD\",\n"
                                 "  \"status\": \"Started\"}}"}});
    LoadedScene();

    const auto* mission = RuntimeAssetFolder::Load<MissionAsset>("Missions/Bad");
    // The message lists the members in table order, so renaming, adding or reordering
    // MissionStatus members changes this text.
    EXPECT_EQ(Lines(platform::LogLevel::Error),
              std::vector<std::string>{"Missions/Bad.json:3:13: 'Started' is not a member of MissionStatus "
                                       "(expected one of: Locked, Available, InProgress, Completed, Failed)"});
    EXPECT_EQ(mission, nullptr);
    // The failed mission is absent from the folder listing too, so code that walks the folder gets
    // no null or half-filled entry for it.
    EXPECT_TRUE(RuntimeAssetFolder::LoadAll<MissionAsset>("Missions").empty());
}

TEST_F(MissionTest, AStepsAudioFeedbackRefersToAnAudioClipAndAnotherKindOfAssetThereIsAContentError)
{
    // The @ marks a reference to another asset by path. Both targets exist, so the second step
    // fails on the kind of asset and not on a missing one.
    UseContent({{"Audio/Click", R"({"kind": "asset", "type": "AudioClip"})"},
                {"Materials/Red", R"({"kind": "asset", "type": "Material"})"},
                {"Missions/Sound", "{\"kind\": \"asset\", \"type\": \"Mission\", \"fields\": {\"requiredSteps\": [\n"
                                   "  {\"stepCode\": \"A\", \"audioFeedback\": \"@Audio/Click\"},\n"
                                   "  {\"stepCode\": \"B\", \"audioFeedback\": \"@Materials/Red\"}]}}"}});
    LoadedScene();

    const auto* mission = RuntimeAssetFolder::Load<MissionAsset>("Missions/Sound");
    // Unlike a bad member name, the bad reference does not cost the mission: both steps are
    // loaded.
    ASSERT_NE(mission, nullptr);
    ASSERT_EQ(mission->requiredSteps.size(), 2u);
    // The reference leads to the same object that loading the path returns, not to a second clip.
    EXPECT_EQ(mission->requiredSteps[0].audioFeedback.Get(), RuntimeAssetFolder::Load<platform::AudioClip>("Audio/Click"));
    // Needed beside the line above, which would also pass if both pointers were null.
    EXPECT_NE(mission->requiredSteps[0].audioFeedback.Get(), nullptr);
    EXPECT_TRUE(mission->requiredSteps[1].audioFeedback.IsUnset());
    EXPECT_EQ(Lines(platform::LogLevel::Error), std::vector<std::string>{"Missions/Sound.json:3:38: expected an AudioClip, found '@Materials/Red' (the asset Red (Material))"});
}

/// The sample training as authored in the content folder.
class SampleMissionsTest : public MissionTest {
protected:
    // The base constructor has registered the types by now; the sample content must be in place
    // before the scene is loaded.
    SampleMissionsTest()
    {
        UseSampleContent();
        LoadedScene();
    }
};

TEST_F(SampleMissionsTest, TheTrainingsMissionsLoadInProcedureOrderStartingWithLotoElec01)
{
    const std::vector<MissionAsset*> missions = RuntimeAssetFolder::LoadAll<MissionAsset>("Missions");
    EXPECT_TRUE(Lines(platform::LogLevel::Error).empty());
    ASSERT_EQ(missions.size(), 7u);

    std::vector<std::string> codes;
    // Lives outside the loop, so step codes must be unique across the whole training and not just
    // within one mission.
    std::set<std::string> stepCodes;
    for (const MissionAsset* mission : missions) {
        // Adds the mission's path to any failure below, which would otherwise not say which of the
        // seven it concerns.
        SCOPED_TRACE(mission->Path());
        codes.push_back(mission->missionCode);
        EXPECT_EQ(mission->trainingId, "LOTO");
        EXPECT_TRUE(mission->active);
        EXPECT_EQ(mission->status, MissionStatus::Available);
        EXPECT_FALSE(mission->missionName.empty());
        EXPECT_GE(mission->requiredSteps.size(), 2u);
        EXPECT_LE(mission->requiredSteps.size(), 4u);
        for (const MissionStep& step : mission->requiredSteps) {
            EXPECT_FALSE(step.stepName.empty());
            // insert reports false for a code that is already in the set, which makes the
            // duplicate fail by name.
            EXPECT_TRUE(stepCodes.insert(step.stepCode).second) << "step code " << step.stepCode << " is used twice";
        }
    }
    // Compares the sequence, not just the set: LoadAll must return the missions in procedure
    // order, so a file whose path sorts elsewhere would break this.
    EXPECT_EQ(codes, (std::vector<std::string>{"LOTO_ELEC_01", "LOTO_ELEC_02", "LOTO_ELEC_03", "LOTO_ELEC_04",
                                               "LOTO_ELEC_05", "LOTO_ELEC_06", "LOTO_ELEC_07"}));
    EXPECT_EQ(missions.front()->requiredSteps.front().stepCode, "PREP_NOTIFY");
}

} // namespace
} // namespace loto::test

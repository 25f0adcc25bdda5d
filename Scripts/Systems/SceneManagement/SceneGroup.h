#pragma once

#include "platform/content/SceneLocator.h"
#include "platform/core/EnumMember.h"
#include "platform/content/FieldCodec.h"
#include "platform/core/TypeBuilder.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace Systems::SceneManagement {

/// The groups the application can ask for; declared with its members beside GameSceneManager.
enum class GameSceneGroup : std::int32_t;

/// The role of a scene within its group; only ActiveScene has an effect (the group's first such entry
/// becomes the active scene after the group's loads).
enum class SceneType : std::int32_t {
    ActiveScene = 0,
    MainMenu = 1,
    Training = 2,
    UserInterface = 3,
    HUD = 4,
    Cinematic = 5,
    Environment = 6,
    Tooling = 7,
};

inline constexpr platform::EnumMember<SceneType> SceneTypeMembers[] = {
    {"ActiveScene", SceneType::ActiveScene},
    {"MainMenu", SceneType::MainMenu},
    {"Training", SceneType::Training},
    {"UserInterface", SceneType::UserInterface},
    {"HUD", SceneType::HUD},
    {"Cinematic", SceneType::Cinematic},
    {"Environment", SceneType::Environment},
    {"Tooling", SceneType::Tooling},
};

/// One scene of a group: which scene, and its role in the group.
class SceneData {
public:
    static void Reflect(platform::TypeBuilder<SceneData>& type)
    {
        type.Field("Reference", &SceneData::Reference).Field("SceneType", &SceneData::SceneType);
    }

    /// The scene's name: the Name of Reference.
    [[nodiscard]] std::string Name() const { return Reference.Name(); }

    /// Which scene the entry stands for.
    platform::SceneLocator Reference;
    /// The scene's role in the group.
    Systems::SceneManagement::SceneType SceneType = Systems::SceneManagement::SceneType::ActiveScene;
};

/// The authored scenes of one group, in the order their loads are started.
class SceneGroup {
public:
    static void Reflect(platform::TypeBuilder<SceneGroup>& type)
    {
        type.Field("GroupName", &SceneGroup::GroupName).Field("Scenes", &SceneGroup::Scenes);
    }

    /// The name of the first entry, in list order, whose SceneType is `sceneType`; nullopt when none has it.
    [[nodiscard]] std::optional<std::string> FindSceneNameByType(Systems::SceneManagement::SceneType sceneType) const;

    /// The value by which the group is requested (MainMenu, 0, unless authored).
    GameSceneGroup GroupName{};
    /// The group's scenes, in load order.
    std::vector<SceneData> Scenes;
};

} // namespace Systems::SceneManagement

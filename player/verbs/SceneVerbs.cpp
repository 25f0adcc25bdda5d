/*
 * Builds the action that starts loading a scene group and then polls the load's task each frame
 * until it is done. The reader keeps the group as text; Begin turns it into the enum value through
 * the registry and hands that to the scene manager.
 */
#include "verbs/SceneVerbs.h"

#include "ActionFields.h"
#include "ScenarioAction.h"

#include "Systems/SceneManagement/GameSceneManager.h"

#include "platform/core/EnumRegistry.h"
#include "platform/core/NameList.h"
#include "platform/core/Task.h"

#include <optional>
#include <string>
#include <typeindex>
#include <utility>

namespace loto::player {

namespace {

using Systems::SceneManagement::GameSceneGroup;
using Systems::SceneManagement::GameSceneManager;

class LoadAction final : public ScenarioAction {
public:
    explicit LoadAction(std::string group) : _group(std::move(group)) {}

    bool Begin(platform::Engine& engine) override
    {
        // Looked up here: the application registers its types at the launch, after the scenario is read.
        const std::type_index type = typeid(GameSceneGroup);
        const std::optional<std::int64_t> value = platform::EnumRegistry::ValueOf(type, _group);
        if (!value) {
            Fail("'" + _group + "' is not a scene group (expected one of: " +
                 platform::NameList(platform::EnumRegistry::Members(type)) + ")");
            // True ends the action here. No task exists yet, so Continue must not be reached.
            return true;
        }
        GameSceneManager* manager = GameSceneManager::Instance(); // writes its own line when there is none
        if (!manager) return true;
        _load.emplace(manager->LoadSceneGroup(static_cast<GameSceneGroup>(*value)));
        return Continue(engine);
    }
    // Dereferences without a test: Begin returns false only after it has filled _load.
    bool Continue(platform::Engine&) override { return _load->IsDone(); }

private:
    std::string _group;
    // Empty until Begin; then it keeps the task between frames so that Continue can ask it.
    std::optional<platform::Task<>> _load;
};

} // namespace

std::unique_ptr<ScenarioAction> ReadLoad(ActionFields& fields)
{
    const std::optional<std::string> group = fields.Text("group");
    if (!group) return nullptr;
    return std::make_unique<LoadAction>(*group);
}

} // namespace loto::player

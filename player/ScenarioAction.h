#pragma once

#include "platform/core/EntityPath.h"

#include "platform/content/ContentError.h"
#include "platform/core/Log.h"
#include "platform/core/NearestName.h"
#include "platform/engine/Engine.h"

#include <string>
#include <string_view>

namespace loto::player {

using platform::EntityPath;

/// One action of a scenario: checked when the scenario is read, run between frames by the scenario runner.
class ScenarioAction {
public:
    virtual ~ScenarioAction() = default;

    /// Starts the action between two frames; true when it has finished at once.
    virtual bool Begin(platform::Engine& engine) = 0;
    /// Asked after each later frame until it gives true.
    virtual bool Continue(platform::Engine&) { return true; }

    /// Where the action stands in its scenario file, for its error lines.
    void SetPlace(std::string file, int line, int column)
    {
        _file = std::move(file);
        _line = line;
        _column = column;
    }

protected:
    /// Writes one error line "file:line:column: message" at the action's place in the log.
    void Fail(std::string_view message) const
    {
        platform::Log::Error(platform::ContentError{_file, _line, _column, std::string(message)}.ToText());
    }

    /// The entity at `path`, or nullptr after the error line saying it is missing.
    platform::SceneEntity* FindEntity(platform::Engine& engine, const EntityPath& path) const
    {
        platform::SceneEntity* entity = path.Find(engine);
        if (entity) return entity;
        const std::optional<EntityPath> nearest = path.Nearest(engine);
        Fail("no entity '" + path.ToText() + "' in the loaded scenes" +
             (nearest ? platform::NearestName::SuggestionOf(nearest->ToText()) : std::string()));
        return entity;
    }

private:
    std::string _file;
    int _line = 0;
    int _column = 0;
};

} // namespace loto::player

#pragma once

#include "platform/core/EntityPath.h"

#include "platform/content/ContentError.h"
#include "platform/content/JsonNode.h"

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <optional>
#include <set>
#include <string>
#include <string_view>

namespace loto::player {

using platform::EntityPath;

/// The fields of one scenario action, as its verb's reader takes them.
///
/// Each getter marks its key as known; a required key that is missing or a value of the wrong kind records
/// an error. The scenario reader reports the first error, or a key no getter asked for.
class ActionFields {
public:
    ActionFields(const platform::JsonNode& action, std::string fileName);

    /// A number; an error when absent or not a number.
    std::optional<double> Number(std::string_view key);
    /// A text; an error when absent or not text.
    std::optional<std::string> Text(std::string_view key);
    /// A text when present; an error when not text.
    std::optional<std::string> OptionalText(std::string_view key);
    /// A position [x, y, z] when present; an error when malformed.
    std::optional<glm::vec3> OptionalVector(std::string_view key);
    /// A rotation, Euler degrees [x, y, z] or a quaternion [x, y, z, w], when present; an error when malformed.
    std::optional<glm::quat> OptionalRotation(std::string_view key);
    /// The entity an action works on: "entity" (a path "Root/Child") and the optional "scene" that narrows it.
    std::optional<EntityPath> Entity();
    /// The raw value when present.
    const platform::JsonNode* Optional(std::string_view key);

    /// Records an error at a value (only the first error is kept).
    void Error(const platform::JsonNode& at, std::string message);
    /// The action object itself, where errors about it as a whole stand.
    [[nodiscard]] const platform::JsonNode& Action() const { return _action; }

    /// The first error recorded, else the first key that no getter asked for.
    [[nodiscard]] std::optional<platform::ContentError> Problem() const;

private:
    const platform::JsonNode& _action;
    std::string _fileName;
    std::set<std::string, std::less<>> _known{"do"};
    std::optional<platform::ContentError> _error;
};

} // namespace loto::player

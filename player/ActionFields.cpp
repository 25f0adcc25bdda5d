/*
 * Reads the fields of one scenario action and gathers what is wrong with them. Each getter goes
 * through Optional or marks its key itself, so the set of known keys grows as a verb's reader asks
 * for fields. Failures return nullopt and record an error, of which the first is kept. Problem
 * then gives that error or an unknown key, so it is meaningful only after the reader has asked for
 * all its fields.
 */
#include "ActionFields.h"

#include "platform/content/FieldCodec.h"
#include "platform/core/NearestName.h"

namespace loto::player {

namespace {

std::string Found(const platform::JsonNode& node) { return ", found " + std::string(node.KindName()); }

/// Collects a field codec's errors as the action's.
class CodecErrors final : public platform::ReadContext {
public:
    explicit CodecErrors(ActionFields& fields) : _fields(fields) {}
    void Error(const platform::JsonNode& at, std::string message) override
    {
        // Kept per read, because the action may already hold an earlier error that says nothing
        // about this value.
        failed = true;
        _fields.Error(at, std::move(message));
    }
    void DeferReference(const platform::JsonNode& at, std::function<bool(platform::Object*)>, std::string) override
    {
        Error(at, "a scenario holds no references");
    }
    bool failed = false;

private:
    ActionFields& _fields;
};

} // namespace

// The action is held by reference, so its JSON node must outlive this object.
ActionFields::ActionFields(const platform::JsonNode& action, std::string fileName)
    : _action(action), _fileName(std::move(fileName))
{
}

const platform::JsonNode* ActionFields::Optional(std::string_view key)
{
    // Marked even when the key is absent, so that Problem can suggest it for a misspelled one.
    _known.emplace(key);
    return _action.Find(key);
}

std::optional<double> ActionFields::Number(std::string_view key)
{
    const platform::JsonNode* value = Optional(key);
    if (!value || !value->IsNumber()) {
        // A missing key has no position of its own, so its error stands at the action object.
        Error(value ? *value : _action, "expected \"" + std::string(key) + "\" as a number" + (value ? Found(*value) : ""));
        return std::nullopt;
    }
    return value->AsDouble();
}

std::optional<std::string> ActionFields::Text(std::string_view key)
{
    // Absence is caught here because OptionalText returns nullopt for it without an error.
    if (!_action.Find(key)) {
        _known.emplace(key);
        Error(_action, "expected \"" + std::string(key) + "\" as text");
        return std::nullopt;
    }
    return OptionalText(key);
}

std::optional<std::string> ActionFields::OptionalText(std::string_view key)
{
    const platform::JsonNode* value = Optional(key);
    if (!value) return std::nullopt;
    if (!value->IsString()) {
        Error(*value, "expected \"" + std::string(key) + "\" as text" + Found(*value));
        return std::nullopt;
    }
    return value->AsString();
}

std::optional<glm::vec3> ActionFields::OptionalVector(std::string_view key)
{
    const platform::JsonNode* value = Optional(key);
    if (!value) return std::nullopt;
    glm::vec3 vector{0.0f};
    CodecErrors errors(*this);
    platform::FieldCodec<glm::vec3>::Read(*value, errors, vector);
    // A vector the codec reported an error for is discarded, even if it was partly filled.
    return errors.failed ? std::nullopt : std::optional(vector);
}

std::optional<glm::quat> ActionFields::OptionalRotation(std::string_view key)
{
    const platform::JsonNode* value = Optional(key);
    if (!value) return std::nullopt;
    // The identity rotation; glm's constructor takes w first, unlike the [x, y, z, w] order in the
    // JSON.
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    CodecErrors errors(*this);
    platform::FieldCodec<glm::quat>::Read(*value, errors, rotation);
    return errors.failed ? std::nullopt : std::optional(rotation);
}

std::optional<EntityPath> ActionFields::Entity()
{
    const std::optional<std::string> path = Text("entity");
    // Read after the path, so when both are wrong the error about "entity" is the one kept.
    const std::optional<std::string> scene = OptionalText("scene");
    if (!path) return std::nullopt;
    std::optional<EntityPath> parsed = EntityPath::Parse(*path, scene.value_or(""));
    // The key is certainly present here, since Text returned a value, so the pointer can be
    // dereferenced.
    if (!parsed) Error(*Optional("entity"), "expected an entity path \"Root/Child\" without empty names, found \"" + *path + "\"");
    return parsed;
}

void ActionFields::Error(const platform::JsonNode& at, std::string message)
{
    if (!_error) _error = platform::ContentError{_fileName, at.line, at.column, std::move(message)};
}

std::optional<platform::ContentError> ActionFields::Problem() const
{
    // Recorded errors win over unknown keys: "entiy" in place of a required "entity" is reported
    // as the missing "entity", while a stray "sceen" beside a valid "entity" is reported as
    // unknown, with a suggestion drawn from the known keys.
    if (_error) return _error;
    for (const auto& [key, value] : _action.Members())
        if (!_known.contains(key))
            return platform::ContentError{_fileName, value.line, value.column,
                                          "unknown action field '" + key + "'" +
                                              platform::NearestName(key).ConsiderAll(_known).Suggestion()};
    return std::nullopt;
}

} // namespace loto::player

/*
 * Turns scenario JSON into a list of runnable actions and stops at the first fault, so a Scenario
 * comes back only when every action was read. Load takes the file into memory and passes its text
 * to Read, which picks a reader by each action's "do" name and gives it the action's fields.
 * Faults from Read carry a file, line and column, which Load turns into text.
 */
#include "Scenario.h"

#include "ActionFields.h"
#include "ScenarioVerbs.h"

#include "platform/content/JsonReader.h"
#include "platform/core/NameList.h"
#include "platform/core/NearestName.h"

#include <fstream>
#include <iterator>

namespace loto::player {

namespace {

platform::ContentError At(const std::string& file, const platform::JsonNode& node, std::string message)
{
    return platform::ContentError{file, node.line, node.column, std::move(message)};
}

} // namespace

std::variant<Scenario, platform::ContentError> Scenario::Read(std::string_view text, std::string fileName)
{
    auto parsed = platform::JsonReader::Parse(text, fileName);
    if (auto* error = std::get_if<platform::ContentError>(&parsed)) return std::move(*error);
    const platform::JsonNode& root = std::get<platform::JsonNode>(parsed);
    if (!root.IsObject()) return At(fileName, root, "expected a scenario {\"actions\": [...]}");
    for (const auto& [key, value] : root.Members())
        if (key != "actions") return At(fileName, value, "unknown scenario key '" + key + "' (expected: actions)");
    const platform::JsonNode* actions = root.Find("actions");
    // A missing "actions" is reported at the root object, one of the wrong kind at its own place.
    // An empty array passes and gives a scenario without actions.
    if (!actions || !actions->IsArray()) return At(fileName, actions ? *actions : root, "expected \"actions\" as an array");

    Scenario scenario;
    for (const platform::JsonNode& action : actions->Items()) {
        if (!action.IsObject()) return At(fileName, action, "expected an action object {\"do\": ...}");
        const platform::JsonNode* verbName = action.Find("do");
        if (!verbName || !verbName->IsString())
            return At(fileName, verbName ? *verbName : action, "expected the action's verb as \"do\": \"<verb>\"");
        const ScenarioVerb* verb = nullptr;
        for (const ScenarioVerb& candidate : ScenarioVerbs())
            if (candidate.name == verbName->AsString()) verb = &candidate;
        if (!verb)
            return At(fileName, *verbName,
                      "unknown verb '" + verbName->AsString() + "' (expected one of: " + platform::NameList(ScenarioVerbs()) + ")" +
                          platform::NearestName(verbName->AsString()).ConsiderAll(ScenarioVerbs()).Suggestion());
        ActionFields fields(action, fileName);
        std::unique_ptr<ScenarioAction> read = verb->read(fields);
        // The problem has to be checked before read is used: a reader may return nullptr when the
        // entity could not be read, and the next line dereferences the pointer.
        if (auto problem = fields.Problem()) return std::move(*problem);
        // The place is kept for errors that can only appear when the action runs, such as an
        // entity missing from the loaded scenes.
        read->SetPlace(fileName, action.line, action.column);
        scenario._actions.push_back(std::move(read));
    }
    return scenario;
}

std::variant<Scenario, std::string> Scenario::Load(const std::filesystem::path& file)
{
    std::error_code error;
    std::ifstream stream(file, std::ios::binary);
    // The file type is tested as well as the stream, because on some platforms a directory can be
    // opened as a stream.
    if (!std::filesystem::is_regular_file(file, error) || !stream)
        return "loto-player: no scenario file '" + file.string() + "'";
    const std::string text{std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>()};
    auto read = Read(text, file.string());
    if (auto* problem = std::get_if<platform::ContentError>(&read)) return problem->ToText();
    return std::get<Scenario>(std::move(read));
}

} // namespace loto::player

/*
 * Turns the text of BuildSettings.json into two lists of scene paths, logging an error line for
 * each thing it refuses. BuildSettings::Read gets the text from ContentFiles, has JsonReader parse
 * it and hands the value of each known key to ReadScenePaths, which checks the entries against the
 * same files. A failure returns the settings as they stand, so the caller still gets a usable,
 * perhaps empty, value.
 */
#include "platform/content/BuildSettings.h"

#include "platform/content/ContentError.h"
#include "platform/content/ContentFiles.h"
#include "platform/content/ContentPath.h"
#include "platform/content/JsonReader.h"
#include "platform/core/Log.h"

#include <algorithm>
#include <variant>

namespace platform {

namespace {

constexpr std::string_view FileName = "BuildSettings.json";

void Error(const JsonNode& at, std::string message)
{
    Log::Error(ContentError{std::string(FileName), at.line, at.column, std::move(message)}.ToText());
}

std::vector<std::string> ReadScenePaths(const JsonNode& list, const ContentFiles& files)
{
    std::vector<std::string> paths;
    if (!list.IsArray()) {
        Error(list, "expected an array of scene paths, found " + std::string(list.KindName()));
        return paths;
    }
    for (const JsonNode& item : list.Items()) {
        if (!item.IsString()) {
            Error(item, "expected a scene path as text, found " + std::string(item.KindName()));
            continue;
        }
        const std::string& path = item.AsString();
        // The order matters: Exists joins the path to the content folder, so a path such as "../A"
        // has to be refused by Problem first. Searching the accepted paths keeps list order: "A",
        // "B", "A" gives A and B, plus one error at the third entry.
        if (auto problem = ContentPath::Problem(path)) Error(item, "scene path '" + path + "' is refused: " + *problem);
        else if (!files.Exists(path)) Error(item, "no scene file " + ContentPath::FileName(path) + " in the content folder");
        else if (std::find(paths.begin(), paths.end(), path) != paths.end()) Error(item, "scene '" + path + "' is listed twice");
        else paths.push_back(path);
    }
    return paths;
}

} // namespace

BuildSettings BuildSettings::Read(const ContentFiles& files)
{
    BuildSettings settings;
    // The path goes in without ".json", which ContentFiles adds itself for a folder on disk.
    const std::optional<std::string> text = files.Read("BuildSettings");
    if (!text) {
        Log::Error("The content folder has no " + std::string(FileName) + "; the launch starts with an empty scene");
        return settings;
    }
    auto parsed = JsonReader::Parse(*text, FileName);
    if (auto* error = std::get_if<ContentError>(&parsed)) {
        Log::Error(error->ToText());
        return settings;
    }
    const JsonNode& root = std::get<JsonNode>(parsed);
    if (!root.IsObject()) {
        Error(root, "expected the build settings object {\"scenes\": [...], \"keyedDelivery\": [...]}, found " +
                        std::string(root.KindName()));
        return settings;
    }
    // The two lists are checked separately, so one scene may stand in both.
    for (const auto& [key, value] : root.Members()) {
        if (key == "scenes") settings.scenes = ReadScenePaths(value, files);
        else if (key == "keyedDelivery") settings.keyedDelivery = ReadScenePaths(value, files);
        else Error(value, "unknown build settings key '" + key + "' (expected one of: scenes, keyedDelivery)");
    }
    return settings;
}

} // namespace platform

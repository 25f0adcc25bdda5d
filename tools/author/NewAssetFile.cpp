/*
 * Builds an asset document from a type's constructor defaults and stores it under the first free
 * name in a content folder. The menu entry, the defaults and the path are checked before anything
 * is written, so a refusal leaves no new folder or file behind. The existence test and the final
 * write both get their file name from ContentPath::FileName, so they look at the same file.
 */
#include "NewAssetFile.h"

#include "FieldDefaults.h"

#include "platform/content/ContentPath.h"
#include "platform/content/JsonNode.h"
#include "platform/content/JsonWriter.h"
#include "platform/content/SceneSaver.h"
#include "platform/core/TypeRegistry.h"

#include <system_error>

namespace loto {

std::optional<std::string> NewAssetFile::Write(const platform::ReflectedType& type,
                                               const std::filesystem::path& contentFolder, std::string_view folder,
                                               std::string& error)
{
    const auto& entry = type.AssetMenu();
    const FieldDefaults defaults(type);
    if (!entry || !defaults.Available()) {
        error = type.Name() + " has no creation-menu entry";
        return std::nullopt;
    }
    const std::string prefix = folder.empty() ? std::string() : std::string(folder) + "/";
    std::string path = prefix + entry->defaultName;
    std::error_code ignored;
    // With "Name" and "Name 1" taken, n = 1 gives "Name 1", n = 2 gives "Name 2" and the loop
    // stops there.
    for (int n = 1; std::filesystem::exists(contentFolder / platform::ContentPath::FileName(path), ignored); ++n)
        path = prefix + entry->defaultName + " " + std::to_string(n);
    if (auto problem = platform::ContentPath::Problem(path)) {
        error = "the path '" + path + "' is refused: " + *problem;
        return std::nullopt;
    }

    platform::JsonNode fields = platform::JsonNode::MakeObject();
    for (const platform::FieldInfo& field : type.Fields()) fields.Add(field.name, defaults.Value(field));
    platform::JsonNode document = platform::JsonNode::MakeObject();
    document.Add("kind", platform::JsonNode("asset"));
    document.Add("type", platform::JsonNode(type.Name()));
    document.Add("fields", std::move(fields));

    const std::filesystem::path file = contentFolder / platform::ContentPath::FileName(path);
    // An existing folder is no error here; the result is dropped, and the caller hears of a
    // failure only through ReplaceFile.
    std::filesystem::create_directories(file.parent_path(), ignored);
    if (!platform::SceneSaver::ReplaceFile(file, platform::JsonWriter::Write(document), error)) return std::nullopt;
    return path;
}

} // namespace loto

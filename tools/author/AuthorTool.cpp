/*
 * Runs the command-line authoring tool: Run registers the types, picks the command, parses its
 * options and hands the larger commands to a function of their own. The commands that need a scene
 * build an Engine with a log sink and an AssetStore over the content folder, then open the scene
 * through OpenScene without loading it. Results go to the output stream and problems to the error
 * stream. The exit code is 0 for success, 1 when a command could not do its work and 2 when the
 * arguments were wrong.
 */
#include "AuthorTool.h"

#include "CommandOptions.h"
#include "NewAssetFile.h"
#include "TypeDescription.h"

#include "Registration.h"
#include "UI/LOTOUIBuilder.h"

#include "platform/content/AssetStore.h"
#include "platform/content/ContentError.h"
#include "platform/content/ContentPath.h"
#include "platform/content/JsonReader.h"
#include "platform/content/JsonWriter.h"
#include "platform/content/SceneLoader.h"
#include "platform/content/SceneSaver.h"
#include "platform/engine/Engine.h"
#include "platform/core/EntityPath.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneEntity.h"
#include "platform/core/TypeRegistry.h"
#include "platform/rendering/Gizmos.h"
#include "platform/ui/VerticalLayoutGroup.h"

#include <algorithm>

#include <filesystem>
#include <memory>
#include <ostream>
#include <string_view>
#include <system_error>
#include <variant>
#include <vector>

namespace loto {

namespace {

/// The usage text.
std::string Usage()
{
    return "usage: loto-author COMMAND [OPTIONS]\n"
           "\n"
           "commands:\n"
           "  build-welcome-ui --content DIR --scene SCENE --builder ENTITY/PATH [--drop-comments]\n"
           "      runs \"" + std::string(Isolvane::UI::LOTOUIBuilder::CommandName) +
           "\" on the LOTOUIBuilder of the entity and saves the scene;\n"
           "      a scene file with comments is saved only with --drop-comments, which drops them\n"
           "  describe [TYPE]\n"
           "      the fields of a component, asset or group of values: heading, tooltip, slider, unit,\n"
           "      kind and default of each, in order; the components it requires and its commands;\n"
           "      without TYPE, every type that content can name\n"
           "  menu\n"
           "      the asset-creation menu entries, in menu order\n"
           "  new-asset ENTRY --content DIR [--folder PATH]\n"
           "      writes a new asset of the menu entry ENTRY (\"Isolvane/Mission\") with its defaults under\n"
           "      its default name, in the content folder PATH (the top of DIR when not given)\n"
           "  draw-selected --content DIR --scene SCENE --entity ENTITY/PATH\n"
           "      prints what the entity's components draw while it is selected, one shape a line\n"
           "  --help\n"
           "      prints this text\n"
           "\n"
           "DIR is a content folder; SCENE a scene's content path (Scenes/Training, a trailing .json may be\n"
           "given); ENTITY/PATH the names from a root entity of the scene down to the entity.\n";
}

/// Writes information lines to the command's output and keeps the first error line.
class ToolSink final : public platform::LogSink {
public:
    explicit ToolSink(std::ostream& out) : _out(out) {}
    void Write(const platform::LogEntry& entry) override
    {
        if (entry.level == platform::LogLevel::Error) {
            // Later errors are counted but not kept: after three, FirstError holds the first and
            // Errors answers 3, from which BuildWelcomeUi writes "(and 2 more errors)".
            if (_errors++ == 0) _firstError = entry.message;
            return;
        }
        _out << platform::ConsoleSink::Format(entry) << '\n';
    }
    [[nodiscard]] int Errors() const { return _errors; }
    [[nodiscard]] const std::string& FirstError() const { return _firstError; }

private:
    // Not owned; the stream has to outlive the log that holds this sink.
    std::ostream& _out;
    int _errors = 0;
    std::string _firstError;
};

/// The scene file as the authoring tool holds it: its roots in a scene that is not loaded, so no moment of
/// its components runs; nullptr (after the file's error lines) when the file is left out.
platform::Scene* OpenScene(platform::Engine& engine, const std::string& scenePath)
{
    auto roots = platform::SceneLoader::Read(engine.Assets(), scenePath);
    if (!roots) return nullptr;
    // The scene is made inside the engine, so the returned pointer is good only while that engine
    // lives; both callers keep theirs until they return.
    platform::Scene& scene = engine.CreateScene(std::string(platform::ContentPath::Name(scenePath)), scenePath);
    scene.AddRoots(std::move(*roots));
    return &scene;
}

// Reads the scene, notes the document it would save, runs the builder, lays out the groups and
// writes the document again in memory; the file is replaced only at the end, after every check.
// Returns 0 when the file was saved or needed no change, and 1 after an error line otherwise.
int BuildWelcomeUi(const std::filesystem::path& folder, const std::string& scenePath, const std::string& builderPath,
                   bool dropComments, std::ostream& out, std::ostream& err)
{
    const std::string fileName = platform::ContentPath::FileName(scenePath);
    std::error_code error;
    // The error-code form keeps a failed lookup from throwing. The result decides whether messages
    // may say that the file is left unchanged, which would make no sense for a file that does not
    // exist.
    const bool exists = std::filesystem::is_regular_file(folder / fileName, error);
    const std::string unchanged = exists ? " (" + fileName + " is left unchanged)" : std::string();
    // Answers the exit code, so a failing step can report and leave with one return.
    auto fail = [&err](const std::string& line) {
        err << "loto-author: " << line << '\n';
        return 1;
    };
    if (!std::filesystem::is_directory(folder, error)) {
        // exists sets error anew and clears it when the folder is simply missing, so the text in
        // brackets below appears only when the lookup itself failed.
        if (std::filesystem::exists(folder, error)) return fail("the content folder " + folder.string() + " is not a folder");
        return fail("no content folder " + folder.string() + (error ? " (" + error.message() + ")" : ""));
    }

    platform::Engine engine;
    auto sink = std::make_shared<ToolSink>(out);
    engine.GetLog().AddSink(sink);
    engine.SetAssets(std::make_unique<platform::AssetStore>(folder));

    platform::Scene* scene = OpenScene(engine, scenePath);
    // One content error is enough to stop, even when a scene came back: items with errors are left
    // out of it, and saving would remove them from the file.
    if (!scene || sink->Errors() > 0) {
        std::string line = sink->FirstError().empty() ? "cannot read " + fileName : sink->FirstError();
        if (sink->Errors() > 1) line += " (and " + std::to_string(sink->Errors() - 1) + " more errors)";
        return fail(line + unchanged);
    }
    std::string problem;
    // Read a second time as text, because the comparison needs the document as it stands in the
    // file and the search for comments needs its characters.
    const std::optional<std::string> original = engine.Assets().Files().Read(scenePath, &problem);
    auto file = platform::JsonReader::Parse(original.value_or(""), fileName);
    if (!original || !std::holds_alternative<platform::JsonNode>(file))
        return fail("cannot read " + fileName + (problem.empty() ? "" : ": " + problem) + unchanged);
    const platform::JsonNode& before = std::get<platform::JsonNode>(file);

    platform::SceneSaver saver(scene->Roots());
    // Done while the scene still matches the file, before the builder can add or remove entities.
    saver.KeepIdsOf(before, engine.Assets());

    const std::optional<platform::EntityPath> path = platform::EntityPath::Parse(builderPath);
    platform::SceneEntity* builderEntity = path ? path->Find(*scene) : nullptr;
    if (!builderEntity) return fail("no entity '" + builderPath + "' in " + fileName + unchanged);
    auto* builder = builderEntity->GetComponent<Isolvane::UI::LOTOUIBuilder>();
    if (!builder) return fail("the entity '" + builderPath + "' has no LOTOUIBuilder" + unchanged);

    // The scene as saved before the command runs: what "unchanged" is measured against.
    const std::optional<platform::JsonNode> baseline = saver.Write();
    builder->BuildUI();
    // An error found here arose after the scene was read, as the earlier test let none through.
    if (sink->Errors() > 0) return fail(sink->FirstError() + unchanged);
    // Layouts are computed before the save, as the authoring tool's canvas update computes them for display.
    platform::VerticalLayoutGroup::LayOutTrees(scene->Roots());

    const std::optional<platform::JsonNode> document = saver.Write();
    if (!document) return fail(saver.Problem() + unchanged);
    // Unchanged means the same document: layout, number forms and comments alone are no reason to rewrite.
    if (*document == before || (baseline && *document == *baseline)) {
        // Equal to before means the file already says this. Equal to baseline means the builder
        // and the layouts changed nothing, even if the saver would word the untouched scene
        // differently from the file.
        out << "loto-author: " << fileName << " is unchanged\n";
        return 0;
    }
    // A line of 0 means no comment was found. The test comes after the comparison, so a commented
    // file that needs no saving passes without the flag.
    if (const auto [line, column] = platform::JsonReader::FirstComment(*original); line > 0 && !dropComments)
        return fail(platform::ContentError{fileName, line, column,
                                           "saving would drop this comment and any other; run again with "
                                           "--drop-comments to save without them"}
                        .ToText() +
                    unchanged);
    // The first point at which this function itself writes to the content folder, so the returns
    // above leave the file as it was.
    if (!platform::SceneSaver::ReplaceFile(folder / fileName, platform::JsonWriter::Write(*document), problem))
        return fail(problem + unchanged);
    out << "loto-author: saved " << fileName << '\n';
    return 0;
}

/// Writes every log line, of every level, to one stream.
class StreamSink final : public platform::LogSink {
public:
    explicit StreamSink(std::ostream& stream) : _stream(stream) {}
    void Write(const platform::LogEntry& entry) override { _stream << platform::ConsoleSink::Format(entry) << '\n'; }

private:
    std::ostream& _stream;
};

/// The asset types with a creation-menu entry, in menu order (lower orders first, then by entry).
std::vector<const platform::ReflectedType*> MenuTypes()
{
    std::vector<const platform::ReflectedType*> types;
    for (const platform::ReflectedType* type : platform::TypeRegistry::All())
        if (type->AssetMenu()) types.push_back(type);
    // The pair compares order first and path second, so order 1 with path B comes before order 2
    // with path A; types equal in both keep the order of the registry.
    std::stable_sort(types.begin(), types.end(), [](const auto* a, const auto* b) {
        return std::pair(a->AssetMenu()->order, a->AssetMenu()->path) <
               std::pair(b->AssetMenu()->order, b->AssetMenu()->path);
    });
    return types;
}

// Finds the type by its exact menu path, checks the folders and leaves the writing to
// NewAssetFile. Returns 2 for a refused subfolder, as Run does for a refused scene path, and 1 for
// the other failures.
int NewAsset(std::string_view entry, const std::filesystem::path& folder, const std::string& subfolder,
             std::ostream& out, std::ostream& err)
{
    const std::vector<const platform::ReflectedType*> types = MenuTypes();
    auto type = std::find_if(types.begin(), types.end(),
                             [entry](const auto* candidate) { return candidate->AssetMenu()->path == entry; });
    if (type == types.end()) {
        err << "loto-author: no menu entry '" << entry << "' (see loto-author menu)\n";
        return 1;
    }
    if (!std::filesystem::is_directory(folder)) {
        err << "loto-author: no content folder " << folder.string() << '\n';
        return 1;
    }
    // Empty stands for the top of the content folder, so there is no path to check.
    if (!subfolder.empty())
        if (auto problem = platform::ContentPath::Problem(subfolder)) {
            err << "loto-author: folder '" << subfolder << "' is refused: " << *problem << '\n';
            return 2;
        }
    std::string error;
    const std::optional<std::string> path = NewAssetFile::Write(**type, folder, subfolder, error);
    if (!path) {
        err << "loto-author: " << error << '\n';
        return 1;
    }
    out << "loto-author: created " << platform::ContentPath::FileName(*path) << '\n';
    return 0;
}

/// Loads the scene as the authoring tool shows it (content errors are reported and the items left out,
/// no moment runs) and prints what the entity's components draw while it is selected.
int DrawSelected(const std::filesystem::path& folder, const std::string& scenePath, const std::string& entityPath,
                 std::ostream& out, std::ostream& err)
{
    if (!std::filesystem::is_directory(folder)) {
        err << "loto-author: no content folder " << folder.string() << '\n';
        return 1;
    }
    platform::Engine engine;
    // All log lines go to the error stream, which keeps the output to the drawing results.
    engine.GetLog().AddSink(std::make_shared<StreamSink>(err));
    engine.SetAssets(std::make_unique<platform::AssetStore>(folder));
    const platform::Scene* scene = OpenScene(engine, scenePath);
    // The reader has already logged the file's errors, so no line is added here.
    if (!scene) return 1;

    const std::optional<platform::EntityPath> path = platform::EntityPath::Parse(entityPath);
    const platform::SceneEntity* entity = path ? path->Find(*scene) : nullptr;
    if (!entity) {
        err << "loto-author: no entity '" << entityPath << "' in " << platform::ContentPath::FileName(scenePath)
            << '\n';
        return 1;
    }
    platform::Gizmos gizmos;
    for (const auto& owned : entity->Components()) {
        const platform::Component& component = *owned;
        // typeid on the reference names the component's concrete class, not Component; a class
        // that is not registered is passed over.
        if (const platform::ReflectedType* type = platform::TypeRegistry::Find(typeid(component)))
            type->DrawSelected(component, gizmos);
    }
    if (gizmos.Primitives().empty()) out << "loto-author: '" << entityPath << "' draws nothing when selected\n";
    for (const platform::Gizmos::Primitive& primitive : gizmos.Primitives()) out << primitive.ToText() << '\n';
    return 0;
}

} // namespace

int AuthorTool::Run(std::span<const std::string> arguments, std::ostream& out, std::ostream& err)
{
    // Comes before the commands, because describe, menu and new-asset look types up in the
    // registry.
    loto::RegisterTypes();
    if (arguments.empty()) {
        err << Usage();
        return 2;
    }
    const std::string& command = arguments.front();
    if (command == "--help" || command == "-h" || command == "help") {
        out << Usage();
        return 0;
    }
    auto usageError = [&err](const std::string& problem) {
        err << "loto-author: " << problem << " (loto-author --help lists the commands and their options)\n";
        return 2;
    };
    // Parses the arguments from index first on. On failure it has already written the problem, so
    // callers just return 2. The limit by min matters because subspan beyond the end is undefined.
    auto options = [&](std::size_t first, std::initializer_list<std::string_view> required,
                       std::initializer_list<std::string_view> optional,
                       std::initializer_list<std::string_view> flags = {}) {
        std::string problem;
        auto parsed = CommandOptions::Parse(arguments.subspan(std::min(first, arguments.size())), required, optional,
                                            flags, problem);
        if (!parsed) usageError(problem);
        return parsed;
    };
    // Answers the content path, or nothing after an error line; the message quotes the path as it
    // was given on the command line.
    auto scenePath = [&err](const CommandOptions& given) -> std::optional<std::string> {
        std::string path = CommandOptions::ScenePath(given.Get("--scene"));
        if (auto problem = platform::ContentPath::Problem(path)) {
            err << "loto-author: scene path '" << given.Get("--scene") << "' is refused: " << *problem << '\n';
            return std::nullopt;
        }
        return path;
    };

    if (command == "build-welcome-ui") {
        auto given = options(1, {"--content", "--scene", "--builder"}, {}, {"--drop-comments"});
        if (!given) return 2;
        auto scene = scenePath(*given);
        if (!scene) return 2;
        return BuildWelcomeUi(given->Get("--content"), *scene, given->Get("--builder"), given->Has("--drop-comments"),
                              out, err);
    }
    if (command == "describe") {
        // At most one type name is taken, so index 2 is the first argument too many.
        if (arguments.size() > 2) return usageError("unexpected argument '" + arguments[2] + "'");
        if (arguments.size() == 1) {
            const std::vector<const platform::ReflectedType*> types = platform::TypeRegistry::All();
            // The line break goes before each type but the first, which sets the texts apart
            // without adding one at the end.
            for (std::size_t i = 0; i < types.size(); ++i) out << (i == 0 ? "" : "\n") << TypeDescription::Text(*types[i]);
            return 0;
        }
        const platform::ReflectedType* type = platform::TypeRegistry::Find(std::string_view(arguments[1]));
        if (!type) {
            err << "loto-author: no type named '" << arguments[1] << "'\n";
            return 1;
        }
        out << TypeDescription::Text(*type);
        return 0;
    }
    if (command == "menu") {
        // arguments is not empty here, so a size other than 1 means that index 1 exists.
        if (arguments.size() != 1) return usageError("unexpected argument '" + arguments[1] + "'");
        for (const platform::ReflectedType* type : MenuTypes())
            out << type->AssetMenu()->path << ": a new " << type->Name() << " named \""
                << type->AssetMenu()->defaultName << "\" (order " << type->AssetMenu()->order << ")\n";
        return 0;
    }
    if (command == "new-asset") {
        // Without the second test, new-asset --content DIR would take --content for the menu
        // entry.
        if (arguments.size() < 2 || arguments[1].starts_with("--")) return usageError("new-asset needs a menu entry");
        auto given = options(2, {"--content"}, {"--folder"});
        if (!given) return 2;
        return NewAsset(arguments[1], given->Get("--content"), given->Get("--folder"), out, err);
    }
    if (command == "draw-selected") {
        auto given = options(1, {"--content", "--scene", "--entity"}, {});
        if (!given) return 2;
        auto scene = scenePath(*given);
        if (!scene) return 2;
        return DrawSelected(given->Get("--content"), *scene, given->Get("--entity"), out, err);
    }
    return usageError("unknown command '" + command + "'");
}

} // namespace loto

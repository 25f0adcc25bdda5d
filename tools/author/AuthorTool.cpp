#include "AuthorTool.h"

#include "Registration.h"
#include "UI/LOTOUIBuilder.h"

#include "platform/content/AssetStore.h"
#include "platform/content/ContentPath.h"
#include "platform/content/JsonReader.h"
#include "platform/content/JsonWriter.h"
#include "platform/content/SceneLoader.h"
#include "platform/content/SceneSaver.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneEntity.h"
#include "platform/ui/VerticalLayoutGroup.h"

#include <filesystem>
#include <map>
#include <memory>
#include <ostream>
#include <string_view>
#include <variant>
#include <vector>

namespace loto {

namespace {

constexpr std::string_view Usage =
    "usage: loto-author build-welcome-ui --content DIR --scene SCENE --builder ENTITY/PATH";

/// Writes information lines to the command's output and keeps the first error line.
class ToolSink final : public platform::LogSink {
public:
    explicit ToolSink(std::ostream& out) : _out(out) {}
    void Write(const platform::LogEntry& entry) override
    {
        if (entry.level == platform::LogLevel::Error) {
            if (_errors++ == 0) _firstError = entry.message;
            return;
        }
        _out << platform::ConsoleSink::Format(entry) << '\n';
    }
    [[nodiscard]] int Errors() const { return _errors; }
    [[nodiscard]] const std::string& FirstError() const { return _firstError; }

private:
    std::ostream& _out;
    int _errors = 0;
    std::string _firstError;
};

/// The entity at a path of names: a root of the scene, then a direct child at each step (the first of
/// each name); nullptr when a step finds nothing.
platform::SceneEntity* FindByPath(const platform::Scene& scene, std::string_view path)
{
    platform::SceneEntity* found = nullptr;
    while (!path.empty()) {
        const std::size_t slash = path.find('/');
        const std::string_view name = path.substr(0, slash);
        if (!found) {
            for (const auto& root : scene.Roots())
                if (root->Name() == name) {
                    found = root.get();
                    break;
                }
        } else {
            found = found->FindChild(name);
        }
        if (!found) return nullptr;
        path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
    }
    return found;
}

int BuildWelcomeUi(const std::filesystem::path& folder, const std::string& scenePath, const std::string& builderPath,
                   std::ostream& out, std::ostream& err)
{
    const std::string fileName = platform::ContentPath::FileName(scenePath);
    const bool exists = std::filesystem::is_regular_file(folder / fileName);
    const std::string unchanged = exists ? " (" + fileName + " is left unchanged)" : std::string();
    auto fail = [&err](const std::string& line) {
        err << "loto-author: " << line << '\n';
        return 1;
    };
    if (!std::filesystem::is_directory(folder)) return fail("no content folder " + folder.string());

    loto::RegisterTypes();
    platform::Engine engine;
    auto sink = std::make_shared<ToolSink>(out);
    engine.GetLog().AddSink(sink);
    engine.SetAssets(std::make_unique<platform::AssetStore>(folder));

    auto roots = platform::SceneLoader::Read(engine.Assets(), scenePath);
    if (!roots || sink->Errors() > 0) {
        std::string line = sink->FirstError().empty() ? "cannot read " + fileName : sink->FirstError();
        if (sink->Errors() > 1) line += " (and " + std::to_string(sink->Errors() - 1) + " more errors)";
        return fail(line + unchanged);
    }
    const std::optional<std::string> original = engine.Assets().Files().Read(scenePath);
    auto file = platform::JsonReader::Parse(original.value_or(""), fileName);
    if (!original || !std::holds_alternative<platform::JsonNode>(file)) return fail("cannot read " + fileName + unchanged);

    platform::Scene& scene = engine.CreateScene(std::string(platform::ContentPath::Name(scenePath)), scenePath);
    for (auto& root : *roots) scene.AddRoot(std::move(root));
    platform::SceneSaver saver(scene.Roots());
    saver.KeepIdsOf(std::get<platform::JsonNode>(file), engine.Assets());

    platform::SceneEntity* builderEntity = FindByPath(scene, builderPath);
    if (!builderEntity) return fail("no entity '" + builderPath + "' in " + fileName + unchanged);
    auto* builder = builderEntity->GetComponent<Isolvane::UI::LOTOUIBuilder>();
    if (!builder) return fail("the entity '" + builderPath + "' has no LOTOUIBuilder" + unchanged);

    builder->BuildUI();
    if (sink->Errors() > 0) return fail(sink->FirstError() + unchanged);
    // Layouts are computed before the save, as the authoring tool's canvas update computes them for display.
    platform::VerticalLayoutGroup::LayOutTrees(scene.Roots());

    const std::optional<platform::JsonNode> document = saver.Write();
    if (!document) return fail(saver.Problem() + unchanged);
    const std::string text = platform::JsonWriter::Write(*document);
    if (text == *original) {
        out << "loto-author: " << fileName << " is unchanged\n";
        return 0;
    }
    std::string error;
    if (!platform::SceneSaver::ReplaceFile(folder / fileName, text, error)) return fail(error + unchanged);
    out << "loto-author: saved " << fileName << '\n';
    return 0;
}

} // namespace

int AuthorTool::Run(std::span<const std::string> arguments, std::ostream& out, std::ostream& err)
{
    if (arguments.empty() || arguments.front() != "build-welcome-ui") {
        err << Usage << "\n  build-welcome-ui runs \"" << Isolvane::UI::LOTOUIBuilder::CommandName
            << "\" on the builder entity and saves the scene\n";
        return 2;
    }
    std::map<std::string, std::string, std::less<>> options;
    for (std::size_t i = 1; i < arguments.size(); i += 2) {
        const std::string& key = arguments[i];
        if ((key != "--content" && key != "--scene" && key != "--builder") || i + 1 >= arguments.size()) {
            err << "loto-author: unexpected argument '" << key << "'\n" << Usage << '\n';
            return 2;
        }
        options[key] = arguments[i + 1];
    }
    for (const char* required : {"--content", "--scene", "--builder"})
        if (!options.contains(required)) {
            err << "loto-author: missing " << required << '\n' << Usage << '\n';
            return 2;
        }
    if (auto problem = platform::ContentPath::Problem(options["--scene"])) {
        err << "loto-author: scene path '" << options["--scene"] << "' is refused: " << *problem << '\n';
        return 2;
    }
    return BuildWelcomeUi(options["--content"], options["--scene"], options["--builder"], out, err);
}

} // namespace loto

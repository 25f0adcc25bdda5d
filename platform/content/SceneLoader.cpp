/*
 * Turns a scene file into entities and hands them to a scene. Read does all the work that can
 * fail, and both Populate and Load call it before they touch a scene. Populate fills a scene that
 * already exists and leaves finishing the load to its caller, while Load creates the scene and
 * finishes it itself.
 */
#include "platform/content/SceneLoader.h"

#include "platform/content/AssetStore.h"
#include "platform/content/ContentPath.h"
#include "platform/content/ContentReader.h"
#include "platform/core/EngineCore.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"

namespace platform {

std::optional<std::vector<std::unique_ptr<SceneEntity>>> SceneLoader::Read(AssetStore& store, std::string_view path)
{
    if (auto problem = ContentPath::Problem(path)) {
        Log::Error("Scene path '" + std::string(path) + "' is refused: " + *problem);
        return std::nullopt;
    }
    std::string problem;
    const std::optional<std::string> text = store.Files().Read(path, &problem);
    if (!text) {
        // An empty problem text means the file was not found; otherwise it tells why reading
        // failed.
        if (problem.empty()) Log::Error("No scene file " + ContentPath::FileName(path) + " in the content folder");
        else Log::Error("Cannot read the scene file " + ContentPath::FileName(path) + ": " + problem);
        return std::nullopt;
    }
    ContentReader reader(store, std::string(path));
    const std::optional<JsonNode> root = reader.Parse(*text);
    if (!root) return std::nullopt;
    const std::string kind = reader.Kind(*root);
    if (kind.empty()) return std::nullopt;
    if (kind != "scene") {
        reader.Error(*root->Find("kind"), "expected a scene file (\"kind\": \"scene\"), found \"" + kind + "\"");
        return std::nullopt;
    }
    auto roots = reader.ReadScene(*root);
    // Runs after the whole file is read, so a reference can name an entity that stands later in
    // it.
    if (roots) reader.ResolveReferences();
    return roots;
}

bool SceneLoader::Populate(AssetStore& store, std::string_view path, Scene& scene)
{
    auto roots = Read(store, path);
    if (!roots) return false;
    scene.AddRoots(std::move(*roots));
    return true;
}

Scene* SceneLoader::Load(EngineCore& engine, std::string_view path)
{
    auto roots = Read(*engine.Facility<AssetStore>(), path);
    if (!roots) return nullptr;
    Scene& scene = engine.CreateScene(std::string(ContentPath::Name(path)), std::string(path));
    scene.AddRoots(std::move(*roots));
    // Comes after AddRoots, so the scene already has its roots when its loading is finished.
    engine.FinishLoading(scene);
    return &scene;
}

} // namespace platform

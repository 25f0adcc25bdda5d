#pragma once

#include "EngineFixture.h"

#include "Registration.h"
#include "Systems/SceneManagement/GameSceneManager.h"
#include "Systems/SceneManagement/SceneGroup.h"

#include "platform/content/AssetStore.h"
#include "platform/content/ContentFiles.h"
#include "platform/content/SceneLoader.h"
#include "platform/content/SceneManager.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneEntity.h"

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace loto::test {

using ContentMap = std::map<std::string, std::string, std::less<>>;

/// The application's types and content for the scene flow: the build's scenes Main, Training, MainMenu,
/// Office, Yard, Hall and "main", and the keyed scene Remote/Depot; each scene holds one entity named
/// after it. Frames last 1/8 s, so each 100 ms poll of the scene flow takes one frame.
class SceneFlowFixture : public EngineFixture {
protected:
    static constexpr double PollFrame = 0.125;

    SceneFlowFixture()
    {
        loto::RegisterTypes();
        UseContent();
    }

    /// A scene file holding one entity named `name`, or the given entities.
    static std::string SceneFile(const std::string& name) { return SceneOf(R"({"name": ")" + name + R"("})"); }
    static std::string SceneOf(const std::string& entities)
    {
        return R"({"kind": "scene", "entities": [)" + entities + "]}";
    }

    /// The standard content with `extra` files added or replaced.
    void UseContent(ContentMap extra = {})
    {
        ContentMap files{{"BuildSettings", R"({"scenes": ["Scenes/Main", "Scenes/Training", "Scenes/MainMenu",
                                                           "Scenes/Office", "Scenes/Yard", "Scenes/Hall", "Scenes/main"],
                                                "keyedDelivery": ["Remote/Depot"]})"}};
        for (const char* name : {"Main", "Training", "MainMenu", "Office", "Yard", "Hall", "main"})
            files.emplace(std::string("Scenes/") + name, SceneFile(name));
        files.emplace("Remote/Depot", SceneFile("Depot"));
        for (auto& [path, text] : extra) files.insert_or_assign(path, std::move(text));
        _files = std::move(files);
        engine.SetAssets(std::make_unique<platform::AssetStore>(platform::ContentFiles::InMemory(_files)));
    }

    /// A scene group as content writes it: GroupName and (path, SceneType) entries.
    static std::string GroupJson(const std::string& name, const std::vector<std::pair<std::string, std::string>>& scenes)
    {
        std::string entries;
        for (const auto& [path, type] : scenes)
            entries += (entries.empty() ? "" : ", ") + std::string(R"({"Reference": ")") + path +
                       R"(", "SceneType": ")" + type + R"("})";
        return R"({"GroupName": ")" + name + R"(", "Scenes": [)" + entries + "]}";
    }

    /// The manager's entity: a GameSceneManager with these groups and, with `screen`, a loading canvas
    /// (authored inactive) holding a filled bar.
    static std::string ManagerEntity(const std::string& groups, bool screen = true, const std::string& name = "Scene Manager",
                                     bool active = true)
    {
        const std::string references = screen ? R"("loadingBar": "#bar", "loadingCanvas": "#canvas", )" : "";
        const std::string children =
            screen ? R"(, "children": [{"id": "canvas", "name": "LoadingCanvas", "active": false,
                 "components": [{"type": "Canvas"}], "children": [{"id": "bar", "name": "LoadingBar",
                 "components": [{"type": "Image", "fields": {"type": "Filled", "fillAmount": 0.7}}]}]}])"
                   : "";
        return R"({"name": ")" + name + R"(", "active": )" + (active ? "true" : "false") +
               R"(, "components": [{"type": "GameSceneManager", "fields": {)" + references + R"("sceneGroups": [)" +
               groups + "]}}]" + children + "}";
    }

    /// The template "Utility/GameSceneManager" of a manager with these groups.
    static std::string ManagerTemplate(const std::string& groups)
    {
        return R"({"kind": "template", "entity": )" + ManagerEntity(groups, true, "Manager Template") + "}";
    }

    /// The launch with the manager's after-first-scene hook: the first scene "Main" holds `entities` (the
    /// file Scenes/Main is replaced by them).
    platform::Scene& Launch(const std::string& entities, ContentMap extra = {})
    {
        extra.insert_or_assign("Scenes/Main", SceneOf(entities));
        UseContent(std::move(extra));
        engine.AddHook({platform::HookMoment::AfterFirstScene, &Systems::SceneManagement::GameSceneManager::AutoInitialize,
                        "GameSceneManager.AutoInitialize"});
        return engine.Launch("Main", "Scenes/Main", [this](platform::Scene& scene) {
            platform::SceneLoader::Populate(engine.Assets(), "Scenes/Main", scene);
        });
    }

    /// Loads a scene of the build list through the engine and steps until it has loaded.
    platform::Scene& Loaded(const std::string& path)
    {
        engine.SetPlaying(true);
        auto load = engine.Scenes().LoadSceneAsync(path);
        while (!load->IsDone()) Step(1, PollFrame);
        return engine.SceneAt(engine.SceneCount() - 1);
    }

    /// The names of the engine's scene list, in order, with "*" after a scene still loading.
    [[nodiscard]] std::vector<std::string> SceneList() const
    {
        std::vector<std::string> names;
        for (std::size_t i = 0; i < engine.SceneCount(); ++i)
            names.push_back(engine.SceneAt(i).Name() + (engine.SceneAt(i).IsLoaded() ? "" : "*"));
        return names;
    }

    [[nodiscard]] static Systems::SceneManagement::GameSceneManager* Manager()
    {
        return Systems::SceneManagement::GameSceneManager::Current().Get();
    }

private:
    ContentMap _files;
};

} // namespace loto::test

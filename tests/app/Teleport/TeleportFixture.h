#pragma once

#include "EngineFixture.h"
#include "app/Mission/AuthoredFields.h"

#include "Registration.h"
#include "Systems/Player/PlayerManager.h"

#include "platform/content/AssetStore.h"
#include "platform/content/TemplateObject.h"
#include "platform/core/Color.h"
#include "platform/core/SceneEntity.h"
#include "platform/rendering/Material.h"
#include "platform/xr/RigOrigin.h"

#include <glm/glm.hpp>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace loto::test {

/// A loaded training scene with the application's types, materials in the asset store and, on request,
/// the player's rig spawned by the player manager from a rig template the test builds.
class TeleportFixture : public EngineFixture {
protected:
    TeleportFixture()
    {
        loto::RegisterTypes();
        LoadedScene("Training");
    }

    /// A material owned by the asset store at "Materials/<name>".
    platform::Material& NewMaterial(const std::string& name, platform::Color color)
    {
        auto material = std::make_unique<platform::Material>();
        material->SetName(name);
        material->color = color;
        return static_cast<platform::Material&>(engine.Assets().Add("Materials/" + name, std::move(material)));
    }

    /// A new entity, a root of the active scene or a child of `parent`, at a world position.
    platform::SceneEntity& NewEntity(std::string name, platform::SceneEntity* parent = nullptr,
                                     glm::vec3 position = glm::vec3(0.0f))
    {
        platform::SceneEntity& entity = engine.CreateEntity(std::move(name));
        if (parent) entity.SetParent(parent, false);
        entity.SetWorldPosition(position);
        return entity;
    }

    /// Spawns the rig through the player manager's start-up from a template whose root "XR Origin" carries a
    /// rig origin and whatever `build` adds below it; the log is cleared afterwards.
    platform::SceneEntity& SpawnRig(const std::function<void(platform::SceneEntity& root)>& build)
    {
        auto root = std::make_unique<platform::SceneEntity>("XR Origin");
        auto& origin = root->AddComponent<platform::RigOrigin>();
        build(*root);
        engine.Assets().Add("Utility/TestRig" + std::to_string(++_rigTemplates),
                            std::make_unique<platform::TemplateObject>(std::move(root)));

        auto& manager = engine.CreateEntity("PlayerManager").AddComponent<Systems::Player::PlayerManager>();
        SetAuthoredFields(manager, R"({"xrOrigin": "#rig"})", {{"#rig", &origin}});
        Systems::Player::PlayerManager::AutoInitialize();
        log->Clear();
        return manager.player()->Entity();
    }

    /// A child entity of `parent` made outside any scene (for templates).
    static platform::SceneEntity& TemplateChild(platform::SceneEntity& parent, std::string name)
    {
        return parent.AddChild(std::make_unique<platform::SceneEntity>(std::move(name)));
    }

    /// Destroys `target` during the every-frame calls of frame `frame`: it is gone from the end of that frame.
    void DestroyInFrame(platform::Object& target, std::uint64_t frame)
    {
        auto& saboteur = engine.CreateEntity("Saboteur").AddComponent<ProbeComponent>();
        saboteur.onFrame = [this, frame, alive = platform::Ref<platform::Object>(&target)](ProbeComponent&) {
            if (engine.FrameCount() == frame && alive) platform::Destroy(*alive);
        };
    }

    /// Destroys every entity of the loaded scenes and of the persistent scene, runs the frame that removes
    /// them and clears the log: the next case of a table starts afresh.
    void ClearScenes()
    {
        auto destroyRoots = [](const platform::Scene& scene) {
            for (const auto& root : scene.Roots()) platform::Destroy(*root);
        };
        for (std::size_t i = 0; i < engine.SceneCount(); ++i) destroyRoots(engine.SceneAt(i));
        destroyRoots(engine.PersistentScene());
        Step();
        log->Clear();
    }

    /// The log lines so far that begin with `prefix`.
    [[nodiscard]] std::vector<std::string> LinesStartingWith(std::string_view prefix) const
    {
        std::vector<std::string> found;
        for (const std::string& line : Lines())
            if (line.starts_with(prefix)) found.push_back(line);
        return found;
    }

private:
    int _rigTemplates = 0;
};

} // namespace loto::test

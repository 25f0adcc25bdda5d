#pragma once

#include "EngineFixture.h"

#include "platform/content/AssetStore.h"
#include "platform/content/ContentFiles.h"
#include "platform/content/TemplateObject.h"
#include "platform/content/FieldCodec.h"
#include "platform/core/AuthoredEvent.h"
#include "platform/core/Color.h"
#include "platform/core/EnumRegistry.h"
#include "platform/core/Log.h"
#include "platform/core/Ref.h"
#include "platform/core/Scene.h"
#include "platform/core/TypeRegistry.h"

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace loto::test {

enum class ValveState { Open, Closed, Locked };

/// A plain data struct, as content writes it inside a field.
struct Setting {
    std::string key;
    int value = 0;

    static void Reflect(platform::TypeBuilder<Setting>& type)
    {
        type.Field("key", &Setting::key).Field("value", &Setting::value);
    }
};

/// An asset with a reference to another asset.
class Manual : public platform::AuthoredAsset {
public:
    std::string title = "Untitled";
    int pages = 1;
    platform::Ref<Manual> next;

    template <typename T>
    static void Reflect(platform::TypeBuilder<T>& type)
    {
        type.Field("title", &Manual::title).Field("pages", &Manual::pages).Field("next", &Manual::next);
    }
};

/// A second asset type, for loads that ask for the wrong type.
class Checklist : public platform::AuthoredAsset {
public:
    std::vector<platform::Ref<Manual>> manuals;

    template <typename T>
    static void Reflect(platform::TypeBuilder<T>& type)
    {
        type.Field("manuals", &Checklist::manuals);
    }
};

/// A component with a field of every kind content can write; its creation logs what its references hold.
class Gauge : public platform::LifecycleComponent {
public:
    bool armed = false;
    int count = 7;
    std::uint8_t level = 3;
    float pressure = 1.5f;
    std::string label = "gauge";
    glm::vec3 offset{1.0f, 2.0f, 3.0f};
    glm::quat turn{1.0f, 0.0f, 0.0f, 0.0f};
    platform::Color tint{0.5f, 0.5f, 0.5f, 1.0f};
    ValveState valve = ValveState::Open;
    std::vector<int> readings{1, 2};
    Setting setting{"mode", 1};
    platform::Ref<platform::SceneEntity> target;
    platform::Ref<Gauge> partner;
    platform::Ref<Manual> manual;
    platform::AuthoredEvent<> onTrip;

    template <typename T>
    static void Reflect(platform::TypeBuilder<T>& type)
    {
        type.Field("armed", &Gauge::armed)
            .Field("count", &Gauge::count)
            .Field("level", &Gauge::level)
            .Field("pressure", &Gauge::pressure)
            .Field("label", &Gauge::label)
            .Field("offset", &Gauge::offset)
            .Field("turn", &Gauge::turn)
            .Field("tint", &Gauge::tint)
            .Field("valve", &Gauge::valve)
            .Field("readings", &Gauge::readings)
            .Field("setting", &Gauge::setting)
            .Field("target", &Gauge::target)
            .Field("partner", &Gauge::partner)
            .Field("manual", &Gauge::manual)
            .Field("onTrip", &Gauge::onTrip)
            .Method("Trip", &Gauge::Trip)
            .Method("Announce", &Gauge::Announce);
    }

    void Trip() { platform::Log::Info("[Gauge] " + label + " tripped"); }
    void Announce(std::string_view text) { platform::Log::Info("[Gauge] " + label + " says " + std::string(text)); }

protected:
    void OnCreate() override
    {
        platform::Log::Info("[Gauge] " + label + " created; target '" + (target ? target->Name() : "") + "', partner '" +
                            (partner ? partner->label : "") + "'");
    }
};

/// Logs at its creation how many roots its scene holds.
class SceneCensus : public platform::LifecycleComponent {
public:
    template <typename T>
    static void Reflect(platform::TypeBuilder<T>&)
    {
    }

protected:
    void OnCreate() override
    {
        platform::Log::Info("[Census] " + std::to_string(Entity().GetScene()->Roots().size()) + " roots");
    }
};

/// An abstract component type: registered, so content may name it, but never created.
class AbstractPart : public platform::LifecycleComponent {
public:
    virtual void Work() = 0;

    template <typename T>
    static void Reflect(platform::TypeBuilder<T>&)
    {
    }
};

/// An engine on a virtual clock whose asset store reads content files held in memory.
class ContentFixture : public EngineFixture {
protected:
    ContentFixture()
    {
        static constexpr platform::EnumMember<ValveState> ValveStateMembers[] = {
            {"Open", ValveState::Open}, {"Closed", ValveState::Closed}, {"Locked", ValveState::Locked}};
        platform::EnumRegistry::Register<ValveState>("ValveState", ValveStateMembers);
        platform::TypeRegistry::RegisterStruct<Setting>("Setting");
        platform::TypeRegistry::RegisterAsset<Manual>("Manual");
        platform::TypeRegistry::RegisterAsset<Checklist>("Checklist");
        platform::TypeRegistry::RegisterAsset<platform::TemplateObject>("TemplateObject");
        platform::TypeRegistry::RegisterComponent<Gauge>("Gauge");
        platform::TypeRegistry::RegisterComponent<AbstractPart>("AbstractPart");
        platform::TypeRegistry::RegisterComponent<SceneCensus>("SceneCensus");
    }

    /// Makes the engine's store read these files (content path to JSON text).
    platform::AssetStore& UseFiles(std::map<std::string, std::string, std::less<>> files)
    {
        engine.SetAssets(std::make_unique<platform::AssetStore>(platform::ContentFiles::InMemory(std::move(files))));
        return engine.Assets();
    }
};

} // namespace loto::test

#pragma once

#include "platform/content/RuntimeAssetFolder.h"
#include "platform/content/TemplateObject.h"
#include "platform/core/Application.h"
#include "platform/engine/Engine.h"
#include "platform/core/LifecycleComponent.h"
#include "platform/core/Log.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneEntity.h"
#include "platform/core/TypeBuilder.h"

#include <fmt/format.h>

#include <memory>
#include <string>
#include <string_view>

/// Base of a service that exists once per launch and survives scene loads; T is the subclass itself.
///
/// The first T whose creation runs in play mode registers, is kept across scene loads (when it is a root
/// entity) and is switched on; every later T destroys its whole entity at creation. Each T has its own
/// registered instance, tested for liveness, so a destroyed instance reads as no instance at all.
template <typename T>
class PersistentSingleton : public platform::LifecycleComponent {
public:
    template <typename U>
    static void Reflect(platform::TypeBuilder<U>& type)
    {
        type.Field("UnparentOnAwake", &PersistentSingleton::UnparentOnAwake)
            .Heading("Persistent Singleton")
            .Tooltip("if this is true, this singleton will auto detach if it finds itself parented on awake");
    }

    /// True when a registered instance is alive.
    [[nodiscard]] static bool HasInstance() { return static_cast<bool>(instance); }
    /// The registered instance as stored, without finding or creating one; it may be unset or destroyed.
    [[nodiscard]] static const platform::Ref<T>& Current() { return instance; }
    /// The registered instance; else the first T on an active entity of the loaded scenes; else a new
    /// T on a new entity named "<T>AutoCreated". Nullptr only when no engine runs.
    [[nodiscard]] static T* Instance()
    {
        if (T* found = RegisteredOrFound()) return found;
        platform::Engine* engine = platform::Engine::Running();
        if (!engine) return nullptr;
        auto component = std::make_unique<T>();
        platform::SceneEntity& entity = engine->CreateEntity(component->TypeName() + "AutoCreated");
        instance = static_cast<T*>(&entity.Attach(std::move(component)));
        return instance.Get();
    }

    /// Detach the entity from its parent at creation, before it registers or is rejected.
    bool UnparentOnAwake = true;

protected:
    void OnCreate() override { InitializeSingleton(); }

    /// Registers this component, or destroys its entity when another instance is registered (play mode only).
    virtual void InitializeSingleton()
    {
        if (!platform::Application::IsPlaying()) return;
        if (UnparentOnAwake) Entity().Detach();
        if (!instance) {
            instance = static_cast<T*>(this);
            // Only a root can be kept across loads; an instance left under its parent stays where it is.
            if (!Entity().Parent()) platform::Engine::Running()->KeepAcrossLoads(Entity());
            SetEnabled(true);
            return;
        }
        if (instance.Id() != Id()) platform::Destroy(Entity());
    }

    /// The registered instance, else the first T on an active entity of the loaded scenes, registered as
    /// found (not kept across loads by this step); nullptr when there is neither.
    [[nodiscard]] static T* RegisteredOrFound()
    {
        if (T* alive = instance.Get()) return alive;
        platform::Engine* engine = platform::Engine::Running();
        if (!engine) return nullptr;
        instance = engine->FindFirst<T>();
        return instance.Get();
    }

    /// Copies the template at `templatePath`, registers the copy and names its entity `name`. Without the
    /// template, or without a T on its root, one error line and nullptr.
    [[nodiscard]] static T* CopyTemplate(std::string_view name, std::string_view templatePath)
    {
        auto* templ = platform::RuntimeAssetFolder::Load<platform::TemplateObject>(templatePath);
        if (!templ) {
            platform::Log::Error(fmt::format("[{0}] {0} template not found at '{1}'. "
                                             "Make sure the template exists in the content folder.",
                                             name, templatePath));
            return nullptr;
        }
        if (!templ->Root().GetComponent<T>()) {
            platform::Log::Error(fmt::format("[{0}] The template at '{1}' has no {0} on its root entity. "
                                             "Make sure the template holds the {0} component.",
                                             name, templatePath));
            return nullptr;
        }
        platform::SceneEntity& copy = platform::Engine::Running()->Copy(templ->Root());
        instance = copy.GetComponent<T>();
        copy.SetName(std::string(name));
        return instance.Get();
    }

    /// The registered instance of T.
    static inline platform::Ref<T> instance;
};

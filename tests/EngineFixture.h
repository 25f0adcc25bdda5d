#pragma once

#include "platform/content/AssetStore.h"
#include "platform/content/FieldCodec.h"
#include "platform/engine/Engine.h"
#include "platform/core/LifecycleComponent.h"
#include "platform/core/Log.h"
#include "platform/core/TypeRegistry.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace loto::test {

/// Records each moment it receives as "<label>.<Moment>" in the journal of the running test.
class SpyComponent : public platform::LifecycleComponent {
public:
    SpyComponent() = default;
    explicit SpyComponent(std::string label) : label(std::move(label)) {}

    template <typename T>
    static void Reflect(platform::TypeBuilder<T>& type)
    {
        type.Field("label", &SpyComponent::label);
    }

    /// The journal new spies write to (the fixture's).
    static std::vector<std::string>*& CurrentJournal()
    {
        static std::vector<std::string>* journal = nullptr;
        return journal;
    }

    std::string label;
    std::vector<std::string>* journal = CurrentJournal();

protected:
    void OnCreate() override { Record("Create"); }
    void OnEnabled() override { Record("Enable"); }
    void OnFirstFrame() override { Record("FirstFrame"); }
    void OnFrame() override { Record("Frame"); }
    void OnDisabled() override { Record("Disable"); }
    void OnDestroyed() override { Record("Destroy"); }

    void Record(const char* moment)
    {
        if (journal) journal->push_back(label + "." + moment);
    }
};


/// A component whose moments run the functions a test gives it.
class ProbeComponent : public platform::LifecycleComponent {
public:
    std::function<void(ProbeComponent&)> onCreate, onEnabled, onFirstFrame, onFrame, onDisabled, onDestroyed;

protected:
    void OnCreate() override { Run(onCreate); }
    void OnEnabled() override { Run(onEnabled); }
    void OnFirstFrame() override { Run(onFirstFrame); }
    void OnFrame() override { Run(onFrame); }
    void OnDisabled() override { Run(onDisabled); }
    void OnDestroyed() override { Run(onDestroyed); }

private:
    void Run(const std::function<void(ProbeComponent&)>& moment)
    {
        if (moment) moment(*this);
    }
};

/// A running engine on a virtual clock whose log lines are kept in memory.
class EngineFixture : public ::testing::Test {
protected:
    static constexpr double FrameStep = 1.0 / 90.0;

    EngineFixture() : log(std::make_shared<platform::MemorySink>())
    {
        engine.GetLog().AddSink(log);
        platform::TypeRegistry::RegisterComponent<SpyComponent>("SpyComponent");
        SpyComponent::CurrentJournal() = &journal;
    }
    ~EngineFixture() override { SpyComponent::CurrentJournal() = nullptr; }

    /// A loaded scene, made active, that the test fills.
    platform::Scene& LoadedScene(std::string name = "Test")
    {
        platform::Scene& scene = engine.CreateScene(std::move(name));
        engine.FinishLoading(scene);
        engine.SetPlaying(true);
        return scene;
    }

    /// Reads assets from the sample content folder, as the player does.
    void UseSampleContent()
    {
        const char* folder = std::getenv("LOTO_CONTENT_DIR");
        engine.SetAssets(std::make_unique<platform::AssetStore>(std::filesystem::path(folder ? folder : "content")));
    }

    void Step(int frames = 1, double seconds = FrameStep)
    {
        for (int i = 0; i < frames; ++i) engine.Step(seconds);
    }

    [[nodiscard]] std::vector<std::string> Lines() const { return log->Messages(); }
    [[nodiscard]] std::vector<std::string> Lines(platform::LogLevel level) const { return log->Messages(level); }

    std::vector<std::string> journal;
    platform::Engine engine;
    std::shared_ptr<platform::MemorySink> log;
};

} // namespace loto::test

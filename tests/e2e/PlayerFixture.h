#pragma once

#include "Player.h"

#include "platform/content/FieldCodec.h"
#include "platform/core/AuthoredEvent.h"
#include "platform/engine/Engine.h"
#include "platform/core/LifecycleComponent.h"
#include "platform/core/Log.h"
#include "platform/core/SceneEntity.h"
#include "platform/core/TextForm.h"
#include "platform/core/Time.h"
#include "platform/core/TypeRegistry.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace loto::test {

/// A component that scenarios act on: each method logs what it got, the frame and the game time.
class ScenarioProbe : public platform::LifecycleComponent {
public:
    platform::AuthoredEvent<> onClick;

    template <typename T>
    static void Reflect(platform::TypeBuilder<T>& type)
    {
        type.Field("onClick", &ScenarioProbe::onClick)
            .Method("Ping", &ScenarioProbe::Ping)
            .Method("Say", &ScenarioProbe::Say)
            .Method("Flag", &ScenarioProbe::Flag)
            .Method("Level", &ScenarioProbe::Level)
            .Method("Report", &ScenarioProbe::Report);
    }

    void Ping() { Write("Ping"); }
    void Say(std::string_view text) { Write("Say " + std::string(text)); }
    void Flag(bool on) { Write("Flag " + platform::ToText(on)); }
    void Level(float level) { Write("Level " + platform::ToText(level)); }
    void Report()
    {
        Write("Report " + platform::ToText(Entity().WorldPosition()) + " " + platform::ToText(Entity().WorldRotation()));
    }

private:
    void Write(const std::string& what)
    {
        platform::Log::Info(fmt::format("[Probe] {0} on {1} at frame {2}, time {3}", what, Entity().Name(),
                                        platform::Time::FrameCount(), platform::ToText(platform::Time::GameTime())));
    }
};

/// Runs the player in-process on content written for the test, keeping its log and its output.
class PlayerFixture : public ::testing::Test {
protected:
    struct Run {
        int exitCode = 0;
        std::string out;
        std::string errors;
        std::vector<std::string> log;     // "Level: message", one per entry
        std::vector<std::string> printed; // the lines of `out`: the log as printed, with repeats folded
    };

    PlayerFixture()
    {
        platform::TypeRegistry::RegisterComponent<ScenarioProbe>("ScenarioProbe");
        const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
        folder = std::filesystem::path(LOTO_E2E_SCRATCH_DIR) / (std::string(test->test_suite_name()) + "." + test->name());
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
    }

    /// Writes files below the test's folder (relative path to text).
    void Write(const std::map<std::string, std::string>& files) const
    {
        for (const auto& [path, text] : files) {
            std::filesystem::create_directories((folder / path).parent_path());
            std::ofstream(folder / path) << text;
        }
    }

    /// The lines a test compares: the probe's, and the error lines about content and scenario files.
    static std::vector<std::string> Relevant(const Run& run)
    {
        std::vector<std::string> lines;
        for (const std::string& line : run.log)
            if (line.find("[Probe]") != std::string::npos || line.find(".json") != std::string::npos) lines.push_back(line);
        return lines;
    }

    static Run Play(const std::vector<std::string>& arguments)
    {
        const std::vector<std::string_view> views(arguments.begin(), arguments.end());
        auto memory = std::make_shared<platform::MemorySink>();
        const std::shared_ptr<platform::LogSink> sinks[] = {memory};
        std::ostringstream out;
        std::ostringstream errors;
        Run run;
        run.exitCode = player::Player::Main(views, out, errors, sinks);
        run.out = out.str();
        run.errors = errors.str();
        std::istringstream lines(run.out);
        for (std::string line; std::getline(lines, line);) run.printed.push_back(line);
        for (const platform::LogEntry& entry : memory->Entries()) run.log.push_back(platform::ConsoleSink::Format(entry));
        return run;
    }

    /// Plays the content folder with `actions` (the text inside "actions": [...]) as its scenario, at 4 frames
    /// per second, so that times are exact.
    Run PlayActions(const std::string& actions) const
    {
        Write({{"Scenario.json", "{\"actions\": [\n" + actions + "\n]}"}});
        return Play({"--content", folder.string(), "--scenario", ScenarioFile(), "--fps", "4"});
    }

    /// The scenario file of the bundled content named `name` (without ".json").
    static std::string BundledScenario(std::string_view name)
    {
        return (std::filesystem::path(LOTO_BUNDLED_CONTENT_DIR) / "Scenarios" / (std::string(name) + ".json")).string();
    }

    /// The scenario file PlayActions writes.
    [[nodiscard]] std::string ScenarioFile() const { return (folder / "Scenario.json").string(); }

    std::filesystem::path folder;
};

} // namespace loto::test

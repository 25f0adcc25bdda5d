/*
 * Runs the player from its command line to its exit code. Main checks the options, the content
 * folder and the scenario before any engine exists, and returns 2 with a message when one of them
 * fails. Run then builds the engine, launches the first scene of the build and steps it frame by
 * frame, letting the scenario act between frames. The loop ends at the frame limit, on a quit
 * request or when the scenario has finished.
 */
#include "Player.h"

#include "Registration.h"
#include "PrintedLog.h"
#include "ScenarioRunner.h"
#include "TraineeView.h"

#include "platform/content/AssetStore.h"
#include "platform/content/ContentPath.h"
#include "platform/content/SceneLoader.h"
#include "platform/core/Clock.h"
#include "platform/engine/Engine.h"
#include "platform/xr/XRRuntime.h"

#include <chrono>
#include <thread>

namespace loto::player {

int Player::Main(std::span<const std::string_view> arguments, std::ostream& out, std::ostream& errors,
                 std::span<const std::shared_ptr<platform::LogSink>> sinks)
{
    auto parsed = PlayerOptions::Parse(arguments);
    if (auto* problem = std::get_if<std::string>(&parsed)) {
        errors << "loto-player: " << *problem << '\n';
        return 2;
    }
    // A reference into `parsed`, so the fallback scenario filled in below is what Run receives.
    PlayerOptions& options = std::get<PlayerOptions>(parsed);
    if (options.help) {
        out << PlayerOptions::Usage();
        return 0;
    }
    std::error_code error;
    // The error_code overloads make an unreadable path count as not a folder instead of throwing.
    if (!std::filesystem::is_directory(options.content, error)) {
        const bool exists = std::filesystem::exists(options.content, error);
        errors << "loto-player: content folder '" << options.content.string()
               << (exists ? "' is not a folder\n" : "' does not exist\n");
        return 2;
    }
    // A missing default file is no error: the player then runs without a scenario. One named in
    // the options goes to Scenario::Load unchecked, and its failure ends the program.
    if (!options.scenario) {
        const std::filesystem::path fallback = options.content / "Scenarios" / "Default.json";
        if (std::filesystem::is_regular_file(fallback, error)) options.scenario = fallback;
    }
    std::optional<Scenario> scenario;
    if (options.scenario) {
        auto loaded = Scenario::Load(*options.scenario);
        if (auto* problem = std::get_if<std::string>(&loaded)) {
            errors << *problem << '\n';
            return 2;
        }
        scenario = std::get<Scenario>(std::move(loaded));
    }
    Run(options, std::move(scenario), out, sinks);
    return 0;
}

void Player::Run(const PlayerOptions& options, std::optional<Scenario> scenario, std::ostream& out,
                 std::span<const std::shared_ptr<platform::LogSink>> sinks)
{
    const auto printed = std::make_shared<PrintedLog>(out);
    loto::RegisterTypes();
    std::unique_ptr<platform::Clock> clock;
    if (options.realtime) clock = std::make_unique<platform::WallClock>();
    else clock = std::make_unique<platform::ManualClock>();
    platform::Engine engine(std::move(clock));
    // The sinks are attached before hooks, profile, assets and launch, so that they receive what
    // those steps log.
    engine.GetLog().AddSink(printed);
    for (const auto& sink : sinks) engine.GetLog().AddSink(sink);
    loto::RegisterHooks(engine);
    engine.XR().ApplyProfile(options.device);
    // Must precede the Build() call below, which reads the scene list from these assets.
    engine.SetAssets(std::make_unique<platform::AssetStore>(options.content));

    const std::vector<std::string>& scenes = engine.Assets().Build().scenes;
    const std::string firstPath = scenes.empty() ? std::string() : scenes.front();
    // A build without scenes still launches, with a scene named "Empty" that nothing populates.
    const std::string firstName = firstPath.empty() ? "Empty" : std::string(platform::ContentPath::Name(firstPath));
    engine.Launch(firstName, firstPath, [&engine, &firstPath](platform::Scene& scene) {
        if (!firstPath.empty()) platform::SceneLoader::Populate(engine.Assets(), firstPath, scene);
    });

    std::optional<ScenarioRunner> runner;
    if (scenario) runner.emplace(std::move(*scenario));
    // Actions already due at launch run here, before the first step.
    if (runner) runner->RunDue(engine);

    std::optional<TraineeView> view;
    if (options.show) view.emplace(*printed);

    // Simulated seconds per frame: 50 fps gives 0.02, whatever time a frame really takes.
    const double step = 1.0 / options.fps;
    const auto start = std::chrono::steady_clock::now();
    for (std::uint64_t frame = 1; frame <= options.frames; ++frame) {
        // Checked before stepping, so a quit or a scenario that ended in the launch actions leads
        // to no frame at all.
        if (engine.IsQuitRequested() || (runner && runner->IsFinished())) break;
        engine.Step(step);
        if (view) view->Look(engine);
        // A quit requested during the step keeps the scenario from acting on this frame.
        if (engine.IsQuitRequested()) break;
        if (runner) runner->RunDue(engine);
        // Each deadline is counted from the start, not from the previous frame, so delays do not
        // add up: at 50 fps frame 100 is due 2 seconds in. A late frame does not sleep, which lets
        // the loop catch up.
        if (options.realtime)
            std::this_thread::sleep_until(start + std::chrono::duration<double>(static_cast<double>(frame) * step));
    }
    // The breaks and the frame limit all lead here, so the printed log is flushed after each of
    // these endings.
    printed->Flush();
}

} // namespace loto::player

#pragma once

namespace platform {
class Engine;
}

namespace loto {

/// Registers every component, asset and struct type of the engine and the application (idempotent).
void RegisterTypes();

/// Registers the application's run-at-load hooks with an engine, before its launch.
void RegisterHooks(platform::Engine& engine);

} // namespace loto

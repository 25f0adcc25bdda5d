#pragma once

namespace platform {

/// Registers the engine's own component, asset and struct types with the type registry (idempotent).
void RegisterPlatformTypes();

} // namespace platform

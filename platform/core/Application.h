#pragma once

#include "platform/core/EnumMember.h"

namespace platform {

/// The platform the application runs on, as its identity reports it.
enum class RuntimePlatform {
    LinuxPlayer,
    Android,
};

inline constexpr EnumMember<RuntimePlatform> RuntimePlatformMembers[] = {
    {"LinuxPlayer", RuntimePlatform::LinuxPlayer},
    {"Android", RuntimePlatform::Android},
};

/// Play mode, quitting and platform identity of the running engine.
class Application {
public:
    /// True while a launch runs (false inside the authoring tool's commands).
    [[nodiscard]] static bool IsPlaying();
    /// Asks the application to end; the player stops after the current frame.
    static void Quit();
    /// True once Quit was called.
    [[nodiscard]] static bool IsQuitRequested();
    [[nodiscard]] static RuntimePlatform Platform();
};

} // namespace platform

#pragma once

#include <string>
#include <vector>

namespace platform {

class ContentFiles;

/// The content's build settings (BuildSettings.json): the scenes of the build in order, the first being
/// the launch's, and the catalogue of scenes delivered by key.
struct BuildSettings {
    /// Content paths of the build's scenes, in list order.
    std::vector<std::string> scenes;
    /// Content paths of the scenes that keyed delivery serves; each path is also its key.
    std::vector<std::string> keyedDelivery;

    /// Reads BuildSettings.json. A bad entry gives one error line and is left out; a missing file gives
    /// one error line and empty settings.
    [[nodiscard]] static BuildSettings Read(const ContentFiles& files);
};

} // namespace platform

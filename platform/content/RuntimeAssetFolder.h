#pragma once

#include "platform/content/AssetStore.h"
#include "platform/core/EngineCore.h"

#include <string_view>
#include <vector>

namespace platform {

/// The running engine's asset store, readable by content path (see AssetStore).
class RuntimeAssetFolder {
public:
    /// The asset or template of type T at `path`, or nullptr when there is none (or no engine runs).
    template <typename T>
    [[nodiscard]] static T* Load(std::string_view path)
    {
        AssetStore* assets = RunningFacility<AssetStore>();
        return assets ? assets->Load<T>(path) : nullptr;
    }

    /// Every asset or template of type T below `folder`, in ascending order of content path.
    template <typename T>
    [[nodiscard]] static std::vector<T*> LoadAll(std::string_view folder)
    {
        AssetStore* assets = RunningFacility<AssetStore>();
        return assets ? assets->LoadAll<T>(folder) : std::vector<T*>{};
    }
};

} // namespace platform

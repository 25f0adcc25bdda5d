#pragma once

namespace platform {

/// The store behind the runtime asset folder: assets and templates by content path.
class AssetStore {
public:
};

} // namespace platform

#pragma once

#include "platform/core/Object.h"

#include <functional>

namespace platform {

/// A component that holds assets where no authored field shows them (a list it fills in code). It names
/// them for the freeing of unreferenced assets, which keeps every asset a live holder names.
class AssetHolder {
public:
    /// Calls `hold` with every asset (or object of a template) the holder holds now.
    virtual void VisitHeldAssets(const std::function<void(const Object&)>& hold) const = 0;

protected:
    AssetHolder() = default;
    AssetHolder(const AssetHolder&) = default;
    AssetHolder& operator=(const AssetHolder&) = default;
    ~AssetHolder() = default;
};

} // namespace platform

/*
 * Supplies one shared, immutable set of default metrics, built on first use.
 */
#include "platform/ui/FontAsset.h"

namespace platform {

const FontAsset& FontAsset::Default()
{
    static const FontAsset metrics;
    return metrics;
}

} // namespace platform

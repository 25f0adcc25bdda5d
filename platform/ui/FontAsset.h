#pragma once

#include "platform/core/AuthoredAsset.h"
#include "platform/content/FieldCodec.h"

namespace platform {

/// A typeface for canvas text, described by the metrics that lay out its lines: the advance of one
/// character and the height of one line, both as fractions of the font size.
class FontAsset : public AuthoredAsset {
public:
    template <typename T>
    static void Reflect(TypeBuilder<T>& type)
    {
        type.Field("characterAdvance", &FontAsset::characterAdvance).Field("lineHeight", &FontAsset::lineHeight);
    }

    /// The metrics text uses when it has no font of its own.
    [[nodiscard]] static const FontAsset& Default();

    float characterAdvance = 0.5f;
    float lineHeight = 1.2f;
};

} // namespace platform

#pragma once

#include "platform/core/Color.h"
#include "platform/core/Component.h"
#include "platform/content/FieldCodec.h"
#include "platform/core/Ref.h"
#include "platform/ui/FontAsset.h"
#include "platform/ui/TextAnchor.h"
#include "platform/ui/TextWrapping.h"

#include <string>
#include <vector>

namespace platform {

/// Text drawn on a canvas inside its entity's rectangle, in a font, size, colour and alignment.
///
/// `lineSpacing` is added between lines, as a fraction of the font size. Without a font the default
/// metrics of FontAsset::Default() are used.
class CanvasText : public Component {
public:
    /// The text shown.
    [[nodiscard]] const std::string& Text() const { return text; }
    /// Replaces the text shown.
    void SetText(std::string value) { text = std::move(value); }

    /// The lines the text is drawn in, after line feeds and, when the wrapping mode breaks lines,
    /// word breaks at the rectangle's width (a word wider than the width keeps a line of its own).
    [[nodiscard]] std::vector<std::string> DrawnLines() const;
    /// The width one line takes in the font at the font size; characters count as code points.
    [[nodiscard]] float LineWidth(std::string_view line) const;

    template <typename T>
    static void Reflect(TypeBuilder<T>& type)
    {
        type.Field("text", &CanvasText::text)
            .Field("font", &CanvasText::font)
            .Field("fontSize", &CanvasText::fontSize)
            .Field("alignment", &CanvasText::alignment)
            .Field("color", &CanvasText::color)
            .Field("textWrappingMode", &CanvasText::textWrappingMode)
            .Field("lineSpacing", &CanvasText::lineSpacing);
    }

    std::string text;
    Ref<FontAsset> font;
    float fontSize = 36.0f;
    TextAnchor alignment = TextAnchor::UpperLeft;
    Color color{1.0f, 1.0f, 1.0f, 1.0f};
    TextWrapping textWrappingMode = TextWrapping::Normal;
    float lineSpacing = 0.0f;

private:
    [[nodiscard]] const FontAsset& Metrics() const;
};

} // namespace platform

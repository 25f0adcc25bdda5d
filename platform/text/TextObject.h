#pragma once

#include "platform/core/Color.h"
#include "platform/core/Component.h"
#include "platform/content/FieldCodec.h"

#include <string>

namespace platform {

/// A text drawn in the world at its entity's placement; what it shows is its text, font size and colour.
class TextObject : public Component {
public:
    /// The text shown.
    [[nodiscard]] const std::string& Text() const { return text; }
    /// Replaces the text shown.
    void SetText(std::string value) { text = std::move(value); }

    template <typename T>
    static void Reflect(TypeBuilder<T>& type)
    {
        type.Field("text", &TextObject::text).Field("fontSize", &TextObject::fontSize).Field("color", &TextObject::color);
    }

    /// The text shown (authored, and replaced at run time through SetText).
    std::string text;
    /// Height of a line of text, in the entity's local units.
    float fontSize = 36.0f;
    /// Colour of the glyphs.
    Color color{1.0f, 1.0f, 1.0f, 1.0f};
};

} // namespace platform

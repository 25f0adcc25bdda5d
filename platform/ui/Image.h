#pragma once

#include "platform/core/Color.h"
#include "platform/core/Component.h"
#include "platform/core/EnumMember.h"
#include "platform/content/FieldCodec.h"
#include "platform/core/Ref.h"
#include "platform/ui/Sprite.h"

namespace platform {

/// How an image lays its sprite over its rectangle.
enum class ImageType { Simple, Sliced, Filled };

inline constexpr EnumMember<ImageType> ImageTypeMembers[] = {
    {"Simple", ImageType::Simple},
    {"Sliced", ImageType::Sliced},
    {"Filled", ImageType::Filled},
};

/// A graphic filling its entity's rectangle with a colour, tinting its sprite when it has one; a
/// filled image shows the fraction `fillAmount` (0 to 1) of it.
class Image : public Component {
public:
    template <typename T>
    static void Reflect(TypeBuilder<T>& type)
    {
        type.Field("color", &Image::color)
            .Field("sprite", &Image::sprite)
            .Field("type", &Image::type)
            .Field("fillAmount", &Image::fillAmount);
    }

    Color color{1.0f, 1.0f, 1.0f, 1.0f};
    Ref<Sprite> sprite;
    ImageType type = ImageType::Simple;
    float fillAmount = 1.0f;
};

} // namespace platform

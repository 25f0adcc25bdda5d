#pragma once

#include "platform/core/AuthoredAsset.h"
#include "platform/core/Color.h"
#include "platform/content/FieldCodec.h"

#include <memory>

namespace platform {

/// How a renderer draws its surface; shared by reference, or copied into a renderer's own instance.
class Material : public AuthoredAsset {
public:
    /// A new material with this one's values, named "<name> (Instance)"; its owner keeps it alive.
    [[nodiscard]] std::unique_ptr<Material> MakeInstance() const;

    /// Authored fields: the colour and the instancing switch.
    template <typename T>
    static void Reflect(TypeBuilder<T>& type)
    {
        type.Field("color", &Material::color).Field("enableInstancing", &Material::enableInstancing);
    }

    /// The surface colour.
    Color color{1.0f, 1.0f, 1.0f, 1.0f};
    /// Whether instanced draws may use this material.
    bool enableInstancing = false;
};

} // namespace platform

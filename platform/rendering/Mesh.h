#pragma once

#include "platform/core/AuthoredAsset.h"
#include "platform/content/FieldCodec.h"

namespace platform {

/// Geometry shared by reference; each sub-mesh is drawn with the material of the same slot.
class Mesh : public AuthoredAsset {
public:
    /// Authored fields: the sub-mesh count.
    template <typename T>
    static void Reflect(TypeBuilder<T>& type)
    {
        type.Field("subMeshCount", &Mesh::subMeshCount);
    }

    /// Number of sub-meshes, each drawn with its own material slot.
    int subMeshCount = 1;
};

} // namespace platform

#pragma once

#include "platform/core/Component.h"
#include "platform/content/FieldCodec.h"
#include "platform/core/Ref.h"
#include "platform/rendering/Mesh.h"

namespace platform {

/// Holds the shared mesh that its entity's mesh renderer draws.
class MeshFilter : public Component {
public:
    /// Authored fields: the shared mesh.
    template <typename T>
    static void Reflect(TypeBuilder<T>& type)
    {
        type.Field("sharedMesh", &MeshFilter::sharedMesh);
    }

    /// The mesh drawn, shared by reference.
    Ref<Mesh> sharedMesh;
};

} // namespace platform

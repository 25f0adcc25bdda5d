#pragma once

#include "platform/content/FieldCodec.h"
#include "platform/core/LifecycleComponent.h"
#include "platform/core/Ref.h"
#include "platform/rendering/Graphics.h"
#include "platform/rendering/Material.h"
#include "platform/rendering/Mesh.h"
#include "platform/rendering/MeshRenderer.h"

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <vector>

/// Draws its entity's mesh at many authored places without an entity per copy.
///
/// On the first frame it switches its entity's mesh renderer off and turns the authored placements into
/// object-to-world matrices (the entity's own placement is not applied). Every frame it then draws each
/// sub-mesh at all placements with the renderer's material of the same slot (material 0 when the slot is
/// missing), in instanced draws of at most Graphics::MaxInstancesPerDraw copies: one per sub-mesh up to that
/// many copies, consecutive runs of the placements beyond. A material that is not enabled for instancing
/// draws nothing and is reported once.
class InstancedMesh : public platform::LifecycleComponent {
public:
    template <typename T>
    static void Reflect(platform::TypeBuilder<T>& type)
    {
        type.Field("Translations", &InstancedMesh::Translations)
            .Field("Rotations", &InstancedMesh::Rotations)
            .Field("Scales", &InstancedMesh::Scales);
    }

    /// One world position per copy; its length is the number of copies.
    std::vector<glm::vec3> Translations;
    /// Rotation of copy i; copies beyond its length use the identity rotation.
    std::vector<glm::quat> Rotations;
    /// Scale of copy i; copies beyond its length use (1, 1, 1).
    std::vector<glm::vec3> Scales;

protected:
    /// Takes the mesh and renderer, switches the renderer off and builds the matrices.
    void OnFirstFrame() override;
    /// Submits the instanced draws.
    void OnFrame() override;

private:
    void ReportRefused(platform::Material& material);

    platform::Ref<platform::Mesh> _targetMesh;
    platform::Graphics::PlacementMatrices _matrices;
    platform::Ref<platform::MeshRenderer> _meshRenderer;
    std::vector<platform::Ref<platform::Material>> _refusedMaterials;
};

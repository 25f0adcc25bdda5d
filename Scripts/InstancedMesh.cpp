/*
 * Bakes the authored placements into one shared matrix list on the first frame; later frames
 * submit slices of that list. Edits to the placement fields after that frame therefore have no
 * effect. The mesh is fixed at the same moment, while the materials are read from the renderer
 * every frame.
 */
#include "InstancedMesh.h"

#include "platform/core/Log.h"
#include "platform/core/SceneEntity.h"
#include "platform/rendering/Graphics.h"
#include "platform/rendering/MeshFilter.h"

#include <fmt/format.h>
#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <memory>
#include <span>
#include <vector>

void InstancedMesh::OnFirstFrame()
{
    auto* filter = Entity().GetComponent<platform::MeshFilter>();
    auto* renderer = Entity().GetComponent<platform::MeshRenderer>();
    _meshRenderer = renderer;
    _targetMesh = filter ? filter->sharedMesh : nullptr;
    // Stops the renderer's own drawing; OnFrame still reads its materials.
    if (renderer) renderer->SetEnabled(false);

    auto matrices = std::make_shared<std::vector<glm::mat4>>();
    matrices->reserve(Translations.size());
    for (std::size_t i = 0; i < Translations.size(); ++i) {
        // The glm::quat constructor takes w first, so this is the identity.
        const glm::quat rotation = i < Rotations.size() ? Rotations[i] : glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
        const glm::vec3 scale = i < Scales.size() ? Scales[i] : glm::vec3(1.0f);
        // A vertex is scaled, then rotated, then moved: unrotated, with scale 2 and translation
        // (5, 0, 0), the point (1, 0, 0) lands at (7, 0, 0).
        matrices->push_back(glm::translate(glm::mat4(1.0f), Translations[i]) * glm::mat4_cast(rotation) *
                            glm::scale(glm::mat4(1.0f), scale));
    }
    _matrices = std::move(matrices);
}

void InstancedMesh::OnFrame()
{
    platform::Mesh* mesh = _targetMesh.Get();
    const platform::MeshRenderer* renderer = _meshRenderer.Get();
    if (!mesh || !renderer) return;
    const std::span<const platform::Ref<platform::Material>> materials = renderer->SharedMaterials();
    if (materials.empty()) return;

    // The matrices exist by now: the mesh tested above is set only in OnFirstFrame, which also
    // builds them.
    const std::size_t copies = _matrices->size();
    for (int subMesh = 0; subMesh < mesh->subMeshCount; ++subMesh) {
        const auto slot = static_cast<std::size_t>(subMesh);
        platform::Material* material = (slot < materials.size() ? materials[slot] : materials[0]).Get();
        if (!material) continue;
        for (std::size_t first = 0; first < copies; first += platform::Graphics::MaxInstancesPerDraw) {
            // The last run takes the remainder: were the limit 1000, 2500 copies would go out as
            // 1000, 1000 and 500.
            const std::size_t count = std::min(platform::Graphics::MaxInstancesPerDraw, copies - first);
            if (!platform::Graphics::DrawMeshInstanced(*mesh, subMesh, *material, _matrices, first, count)) {
                ReportRefused(*material);
                // Skips this sub-mesh's remaining runs, which use the same material; the next
                // sub-mesh is still tried.
                break;
            }
        }
    }
}

void InstancedMesh::ReportRefused(platform::Material& material)
{
    // Compares by identity, so two materials with the same name are each reported.
    const bool reported = std::any_of(_refusedMaterials.begin(), _refusedMaterials.end(),
                                      [&material](const auto& refused) { return refused == &material; });
    if (reported) return;
    _refusedMaterials.emplace_back(&material);
    platform::Log::Warning(fmt::format("[InstancedMesh] {0}: material {1} is not enabled for instancing; the copies "
                                       "drawn with it are left out",
                                       Entity().Name(), material.Name()),
                           this);
}

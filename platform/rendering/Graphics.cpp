/*
 * Validates instanced draws and records them for the current frame step, with a static entry point
 * that forwards to the running engine's instance. BeginFrame advances the counter stamped on
 * draws, which is how Matrices recognises an old one.
 */
#include "platform/rendering/Graphics.h"

#include "platform/core/EngineCore.h"

namespace platform {

Graphics* Graphics::Running()
{
    return RunningFacility<Graphics>();
}

bool Graphics::DrawMeshInstanced(Mesh& mesh, int subMeshIndex, Material& material, const PlacementMatrices& matrices,
                                 std::size_t first, std::size_t count)
{
    Graphics* graphics = Running();
    return graphics && graphics->Submit(mesh, subMeshIndex, material, matrices, first, count);
}

bool Graphics::Submit(Mesh& mesh, int subMeshIndex, Material& material, const PlacementMatrices& matrices,
                      std::size_t first, std::size_t count)
{
    if (subMeshIndex < 0 || subMeshIndex >= mesh.subMeshCount) return false;
    // Testing first before subtracting keeps the unsigned difference from wrapping, and no sum can
    // overflow: with 10 matrices and first 8, a count of 3 exceeds the remaining 2.
    if (!matrices || first > matrices->size() || count > matrices->size() - first) return false;
    if (count > MaxInstancesPerDraw || !material.enableInstancing) return false;
    _draws.push_back(InstancedDraw{&mesh, subMeshIndex, &material, count, matrices, first, _frame});
    return true;
}

std::span<const glm::mat4> Graphics::Matrices(const InstancedDraw& draw) const
{
    if (draw.frame != _frame) return {};
    // Submit already checked this run against the matrices.
    return std::span<const glm::mat4>(*draw.matrices).subspan(draw.firstMatrix, draw.copyCount);
}

void Graphics::BeginFrame()
{
    ++_frame;
    _draws.clear();
}

} // namespace platform

#include "platform/rendering/Graphics.h"

#include "platform/core/EngineCore.h"

namespace platform {

Graphics* Graphics::Running()
{
    return RunningFacility<Graphics>();
}

bool Graphics::DrawMeshInstanced(Mesh& mesh, int subMeshIndex, Material& material, std::span<const glm::mat4> matrices)
{
    Graphics* graphics = Running();
    return graphics && graphics->Submit(mesh, subMeshIndex, material, matrices);
}

bool Graphics::Submit(Mesh& mesh, int subMeshIndex, Material& material, std::span<const glm::mat4> matrices)
{
    if (subMeshIndex < 0 || subMeshIndex >= mesh.subMeshCount) return false;
    if (matrices.size() > MaxInstancesPerDraw || !material.enableInstancing) return false;
    _draws.push_back(InstancedDraw{&mesh, subMeshIndex, &material, matrices.size(), _matrices.size(), _frame});
    _matrices.insert(_matrices.end(), matrices.begin(), matrices.end());
    return true;
}

std::span<const glm::mat4> Graphics::Matrices(const InstancedDraw& draw) const
{
    if (draw.frame != _frame) return {};
    return std::span<const glm::mat4>(_matrices).subspan(draw.firstMatrix, draw.copyCount);
}

void Graphics::BeginFrame()
{
    ++_frame;
    _draws.clear();
    _matrices.clear();
}

} // namespace platform

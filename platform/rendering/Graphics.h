#pragma once

#include "platform/core/Ref.h"
#include "platform/rendering/Material.h"
#include "platform/rendering/Mesh.h"

#include <glm/mat4x4.hpp>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

namespace platform {

/// Immediate drawing outside renderers: instanced draws of one mesh at many placements.
///
/// The engine owns one (`Engine::Rendering()`); it records every draw accepted since the current frame step
/// began, to be read back, and forgets them when the next step begins. A draw is made with the platform's
/// default settings: its copies cast and receive shadows, go to layer 0 and every camera, blend the light
/// probes and take no per-copy properties.
class Graphics {
public:
    /// Most copies one instanced draw accepts.
    static constexpr std::size_t MaxInstancesPerDraw = 1023;

    /// Object-to-world matrices as draws take them: shared, and never changed once made, so that a draw keeps
    /// them as they were submitted without copying them every frame.
    using PlacementMatrices = std::shared_ptr<const std::vector<glm::mat4>>;

    /// One accepted instanced draw.
    struct InstancedDraw {
        Ref<Mesh> mesh;
        int subMeshIndex = 0;
        Ref<Material> material;
        std::size_t copyCount = 0;
        /// The matrices the draw was submitted with, and where its copies' run of them begins.
        PlacementMatrices matrices;
        std::size_t firstMatrix = 0;
        /// The frame step the draw was made in, counted by BeginFrame.
        std::uint64_t frame = 0;
    };

    Graphics() = default;
    Graphics(const Graphics&) = delete;
    Graphics& operator=(const Graphics&) = delete;

    /// The running engine's graphics, or nullptr when no engine runs.
    [[nodiscard]] static Graphics* Running();
    /// Draws sub-mesh `subMeshIndex` of `mesh` with `material` once per matrix of the run of `count` matrices
    /// from `first`, through the running engine's graphics (false when none runs); see Submit.
    static bool DrawMeshInstanced(Mesh& mesh, int subMeshIndex, Material& material, const PlacementMatrices& matrices,
                                  std::size_t first, std::size_t count);

    /// Records the draw, sharing the matrices, and returns true, or refuses it (records nothing, returns false)
    /// when the sub-mesh index is outside the mesh, the run is not within the matrices, it is longer than
    /// MaxInstancesPerDraw, or the material is not enabled for instancing.
    bool Submit(Mesh& mesh, int subMeshIndex, Material& material, const PlacementMatrices& matrices, std::size_t first,
                std::size_t count);

    /// The draws accepted since the current frame step began, in submission order.
    [[nodiscard]] std::span<const InstancedDraw> InstancedDraws() const { return _draws; }
    /// The placement matrices of a draw of the current frame (empty for one of an earlier frame); valid until the
    /// next frame step.
    [[nodiscard]] std::span<const glm::mat4> Matrices(const InstancedDraw& draw) const;
    /// Forgets the recorded draws, keeping their storage: the engine calls it as each frame step begins.
    void BeginFrame();

private:
    std::vector<InstancedDraw> _draws;
    std::uint64_t _frame = 0;
};

} // namespace platform

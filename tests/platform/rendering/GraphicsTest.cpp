/*
 * Drives the recording of instanced draws: a frame is begun, runs of a shared matrix list are
 * submitted, and the recorded draws are then asked for their matrices. The fixture begins the
 * first frame, so a test can submit at once. A recorded draw answers with matrices only during its
 * own frame, and a refused submit adds nothing to the frame's list.
 */
#include "platform/rendering/Graphics.h"

#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

#include <memory>
#include <vector>

namespace loto::test {
namespace {

using platform::Graphics;

glm::mat4 At(float x) { return glm::translate(glm::mat4(1.0f), glm::vec3(x, 0.0f, 0.0f)); }

Graphics::PlacementMatrices Shared(std::vector<glm::mat4> matrices)
{
    return std::make_shared<const std::vector<glm::mat4>>(std::move(matrices));
}

class GraphicsTest : public ::testing::Test {
protected:
    GraphicsTest()
    {
        mesh.subMeshCount = 2;
        material.enableInstancing = true;
        graphics.BeginFrame();
    }

    platform::Mesh mesh;
    platform::Material material;
    Graphics graphics;
};

TEST_F(GraphicsTest, ADrawOfAnEarlierFrameAnswersEmptyEvenWhenThisFrameRecordedMore)
{
    const auto two = Shared({At(1), At(2)});
    ASSERT_TRUE(graphics.Submit(mesh, 0, material, two, 0, 2));
    // Copied rather than referenced, because the next BeginFrame starts the list of draws anew.
    const Graphics::InstancedDraw old = graphics.InstancedDraws()[0];
    EXPECT_EQ(graphics.Matrices(old).size(), 2u);
    EXPECT_EQ(graphics.Matrices(old)[1], At(2));

    graphics.BeginFrame();
    const auto four = Shared({At(3), At(4), At(5), At(6)});
    // Start 1 and count 3 take the second to fourth matrices, so the run holds At(4), At(5) and
    // At(6).
    ASSERT_TRUE(graphics.Submit(mesh, 1, material, four, 1, 3));
    EXPECT_TRUE(graphics.Matrices(old).empty()) << "its matrices are still held, but the draw is not of this frame";
    ASSERT_EQ(graphics.InstancedDraws().size(), 1u);
    const auto current = graphics.Matrices(graphics.InstancedDraws()[0]);
    ASSERT_EQ(current.size(), 3u);
    EXPECT_EQ(current[0], At(4)) << "the run starts where the draw said";
    EXPECT_EQ(current[2], At(6));
}

TEST_F(GraphicsTest, RefusedDrawsRecordNothing)
{
    const auto one = Shared({At(1)});
    const auto tooMany = Shared(std::vector<glm::mat4>(Graphics::MaxInstancesPerDraw + 1, At(0)));
    platform::Material plain;
    EXPECT_FALSE(graphics.Submit(mesh, 2, material, one, 0, 1)) << "a sub-mesh outside the mesh";
    EXPECT_FALSE(graphics.Submit(mesh, -1, material, one, 0, 1));
    EXPECT_FALSE(graphics.Submit(mesh, 0, material, tooMany, 0, tooMany->size()));
    EXPECT_FALSE(graphics.Submit(mesh, 0, plain, one, 0, 1)) << "a material not enabled for instancing";
    EXPECT_FALSE(graphics.Submit(mesh, 0, material, one, 1, 1)) << "a run past the end of the matrices";
    EXPECT_FALSE(graphics.Submit(mesh, 0, material, one, 2, 0)) << "a run starting past the end";
    EXPECT_FALSE(graphics.Submit(mesh, 0, material, nullptr, 0, 0)) << "no matrices at all";
    EXPECT_TRUE(graphics.InstancedDraws().empty());
    // The limit holds for the run, not for the list: this list has one matrix too many for a draw,
    // but a run of the maximum length from index 1 ends exactly at its end.
    EXPECT_TRUE(graphics.Submit(mesh, 1, material, tooMany, 1, Graphics::MaxInstancesPerDraw));
}

} // namespace
} // namespace loto::test

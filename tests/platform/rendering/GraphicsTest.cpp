#include "platform/rendering/Graphics.h"

#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

#include <vector>

namespace loto::test {
namespace {

using platform::Graphics;

glm::mat4 At(float x) { return glm::translate(glm::mat4(1.0f), glm::vec3(x, 0.0f, 0.0f)); }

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
    const std::vector<glm::mat4> two{At(1), At(2)};
    ASSERT_TRUE(graphics.Submit(mesh, 0, material, two));
    const Graphics::InstancedDraw old = graphics.InstancedDraws()[0];
    EXPECT_EQ(graphics.Matrices(old).size(), 2u);
    EXPECT_EQ(graphics.Matrices(old)[1], At(2));

    graphics.BeginFrame();
    const std::vector<glm::mat4> three{At(3), At(4), At(5)};
    ASSERT_TRUE(graphics.Submit(mesh, 1, material, three));
    EXPECT_TRUE(graphics.Matrices(old).empty()) << "this frame's buffer is large enough, but the draw is not its own";
    ASSERT_EQ(graphics.InstancedDraws().size(), 1u);
    const auto current = graphics.Matrices(graphics.InstancedDraws()[0]);
    ASSERT_EQ(current.size(), 3u);
    EXPECT_EQ(current[0], At(3));
}

TEST_F(GraphicsTest, RefusedDrawsRecordNothing)
{
    const std::vector<glm::mat4> one{At(1)};
    const std::vector<glm::mat4> tooMany(Graphics::MaxInstancesPerDraw + 1, At(0));
    platform::Material plain;
    EXPECT_FALSE(graphics.Submit(mesh, 2, material, one)) << "a sub-mesh outside the mesh";
    EXPECT_FALSE(graphics.Submit(mesh, -1, material, one));
    EXPECT_FALSE(graphics.Submit(mesh, 0, material, tooMany));
    EXPECT_FALSE(graphics.Submit(mesh, 0, plain, one)) << "a material not enabled for instancing";
    EXPECT_TRUE(graphics.InstancedDraws().empty());
    const std::vector<glm::mat4> most(Graphics::MaxInstancesPerDraw, At(0));
    EXPECT_TRUE(graphics.Submit(mesh, 1, material, most));
}

} // namespace
} // namespace loto::test

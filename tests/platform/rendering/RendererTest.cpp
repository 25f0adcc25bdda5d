/*
 * Checks which material a renderer hands out and how long its private copies live. The fixture
 * owns two source materials, and the tests assign them to MeshRenderer or LineRenderer components
 * by raw pointer. GetMaterial swaps the source in the first slot for an instance belonging to that
 * renderer, whereas SharedMaterial and SharedMaterials report what the slots hold at the moment.
 * The tests therefore depend on call order: reading through GetMaterial changes what the shared
 * accessors return afterwards.
 */
#include "EngineFixture.h"

#include "platform/PlatformTypes.h"
#include "platform/core/SceneEntity.h"
#include "platform/rendering/LineRenderer.h"
#include "platform/rendering/Material.h"
#include "platform/rendering/MeshRenderer.h"

#include <memory>

namespace loto::test {
namespace {

using platform::Color;
using platform::Material;
using platform::MeshRenderer;
using platform::Ref;

std::unique_ptr<Material> MakeMaterial(std::string name, Color color)
{
    auto material = std::make_unique<Material>();
    material->SetName(std::move(name));
    material->color = color;
    return material;
}

class RendererTest : public EngineFixture {
protected:
    // The materials are built in the initialiser list, so they exist before the body registers the
    // platform types and loads the scene that the entities are created in.
    RendererTest()
        : shared(MakeMaterial("Floor", {0.2f, 0.4f, 0.6f, 1.0f})), other(MakeMaterial("Glow", {0.0f, 1.0f, 0.0f, 1.0f}))
    {
        platform::RegisterPlatformTypes();
        LoadedScene();
    }

    // Gives the renderer a plain pointer, so several renderers can share one material; the
    // caller's material has to outlive its use here.
    MeshRenderer& RendererSharing(Material& material, std::string name = "Tile")
    {
        auto& renderer = engine.CreateEntity(std::move(name)).AddComponent<MeshRenderer>();
        renderer.SetMaterial(&material);
        return renderer;
    }

    std::unique_ptr<Material> shared;
    std::unique_ptr<Material> other;
};

TEST_F(RendererTest, TheFirstAccessMakesAnInstanceOfTheSharedMaterialThatOnlyThisRendererUses)
{
    // Set before the first GetMaterial call, so that the later check shows the flag being carried
    // over into the instance.
    shared->enableInstancing = true;
    MeshRenderer& first = RendererSharing(*shared, "First");
    MeshRenderer& second = RendererSharing(*shared, "Second");

    Material* instance = first.GetMaterial();
    ASSERT_NE(instance, nullptr);
    EXPECT_NE(instance, shared.get());
    EXPECT_EQ(instance->Name(), "Floor (Instance)");
    EXPECT_EQ(instance->color, shared->color);
    EXPECT_TRUE(instance->enableInstancing);
    // The instance has taken the place of the source in the slot, so the shared accessor now
    // returns it as well.
    EXPECT_EQ(first.SharedMaterial(), instance);

    // Turning the instance red must leave both the source colour and the second renderer's slot
    // untouched, which shows that the two materials hold separate data.
    instance->color = Color{1.0f, 0.0f, 0.0f, 1.0f};
    EXPECT_EQ(shared->color, (Color{0.2f, 0.4f, 0.6f, 1.0f}));
    EXPECT_EQ(second.SharedMaterial(), shared.get());
    EXPECT_EQ(first.GetMaterial(), instance) << "later accesses return the same instance";
}

TEST_F(RendererTest, AnInstanceOutlivesItsReplacementAndIsReusedWhenPutBack)
{
    MeshRenderer& renderer = RendererSharing(*shared);
    // Held through a Ref so that the test can ask whether the instance is still alive after the
    // renderer stops using it.
    Ref<Material> instance = renderer.GetMaterial();

    renderer.SetMaterial(other.get());
    EXPECT_EQ(renderer.SharedMaterial(), other.get());
    EXPECT_TRUE(instance) << "a replaced instance stays alive with its renderer";

    renderer.SetMaterial(instance.Get());
    EXPECT_EQ(renderer.GetMaterial(), instance.Get()) << "its own instance is not copied again";

    // A different source after an instance was already made still gets its own copy, named after
    // the new source.
    renderer.SetMaterial(other.get());
    Material* second = renderer.GetMaterial();
    EXPECT_NE(second, other.get());
    EXPECT_EQ(second->Name(), "Glow (Instance)");
}

TEST_F(RendererTest, AnEmptyFirstSlotGivesNoMaterial)
{
    auto& renderer = engine.CreateEntity("Bare").AddComponent<MeshRenderer>();
    EXPECT_EQ(renderer.GetMaterial(), nullptr);
    EXPECT_TRUE(renderer.SharedMaterials().empty());

    renderer.SetMaterial(shared.get());
    // Assigning null empties the slot but does not remove it: the list still has one entry, unlike
    // the untouched renderer above, whose list is empty. GetMaterial returns null in both
    // situations.
    renderer.SetMaterial(nullptr);
    EXPECT_EQ(renderer.GetMaterial(), nullptr);
    EXPECT_EQ(renderer.SharedMaterials().size(), 1u);
}

TEST_F(RendererTest, InstancesEndWithTheirRenderer)
{
    MeshRenderer& renderer = RendererSharing(*shared);
    Ref<Material> instance = renderer.GetMaterial();

    platform::Destroy(renderer.Entity());
    EXPECT_TRUE(instance) << "destruction waits for the end of the frame";
    // Running one step lets the pending destruction take place; the instance goes with its
    // renderer although the Ref still points to it.
    Step();
    EXPECT_TRUE(instance.IsDestroyed());
}

TEST_F(RendererTest, ACopyKeepsTheMaterialItReferencesAndMakesItsOwnInstanceOnFirstAccess)
{
    MeshRenderer& original = RendererSharing(*shared);
    Material* originalInstance = original.GetMaterial();

    auto& copy = *engine.Copy(original.Entity()).GetComponent<MeshRenderer>();
    // The original's slot already held its instance when the entity was copied, so the copy starts
    // from that instance and not from the Floor source. Its own first access then makes another
    // one.
    EXPECT_EQ(copy.SharedMaterial(), originalInstance);
    Material* copyInstance = copy.GetMaterial();
    EXPECT_NE(copyInstance, originalInstance);
    EXPECT_EQ(original.GetMaterial(), originalInstance);
}

TEST_F(RendererTest, SlotsBeyondTheFirstAreSharedAsTheyAre)
{
    auto& line = engine.CreateEntity("Line").AddComponent<platform::LineRenderer>();
    line.SetSharedMaterials({shared.get(), other.get()});
    // This access is what replaces slot 0; slot 1 must still hold the very pointer that was
    // assigned.
    ASSERT_NE(line.GetMaterial(), nullptr);
    ASSERT_EQ(line.SharedMaterials().size(), 2u);
    EXPECT_NE(line.SharedMaterials()[0], shared.get());
    EXPECT_EQ(line.SharedMaterials()[1], other.get());
}

} // namespace
} // namespace loto::test

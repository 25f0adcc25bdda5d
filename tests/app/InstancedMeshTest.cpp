/*
 * Tests the scenery component that draws many copies of one mesh, by reading back the instanced
 * draws the renderer recorded in the latest frame. The fixture builds an entity from a mesh
 * filter, a mesh renderer and the component, whose placements come from JSON fields. A test then
 * steps the engine and compares each draw's sub-mesh, material and copy count, and the matrices
 * where placement matters. Setup has to come before the first step, because the component takes
 * its placements over in that frame.
 */
#include "app/PropsFixture.h"

#include "InstancedMesh.h"

#include "platform/content/AssetStore.h"
#include "platform/rendering/Graphics.h"
#include "platform/rendering/Material.h"
#include "platform/rendering/Mesh.h"
#include "platform/rendering/MeshFilter.h"
#include "platform/rendering/MeshRenderer.h"

#include <glm/gtc/matrix_transform.hpp>

#include <functional>
#include <memory>
#include <ostream>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace loto::test {
namespace {

using platform::Graphics;
using platform::Material;
using platform::Mesh;
using platform::MeshRenderer;
using platform::SceneEntity;

/// One draw as (sub-mesh, material name, copies).
struct DrawSummary {
    int subMesh;
    std::string material;
    std::size_t copies;
    // Compares member by member, which lets whole lists be checked with one EXPECT_EQ.
    friend bool operator==(const DrawSummary&, const DrawSummary&) = default;
    // GoogleTest prints values through this operator, so a failed comparison shows "(0, Stone, 2)"
    // instead of raw bytes.
    friend std::ostream& operator<<(std::ostream& out, const DrawSummary& draw)
    {
        return out << "(" << draw.subMesh << ", " << draw.material << ", " << draw.copies << ")";
    }
};
using Summaries = std::vector<DrawSummary>;

// Compares within a tolerance because matrices built from angles carry rounding errors. glm
// indexes by column first, then by row.
void ExpectNear(const glm::mat4& actual, const glm::mat4& expected)
{
    for (int column = 0; column < 4; ++column)
        for (int row = 0; row < 4; ++row) EXPECT_NEAR(actual[column][row], expected[column][row], 1e-5f);
}

class InstancedMeshTest : public PropsFixture {
protected:
    // The asset store takes ownership and the reference points into it. The name also forms the
    // asset's path, so the tests give each material a name of its own.
    Material& NewMaterial(const std::string& name, bool instancing = true)
    {
        auto material = std::make_unique<Material>();
        material->SetName(name);
        material->enableInstancing = instancing;
        return static_cast<Material&>(engine.Assets().Add("Materials/" + name, std::move(material)));
    }

    // The counter makes each path unique ("Meshes/Rock1", "Meshes/Rock2"), so a test can add
    // several meshes, though they share the name "Rock".
    Mesh& NewMesh(int subMeshCount)
    {
        auto mesh = std::make_unique<Mesh>();
        mesh->SetName("Rock");
        mesh->subMeshCount = subMeshCount;
        return static_cast<Mesh&>(engine.Assets().Add("Meshes/Rock" + std::to_string(++_meshes), std::move(mesh)));
    }

    /// Scenery "Rocks" whose mesh filter holds `mesh` and whose mesh renderer shares `materials`.
    InstancedMesh& MakeScenery(std::string_view fields, Mesh* mesh, std::vector<Material*> materials)
    {
        SceneEntity& entity = engine.CreateEntity("Rocks");
        // May be null, which is how a test gets a filter without a mesh.
        entity.AddComponent<platform::MeshFilter>().sharedMesh = mesh;
        std::vector<platform::Ref<Material>> shared(materials.begin(), materials.end());
        entity.AddComponent<MeshRenderer>().SetSharedMaterials(std::move(shared));
        auto& scenery = entity.AddComponent<InstancedMesh>();
        // Set after the component has been added but before a frame runs, so the first frame sees
        // the authored values.
        SetAuthoredFields(scenery, fields);
        return scenery;
    }

    // A view of the current frame's record; the next step replaces what it shows.
    [[nodiscard]] std::span<const Graphics::InstancedDraw> Draws() { return engine.Rendering().InstancedDraws(); }

    [[nodiscard]] Summaries DrawnThisFrame()
    {
        Summaries summaries;
        // A draw without a material is summed up with an empty name instead of dereferencing null.
        for (const auto& draw : Draws())
            summaries.push_back({draw.subMeshIndex, draw.material ? draw.material->Name() : "", draw.copyCount});
        return summaries;
    }

    // Copies the matrices out, so they stay usable after later steps. The index must be below the
    // number of draws in the current frame.
    [[nodiscard]] std::vector<glm::mat4> MatricesOf(std::size_t draw)
    {
        const auto matrices = engine.Rendering().Matrices(Draws()[draw]);
        return {matrices.begin(), matrices.end()};
    }

private:
    int _meshes = 0;
};

TEST_F(InstancedMeshTest, TheFirstFrameSwitchesTheRendererOffAndEveryFrameDrawsEachPlacement)
{
    Material& stone = NewMaterial("Stone");
    Mesh& rock = NewMesh(1);
    // Two translations but one rotation: the number of copies follows the translations, and the
    // second copy goes without a turn.
    InstancedMesh& scenery = MakeScenery(R"({"Translations": [[1, 0, 0], [0, 2, 0]], "Rotations": [[0, 90, 0]]})",
                                         &rock, {&stone});
    auto& renderer = *scenery.Entity().GetComponent<MeshRenderer>();
    EXPECT_TRUE(renderer.IsEnabled()) << "untouched before the first frame";

    Step();
    EXPECT_FALSE(renderer.IsEnabled());
    // ASSERT rather than EXPECT, since the lines below index into the draws and would read past
    // the end of an empty list.
    ASSERT_EQ(DrawnThisFrame(), (Summaries{{0, "Stone", 2}}));
    EXPECT_EQ(Draws()[0].mesh, &rock);
    const std::vector<glm::mat4> matrices = MatricesOf(0);
    // The rotation stands on the right, so a copy is turned about its own origin before it is
    // moved.
    ExpectNear(matrices[0], glm::translate(glm::mat4(1.0f), {1.0f, 0.0f, 0.0f}) *
                                glm::mat4_cast(glm::angleAxis(glm::radians(90.0f), glm::vec3(0.0f, 1.0f, 0.0f))));
    // No rotation and no scale are authored for the second copy.
    ExpectNear(matrices[1], glm::translate(glm::mat4(1.0f), {0.0f, 2.0f, 0.0f}));

    // If draws piled up over the frames, three of them would be listed after these two further
    // steps.
    Step(2);
    EXPECT_EQ(DrawnThisFrame(), (Summaries{{0, "Stone", 2}})) << "the record holds only the current frame";
}

TEST_F(InstancedMeshTest, EachCopyComposesTranslationRotationAndScaleAndExtraEntriesAreIgnored)
{
    Material& stone = NewMaterial("Stone");
    // One translation against two rotations and two scales: only the first entry of each is used,
    // and a single copy is drawn.
    MakeScenery(
        R"({"Translations": [[0, 0, 3]], "Rotations": [[0, 0, 90], [45, 0, 0]], "Scales": [[2, 1, 1], [5, 5, 5]]})",
        &NewMesh(1), {&stone});
    Step();
    ASSERT_EQ(DrawnThisFrame(), (Summaries{{0, "Stone", 1}}));
    // The local x axis is scaled by 2 first, then turned onto world y, then moved.
    const glm::mat4 matrix = MatricesOf(0)[0];
    // With w = 0 the vector is a direction, which translation leaves alone: (1, 0, 0) is scaled to
    // (2, 0, 0) and turned by 90 degrees about z to (0, 2, 0). Turning before scaling would give a
    // length of 1.
    EXPECT_NEAR(glm::length(glm::vec3(matrix * glm::vec4(1.0f, 0.0f, 0.0f, 0.0f)) - glm::vec3(0.0f, 2.0f, 0.0f)), 0.0f,
                1e-5f);
    // With w = 1 the origin is a point, untouched by scale and rotation, so it shows the
    // translation alone.
    EXPECT_NEAR(glm::length(glm::vec3(matrix * glm::vec4(0.0f, 0.0f, 0.0f, 1.0f)) - glm::vec3(0.0f, 0.0f, 3.0f)), 0.0f,
                1e-5f);
}

TEST_F(InstancedMeshTest, SubMeshesUseTheMaterialOfTheirSlotOrElseTheFirst)
{
    struct Case {
        int subMeshes;
        std::vector<const char*> materials;
        Summaries expected;
    };
    // In the first case sub-mesh 2 has no slot of its own among two materials and falls back to
    // "A". Surplus materials are ignored, and a mesh without sub-meshes gives no draw.
    const Case cases[] = {
        {3, {"A", "B"}, {{0, "A", 1}, {1, "B", 1}, {2, "A", 1}}},
        {1, {"A", "B", "C"}, {{0, "A", 1}}},
        {2, {"A"}, {{0, "A", 1}, {1, "A", 1}}},
        {0, {"A"}, {}},
    };
    Material& a = NewMaterial("A");
    Material& b = NewMaterial("B");
    Material& c3 = NewMaterial("C");
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.subMeshes << " sub-meshes, " << c.materials.size() << " materials");
        std::vector<Material*> materials;
        for (const char* name : c.materials)
            materials.push_back(std::string_view(name) == "A" ? &a : std::string_view(name) == "B" ? &b : &c3);
        InstancedMesh& scenery = MakeScenery(R"({"Translations": [[0, 0, 0]]})", &NewMesh(c.subMeshes), materials);
        Step();
        EXPECT_EQ(DrawnThisFrame(), c.expected);
        // Removed before the next case, whose expected list covers the draws of its own scenery
        // only.
        platform::Destroy(scenery.Entity());
        Step();
    }
}

TEST_F(InstancedMeshTest, TheCopiesDoNotFollowTheEntitysPlacement)
{
    Material& stone = NewMaterial("Stone");
    InstancedMesh& scenery = MakeScenery(R"({"Translations": [[1, 2, 3]]})", &NewMesh(1), {&stone});
    SceneEntity& entity = scenery.Entity();
    // Moved and scaled before the first frame, then moved and turned after it: neither may reach
    // the matrices, because the translations are taken as world positions.
    entity.SetWorldPosition({10.0f, 0.0f, 0.0f});
    entity.SetLocalScale(glm::vec3(3.0f));
    const glm::mat4 authored = glm::translate(glm::mat4(1.0f), {1.0f, 2.0f, 3.0f});

    Step();
    // Exact equality works here because the authored matrix is a pure translation by whole
    // numbers.
    EXPECT_EQ(MatricesOf(0)[0], authored);
    entity.SetWorldPositionAndRotation({-4.0f, 1.0f, 8.0f}, glm::angleAxis(1.0f, glm::vec3(0.0f, 1.0f, 0.0f)));
    Step();
    EXPECT_EQ(MatricesOf(0)[0], authored);
}

TEST_F(InstancedMeshTest, ThePlacementsAreReadOnceAndTheMaterialsEveryFrame)
{
    Material& stone = NewMaterial("Stone");
    Material& moss = NewMaterial("Moss");
    InstancedMesh& scenery = MakeScenery(R"({"Translations": [[0, 0, 0], [1, 0, 0]]})", &NewMesh(1), {&stone});
    Step();
    // A third placement added after the first frame is not picked up, so the count below stays at
    // 2, while the material swapped in the same pause shows in the very next draw.
    scenery.Translations.push_back({2.0f, 0.0f, 0.0f});
    scenery.Entity().GetComponent<MeshRenderer>()->SetSharedMaterials({&moss});
    Step();
    EXPECT_EQ(DrawnThisFrame(), (Summaries{{0, "Moss", 2}}));
}

TEST_F(InstancedMeshTest, DisablingStopsTheDrawingAndTheRendererStaysOff)
{
    Material& stone = NewMaterial("Stone");
    InstancedMesh& scenery = MakeScenery(R"({"Translations": [[0, 0, 0]]})", &NewMesh(1), {&stone});
    Step();
    scenery.SetEnabled(false);
    Step();
    EXPECT_TRUE(Draws().empty());
    // Switching the component off does not give the renderer back its enabled state.
    EXPECT_FALSE(scenery.Entity().GetComponent<MeshRenderer>()->IsEnabled());
    scenery.SetEnabled(true);
    Step();
    // Drawing resumes without the placements being set again.
    EXPECT_EQ(DrawnThisFrame(), (Summaries{{0, "Stone", 1}}));
}

// Takes away one needed part at a time and expects no draw and no log line, whichever part it is.
TEST_F(InstancedMeshTest, MissingPartsDrawNoCopies)
{
    Material& stone = NewMaterial("Stone");
    struct Case {
        const char* name;
        // A function rather than a finished object, so each scenery is created in its own turn of
        // the loop and never stands beside another case's.
        std::function<InstancedMesh&()> make;
        // Tells the loop whether to fill in two placements. It is false only where their absence
        // is the case under test, so that each case lacks just one thing.
        bool placements;
    };
    const Case cases[] = {
        {"no mesh filter",
         [&]() -> InstancedMesh& {
             SceneEntity& entity = engine.CreateEntity("Rocks");
             entity.AddComponent<MeshRenderer>().SetSharedMaterials({&stone});
             return entity.AddComponent<InstancedMesh>();
         },
         true},
        {"no mesh renderer",
         [&]() -> InstancedMesh& {
             SceneEntity& entity = engine.CreateEntity("Rocks");
             entity.AddComponent<platform::MeshFilter>().sharedMesh = &NewMesh(1);
             return entity.AddComponent<InstancedMesh>();
         },
         true},
        {"a filter without a mesh", [&]() -> InstancedMesh& { return MakeScenery("{}", nullptr, {&stone}); }, true},
        {"a renderer without materials", [&]() -> InstancedMesh& { return MakeScenery("{}", &NewMesh(1), {}); }, true},
        {"an empty material slot", [&]() -> InstancedMesh& { return MakeScenery("{}", &NewMesh(1), {nullptr}); },
         true},
        {"no placements", [&]() -> InstancedMesh& { return MakeScenery("{}", &NewMesh(1), {&stone}); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        InstancedMesh& scenery = c.make();
        // Assigned before the first step, since later changes to the list would have no effect.
        if (c.placements) scenery.Translations = {{0.0f, 0.0f, 0.0f}, {1.0f, 0.0f, 0.0f}};
        Step(2);
        EXPECT_TRUE(Draws().empty());
        // One case has no renderer at all. In the others it must be off, even though nothing is
        // drawn in its place.
        if (auto* renderer = scenery.Entity().GetComponent<MeshRenderer>()) {
            EXPECT_FALSE(renderer->IsEnabled());
        }
        EXPECT_TRUE(Lines().empty());
        platform::Destroy(scenery.Entity());
        Step();
    }
}

TEST_F(InstancedMeshTest, CopiesBeyondTheLimitOfOneDrawGoInConsecutiveRuns)
{
    struct Case {
        std::size_t copies;
        std::vector<std::size_t> runs;
    };
    // The runs are written as plain numbers, so the table also pins the limit at 1023. One copy
    // more opens a second run, and 2500 splits into 1023 + 1023 + 454.
    const Case cases[] = {
        {Graphics::MaxInstancesPerDraw, {1023}},
        {Graphics::MaxInstancesPerDraw + 1, {1023, 1}},
        {2500, {1023, 1023, 454}},
    };
    Material& stone = NewMaterial("Stone");
    Material& bark = NewMaterial("Bark");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.copies);
        InstancedMesh& scenery = MakeScenery("{}", &NewMesh(2), {&stone, &bark});
        // Each copy's x equals its index, so the first matrix of a run tells where in the list
        // that run starts.
        for (std::size_t i = 0; i < c.copies; ++i) scenery.Translations.push_back({static_cast<float>(i), 0.0f, 0.0f});
        Step();

        Summaries expected;
        // The runs of sub-mesh 0 come before those of sub-mesh 1: 2500 copies give six draws,
        // three with Stone and then three with Bark.
        for (int subMesh = 0; subMesh < 2; ++subMesh)
            for (std::size_t run : c.runs) expected.push_back({subMesh, subMesh == 0 ? "Stone" : "Bark", run});
        ASSERT_EQ(DrawnThisFrame(), expected);
        std::size_t first = 0;
        // Covers the first sub-mesh only, whose runs are the leading draws. For 2500 copies their
        // first x values must be 0, 1023 and 2046.
        for (std::size_t draw = 0; draw < c.runs.size(); ++draw) {
            EXPECT_EQ(MatricesOf(draw).front()[3].x, static_cast<float>(first)) << "run " << draw << " in list order";
            first += c.runs[draw];
        }
        platform::Destroy(scenery.Entity());
        Step();
    }
}

TEST_F(InstancedMeshTest, AMaterialNotEnabledForInstancingDrawsNothingAndIsReportedOnce)
{
    Material& plain = NewMaterial("Plain", false);
    Material& stone = NewMaterial("Stone");
    // Three sub-meshes but two materials: sub-mesh 2 has no slot and takes the first one, so the
    // plain material is met twice in each frame.
    InstancedMesh& scenery =
        MakeScenery(R"({"Translations": [[0, 0, 0], [1, 0, 0]]})", &NewMesh(3), {&plain, &stone});
    // Three frames with two such sub-meshes would give six warnings if each were reported; one is
    // expected below.
    Step(3);
    EXPECT_EQ(DrawnThisFrame(), (Summaries{{1, "Stone", 2}})) << "sub-meshes 0 and 2 both fall to the plain material";
    EXPECT_EQ(Lines(platform::LogLevel::Warning),
              (Texts{"[InstancedMesh] Rocks: material Plain is not enabled for instancing; the copies drawn with it "
                     "are left out"}));
    // The entry carries the component's id, which links the warning to the scenery it is about.
    EXPECT_EQ(log->Entries().back().context, scenery.Id());
}

} // namespace
} // namespace loto::test

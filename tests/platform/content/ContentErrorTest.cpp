/*
 * Loads faulty content from memory and compares the log with the one error line each fault should
 * give. One table holds faults inside a scene: each is pasted in as the scene's second line, and a
 * check function then looks at what is left of the loaded scene. The other holds faults that make
 * a whole scene, asset or template file unusable, where the load must return null while a second
 * file still loads. Both loops clear the log and replace the store for every row, so no row sees
 * the lines or files of the one before.
 */
#include "ContentFixture.h"

#include "platform/content/SceneLoader.h"
#include "platform/core/Scene.h"

#include <functional>

namespace loto::test {
namespace {

using platform::AuthoredAsset;
using platform::Scene;
using platform::SceneEntity;
using platform::SceneLoader;

// Every scene below is this one with its second line replaced; the last entity must always survive.
std::string SceneWith(const std::string& line)
{
    return "{\"kind\": \"scene\", \"entities\": [\n" + line +
           ",\n{\"name\": \"Survivor\", \"components\": [{\"type\": \"Gauge\", \"fields\": {\"label\": \"kept\"}}]}]}";
}

// A line whose Gauge fields are `fields`; the first field's key starts at column 62.
std::string PumpWith(const std::string& fields)
{
    // With the first key at column 62, its value starts at 62 plus the quoted key's length plus 2.
    // "count" is 7 characters with its quotes, which gives 71; "pressure" is 10, which gives 74.
    return "{\"name\": \"Pump\", \"components\": [{\"type\": \"Gauge\", \"fields\": {" + fields + "}}]}";
}

std::vector<std::string> RootNames(const Scene& scene)
{
    std::vector<std::string> names;
    for (const auto& root : scene.Roots()) names.push_back(root->Name());
    return names;
}

const Gauge* PumpGauge(const Scene& scene)
{
    // Null means either that no root is called Pump or that Pump has no Gauge; callers that need
    // the difference must look at the roots themselves.
    for (const auto& root : scene.Roots())
        if (root->Name() == "Pump") return root->GetComponent<Gauge>();
    return nullptr;
}

// One row of the table: a fault, the error it must give and what must remain of the scene.
struct ObjectFault {
    const char* what;
    // Stands in the entities array as it is, so it must be valid JSON there, though not
    // necessarily a single entity.
    std::string line;
    std::string error;
    // Runs on the loaded scene, before it is unloaded.
    std::function<void(const Scene&)> leftOut;
};

// For faults that cost the component but not its entity. The faulty text comes before Survivor, so
// Pump is the first root.
void PumpHasNoComponent(const Scene& scene) { EXPECT_TRUE(scene.Roots()[0]->Components().empty()); }

void PumpGaugeKeepsDefaults(const Scene& scene)
{
    // For references that are well formed but can't be resolved: the component stays and the
    // reference stays null. A value that can't be decoded at all, such as the text "door" for a
    // reference, costs the whole component instead.
    const Gauge* gauge = PumpGauge(scene);
    ASSERT_NE(gauge, nullptr);
    // These are the initial values in Gauge's declaration; changing them there means changing them
    // here.
    EXPECT_EQ(gauge->count, 7);
    EXPECT_EQ(gauge->level, 3);
    EXPECT_EQ(gauge->valve, ValveState::Open);
    EXPECT_FALSE(gauge->target);
    EXPECT_FALSE(gauge->partner);
    EXPECT_FALSE(gauge->manual);
}

// For faults that cost the entity itself, such as a missing name.
void OnlyTheSurvivor(const Scene& scene) { EXPECT_EQ(RootNames(scene), std::vector<std::string>{"Survivor"}); }

// An unknown field or key is located at its value, not at its name: in the "cuont" row the name
// starts at column 62, the error says 71. A suggestion appears only where a known name is close,
// so "gauge" gets one and "Pmup" does not. Of two entities with the same id the first one stays. A
// bad layer, position or rotation, or an unknown entity key, costs only that property, which keeps
// its default.
const ObjectFault ObjectFaults[] = {
    {"an unknown component type", R"({"name": "Pump", "components": [{"type": "Pmup"}]})",
     "2:42: unknown component type 'Pmup'", PumpHasNoComponent},
    {"a misspelt component type", R"({"name": "Pump", "components": [{"type": "gauge"}]})",
     "2:42: unknown component type 'gauge'; did you mean 'Gauge'?", PumpHasNoComponent},
    {"a type that is not a component", R"({"name": "Pump", "components": [{"type": "Manual"}]})",
     "2:42: 'Manual' is not a component type that content can create", PumpHasNoComponent},
    {"an abstract component type", R"({"name": "Pump", "components": [{"type": "AbstractPart"}]})",
     "2:42: 'AbstractPart' is not a component type that content can create", PumpHasNoComponent},
    {"a component without a type", R"({"name": "Pump", "components": [{"fields": {}}]})",
     "2:33: expected the component's \"type\" as text", PumpHasNoComponent},
    {"an unknown field", PumpWith(R"("cuont": 3)"), "2:71: unknown field 'cuont' of Gauge; did you mean 'count'?", PumpHasNoComponent},
    {"a misspelt field of a group of values", PumpWith(R"("setting": {"kye": "x"})"),
     "2:81: unknown field 'kye' of Setting; did you mean 'key'?", PumpHasNoComponent},
    {"a value of the wrong kind", PumpWith(R"("count": "many")"), "2:71: expected an integer, found text",
     PumpHasNoComponent},
    {"an integer out of range", PumpWith(R"("level": 300)"), "2:71: value 300 is out of range for this integer field",
     PumpHasNoComponent},
    {"a number beyond the float range", PumpWith(R"("pressure": 1e39)"),
     "2:74: value 1e+39 is out of range for this number field", PumpHasNoComponent},
    {"an enum name that is not a member", PumpWith(R"("valve": "Ajar")"),
     "2:71: 'Ajar' is not a member of ValveState (expected one of: Open, Closed, Locked)", PumpHasNoComponent},
    {"a misspelt enum name", PumpWith(R"("valve": "Lokced")"),
     "2:71: 'Lokced' is not a member of ValveState (expected one of: Open, Closed, Locked); did you mean 'Locked'?",
     PumpHasNoComponent},
    {"a reference to no object of the file", PumpWith(R"("target": "#nowhere")"),
     "2:72: '#nowhere' names no entity or component of this file", PumpGaugeKeepsDefaults},
    {"a misspelt reference to an object of the file",
     R"({"id": "pump", "name": "Pump", "components": [{"type": "Gauge", "fields": {"target": "#pmup"}}]})",
     "2:86: '#pmup' names no entity or component of this file; did you mean '#pump'?", PumpGaugeKeepsDefaults},
    {"a reference to an object of the wrong kind",
     R"({"name": "Pump", "components": [{"id": "g", "type": "Gauge", "fields": {"target": "#g"}}]})",
     "2:83: expected an entity, found '#g' (the component Pump (Gauge))", PumpGaugeKeepsDefaults},
    {"a text that is no reference", PumpWith(R"("target": "door")"),
     "2:72: expected a reference \"#id\" or \"@path\", found \"door\"", PumpHasNoComponent},
    {"a reference to no asset", PumpWith(R"("manual": "@Manuals/Missing")"),
     "2:72: '@Manuals/Missing' names no asset or template in the content folder", PumpGaugeKeepsDefaults},
    {"a misspelt reference to an asset", PumpWith(R"("manual": "@Secrets/Manaul")"),
     "2:72: '@Secrets/Manaul' names no asset or template in the content folder; did you mean '@Secrets/Manual'?",
     PumpGaugeKeepsDefaults},
    {"an asset reference of the wrong type", PumpWith(R"("manual": "@Lists/Tools")"),
     "2:72: expected a Manual, found '@Lists/Tools' (the asset Tools (Checklist))", PumpGaugeKeepsDefaults},
    {"an asset path with '..'", PumpWith(R"("manual": "@../Secrets/Manual")"),
     "2:72: asset path '../Secrets/Manual' is refused: '..' leaves the content folder", PumpGaugeKeepsDefaults},
    {"an absolute asset path", PumpWith(R"("manual": "@/etc/Manual")"),
     "2:72: asset path '/etc/Manual' is refused: an absolute path leaves the content folder", PumpGaugeKeepsDefaults},
    {"an asset path with a backslash", PumpWith(R"("manual": "@Manuals\\Lockout")"),
     "2:72: asset path 'Manuals\\Lockout' is refused: a content path separates folders with '/', not '\\'",
     PumpGaugeKeepsDefaults},
    {"an asset path with an empty segment", PumpWith(R"("manual": "@Manuals//Lockout")"),
     "2:72: asset path 'Manuals//Lockout' is refused: a content path has no empty segments", PumpGaugeKeepsDefaults},
    {"an event target without the method", PumpWith(R"("onTrip": [{"target": "#survivor", "method": "Nope"}])"),
     "2:84: '#survivor' names no entity or component of this file", PumpGaugeKeepsDefaults},
    {"an entity without a name", R"({"tag": "Player"})", "2:1: expected the entity's \"name\" as text", OnlyTheSurvivor},
    {"an entity that is not an object", R"("Pump")", "2:1: expected an entity object, found text", OnlyTheSurvivor},
    {"a repeated id", R"({"id": "p", "name": "Pump"}, {"id": "p", "name": "Pump 2"})",
     "2:37: the id 'p' is already used in this file",
     [](const Scene& scene) { EXPECT_EQ(RootNames(scene), (std::vector<std::string>{"Pump", "Survivor"})); }},
    {"a layer out of range", R"({"name": "Pump", "layer": 32})", "2:27: layer 32 is out of range (expected 0 to 31)",
     [](const Scene& scene) { EXPECT_EQ(scene.Roots()[0]->Layer(), 0); }},
    {"an unknown entity key", R"({"name": "Pump", "postion": [0, 1, 0]})",
     "2:29: unknown entity key 'postion' (expected one of: id, name, tag, layer, active, position, rotation, scale, "
     "components, children); did you mean 'position'?",
     [](const Scene& scene) { EXPECT_EQ(scene.Roots()[0]->LocalPosition(), glm::vec3(0)); }},
    {"a position beyond the float range", R"({"name": "Pump", "position": [1e40, 0, 0]})",
     "2:31: value 1e+40 is out of range for this number field",
     [](const Scene& scene) { EXPECT_EQ(scene.Roots()[0]->LocalPosition(), glm::vec3(0)); }},
    {"a rotation of the wrong length", R"({"name": "Pump", "rotation": [0, 90]})",
     "2:30: expected a rotation: Euler degrees [x, y, z] or a quaternion [x, y, z, w]",
     [](const Scene& scene) { EXPECT_EQ(scene.Roots()[0]->LocalRotation(), glm::quat(1, 0, 0, 0)); }},
};

class ContentErrorTest : public ContentFixture {};

TEST_F(ContentErrorTest, EachFaultInASceneGivesOneErrorLineAndLeavesOnlyItsObjectOut)
{
    for (const ObjectFault& fault : ObjectFaults) {
        SCOPED_TRACE(fault.what);
        log->Clear();
        // The two extra files serve the reference rows: Tools is an asset of the wrong type for a
        // Manual field, and Secrets/Manual is the near match for the misspelt path. The row with
        // '..' spells that same existing asset, so its refusal is due to the path and not to a
        // missing file.
        UseFiles({{"Scenes/Room", SceneWith(fault.line)},
                  {"Lists/Tools", R"({"kind": "asset", "type": "Checklist"})"},
                  {"Secrets/Manual", R"({"kind": "asset", "type": "Manual"})"}});
        Scene* scene = SceneLoader::Load(engine, "Scenes/Room");
        ASSERT_NE(scene, nullptr);
        // Compares only error lines, because Gauge logs an info line of its own when it is
        // created. Comparing the whole list also catches a second error for the same fault.
        EXPECT_EQ(Lines(platform::LogLevel::Error), std::vector<std::string>{"Scenes/Room.json:" + fault.error});
        EXPECT_EQ(scene->Roots().back()->Name(), "Survivor");
        EXPECT_EQ(scene->Roots().back()->GetComponent<Gauge>()->label, "kept");
        // Has to come before the unload, since the check reads the scene's entities.
        fault.leftOut(*scene);
        engine.UnloadScene(*scene);
    }
}

TEST_F(ContentErrorTest, EachFaultOfAFileGivesOneErrorLineAndLeavesTheFileOut)
{
    // One row of the file table. The path also decides how the file is loaded: below "Scenes/" as
    // a scene, elsewhere as an asset.
    struct FileFault {
        const char* what;
        const char* path;
        std::string text;
        std::string error; // the start of the line
    };
    // When a required key is missing, the position is that of the object that lacks it, as 1:1 for
    // an asset without a type; when a value is wrong, it is that of the value, as 1:27 for
    // "Manaul". In the first row the stray comma is at column 16, but the error is at 17, where
    // the brace stands in place of the next key.
    const FileFault faults[] = {
        {"a scene that does not parse", "Scenes/Room", "{\"kind\": \"scene\", \"entities\": [\n{\"name\": \"Pump\",}]}",
         "Scenes/Room.json:2:17: "},
        {"a scene without a kind", "Scenes/Room", R"({"entities": []})",
         "Scenes/Room.json:1:1: expected \"kind\": \"scene\", \"template\" or \"asset\""},
        {"a scene of an unknown kind", "Scenes/Room", R"({"kind": "level"})",
         "Scenes/Room.json:1:10: expected the kind \"scene\", \"template\" or \"asset\", found \"level\""},
        {"a scene whose entities are no array", "Scenes/Room", R"({"kind": "scene", "entities": {}})",
         "Scenes/Room.json:1:31: expected an array of entities, found object"},
        {"an asset that does not parse", "Manuals/Lockout", "{\"kind\": \"asset\" \"type\": \"Manual\"}",
         "Manuals/Lockout.json:1:18: syntax error while parsing object - unexpected string literal"},
        {"an asset without a type", "Manuals/Lockout", R"({"kind": "asset", "fields": {}})",
         "Manuals/Lockout.json:1:1: expected the asset's \"type\" as text"},
        {"an asset of an unknown type", "Manuals/Lockout", R"({"kind": "asset", "type": "Manaul"})",
         "Manuals/Lockout.json:1:27: unknown asset type 'Manaul'"},
        {"an asset of a component type", "Manuals/Lockout", R"({"kind": "asset", "type": "Gauge"})",
         "Manuals/Lockout.json:1:27: 'Gauge' is not an asset type that content can create"},
        {"an asset that claims to be a template", "Manuals/Lockout", R"({"kind": "asset", "type": "TemplateObject"})",
         "Manuals/Lockout.json:1:27: a template is written as a file of \"kind\": \"template\""},
        {"a template without an entity", "Utility/Rig", R"({"kind": "template"})",
         "Utility/Rig.json:1:1: expected the template's \"entity\""},
        {"a template whose entity has no name", "Utility/Rig", R"({"kind": "template", "entity": {"id": "rig"}})",
         "Utility/Rig.json:1:32: expected the entity's \"name\" as text"},
    };
    for (const FileFault& fault : faults) {
        SCOPED_TRACE(fault.what);
        log->Clear();
        UseFiles({{fault.path, fault.text}, {"Manuals/Other", R"({"kind": "asset", "type": "Manual"})"}});
        const bool isScene = std::string_view(fault.path).starts_with("Scenes/");
        // The asset is requested as the base type, so a null result comes from the file being
        // refused and not from a mismatch with the requested type.
        if (isScene) EXPECT_EQ(SceneLoader::Load(engine, fault.path), nullptr);
        else EXPECT_EQ(engine.Assets().Load<AuthoredAsset>(fault.path), nullptr);
        // Counts lines of every level, unlike the scene test above. The assertion also guards the
        // access to the first line, and it runs before the second file is loaded, so that load
        // can't affect the count.
        ASSERT_EQ(Lines().size(), 1u);
        EXPECT_TRUE(Lines()[0].starts_with(fault.error)) << Lines()[0];
        EXPECT_NE(engine.Assets().Load<Manual>("Manuals/Other"), nullptr) << "the other files still load";
    }
    // Nothing is unloaded in the loop, so a refused scene that had stayed in the engine would show
    // up here.
    EXPECT_EQ(engine.SceneCount(), 0u);
}

} // namespace
} // namespace loto::test

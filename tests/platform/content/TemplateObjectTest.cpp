/*
 * Copies entities from a template asset and checks when the copies' components run and where their
 * references lead. Each test loads the same rig, switched on or off, and copies its root; the
 * spies record creation in the journal, while the gauge reports its own through the log. The
 * template's tree stays outside any scene and does not run.
 */
#include "ContentFixture.h"

#include "platform/content/RuntimeAssetFolder.h"

namespace loto::test {
namespace {

using platform::RuntimeAssetFolder;
using platform::SceneEntity;
using platform::TemplateObject;

const char* const RigTemplate = R"({"kind": "template", "entity": {
  "name": "Rig", "active": %ACTIVE%,
  "components": [{"type": "SpyComponent", "fields": {"label": "rig"}},
                 {"type": "Gauge", "fields": {"label": "rig gauge", "target": "#hand", "manual": "@Manuals/Rig"}}],
  "children": [{"id": "hand", "name": "Hand", "components": [{"type": "SpyComponent", "fields": {"label": "hand"}}]}]
}})";

class TemplateObjectTest : public ContentFixture {
protected:
    TemplateObject& LoadRig(bool active)
    {
        std::string text = RigTemplate;
        // The 8 is the length of "%ACTIVE%", and the replacement is a bare JSON boolean.
        text.replace(text.find("%ACTIVE%"), 8, active ? "true" : "false");
        UseFiles({{"Utility/Rig", text}, {"Manuals/Rig", R"({"kind": "asset", "type": "Manual"})"}});
        LoadedScene();
        TemplateObject* rig = RuntimeAssetFolder::Load<TemplateObject>("Utility/Rig");
        EXPECT_NE(rig, nullptr);
        return *rig;
    }
};

TEST_F(TemplateObjectTest, ACopyOfAnActiveTemplateRunsItsCreationBeforeItReturns)
{
    TemplateObject& rig = LoadRig(true);
    EXPECT_TRUE(journal.empty()) << "a template's own components never run";

    SceneEntity& copy = engine.Copy(rig.Root());

    // No step is taken, so these calls happen inside Copy. Each object is created and then enabled
    // before its child's turn comes.
    EXPECT_EQ(journal, (std::vector<std::string>{"rig.Create", "rig.Enable", "hand.Create", "hand.Enable"}));
    // Only the copied root gets the suffix; children keep their names.
    EXPECT_EQ(copy.Name(), "Rig(Clone)");
    EXPECT_EQ(copy.Children()[0]->Name(), "Hand");
    EXPECT_EQ(rig.Root().Name(), "Rig");
    EXPECT_EQ(copy.GetScene(), engine.ActiveScene());
    EXPECT_EQ(rig.Root().GetScene(), nullptr);
}

TEST_F(TemplateObjectTest, ACopyOfAnInactiveTemplateIsCreatedWhenFirstSwitchedOn)
{
    TemplateObject& rig = LoadRig(false);

    SceneEntity& copy = engine.Copy(rig.Root());
    EXPECT_TRUE(journal.empty());
    EXPECT_FALSE(copy.IsActiveSelf());

    // The hand is not switched off itself, only held back by its parent, so switching on the root
    // creates both.
    copy.SetActive(true);
    EXPECT_EQ(journal, (std::vector<std::string>{"rig.Create", "rig.Enable", "hand.Create", "hand.Enable"}));
}

TEST_F(TemplateObjectTest, ReferencesInsideACopyPointIntoTheCopyAndAssetsStayShared)
{
    TemplateObject& rig = LoadRig(true);
    auto* original = rig.Root().GetComponent<Gauge>();
    ASSERT_NE(original, nullptr);
    EXPECT_EQ(original->target.Get(), rig.Root().Children()[0].get());

    SceneEntity& copy = engine.Copy(rig.Root());
    auto* copied = copy.GetComponent<Gauge>();
    // A reference to an object within the template is redirected to its counterpart in the copy,
    // whereas an asset reference keeps the same pointer.
    EXPECT_EQ(copied->target.Get(), copy.Children()[0].get());
    EXPECT_EQ(copied->manual.Get(), original->manual.Get());
    EXPECT_EQ(copied->manual.Get(), RuntimeAssetFolder::Load<Manual>("Manuals/Rig"));
    // The target is already 'Hand' when the copied gauge reports its creation, so references are
    // set before Create runs. The single line also shows that the template's own gauge stayed
    // silent.
    EXPECT_EQ(Lines(), std::vector<std::string>{"[Gauge] rig gauge created; target 'Hand', partner ''"});
}

} // namespace
} // namespace loto::test

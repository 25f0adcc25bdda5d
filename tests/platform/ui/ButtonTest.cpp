/*
 * Checks which states of a button and its ancestors let a press through. The fixture builds the
 * three-level tree and counts the clicks; the test then walks a table in which each row adjusts
 * the tree through a function and names the expected answer. IsInteractable, Press and the number
 * of clicks raised have to agree in each row.
 */
#include "EngineFixture.h"

#include "platform/PlatformTypes.h"
#include "platform/core/SceneEntity.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"

namespace loto::test {
namespace {

using platform::Button;
using platform::CanvasGroup;
using platform::SceneEntity;

/// A button under a panel under a canvas root, each of the two upper entities with a canvas group.
class ButtonTest : public EngineFixture {
protected:
    ButtonTest()
    {
        platform::RegisterPlatformTypes();
        LoadedScene();
        root = &engine.CreateEntity("Canvas");
        rootGroup = &root->AddComponent<CanvasGroup>();
        panel = &engine.CreateEntity("Panel");
        panel->SetParent(root, false);
        panelGroup = &panel->AddComponent<CanvasGroup>();
        SceneEntity& entity = engine.CreateEntity("Button");
        entity.SetParent(panel, false);
        button = &entity.AddComponent<Button>();
        button->onClick.Subscribe([this] { ++clicks; });
    }

public:
    // Public because the table's functions reach these members through a plain ButtonTest
    // reference, which protected access from the derived test class would not allow.
    SceneEntity* root = nullptr;
    SceneEntity* panel = nullptr;
    CanvasGroup* rootGroup = nullptr;
    CanvasGroup* panelGroup = nullptr;
    Button* button = nullptr;
    int clicks = 0;
};

TEST_F(ButtonTest, APressRaisesOnClickOnlyWhenTheButtonCanBeReached)
{
    struct Case {
        const char* name;
        void (*apply)(ButtonTest&);
        bool reached;
    };
    const Case cases[] = {
        {"as built", [](ButtonTest&) {}, true},
        {"button not interactable", [](ButtonTest& t) { t.button->interactable = false; }, false},
        {"button switched off", [](ButtonTest& t) { t.button->SetEnabled(false); }, false},
        {"ancestor inactive", [](ButtonTest& t) { t.root->SetActive(false); }, false},
        {"ancestor group not interactable", [](ButtonTest& t) { t.rootGroup->interactable = false; }, false},
        {"that group switched off", [](ButtonTest& t) {
             // A group that is switched off no longer blocks, although its interactable flag stays
             // false.
             t.rootGroup->interactable = false;
             t.rootGroup->SetEnabled(false);
         }, true},
        {"parent group faded out but interactable", [](ButtonTest& t) { t.panelGroup->alpha = 0.0f; }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // One tree serves all rows, so what a row may have changed is set back before the next is
        // applied; a row that touches another property needs its reset here too.
        button->interactable = true;
        button->SetEnabled(true);
        root->SetActive(true);
        rootGroup->interactable = true;
        rootGroup->SetEnabled(true);
        panelGroup->alpha = 1.0f;
        c.apply(*this);

        const int before = clicks;
        EXPECT_EQ(button->IsInteractable(), c.reached);
        EXPECT_EQ(button->Press(), c.reached);
        EXPECT_EQ(clicks - before, c.reached ? 1 : 0);
    }
}

} // namespace
} // namespace loto::test

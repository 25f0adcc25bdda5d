/*
 * Runs LOTOUIBuilder::BuildUI on an entity in a loaded scene and checks the welcome panel it
 * leaves below that entity: tree, component settings, texts, colours and log lines. The fixture
 * registers the types and creates the builder; each test sets up what it needs, calls BuildUI and
 * then looks entities up by their path of names. The later tests run the builder where a canvas
 * already exists and compare text snapshots of the tree, to show that existing parts are kept.
 * Names and log texts are matched literally, so a reworded message or renamed entity in the
 * builder has to be changed here as well.
 */
#include "EngineFixture.h"

#include "Registration.h"
#include "UI/LOTOUIBuilder.h"
#include "UI/LOTOWelcomeUIController.h"

#include "platform/content/JsonWriter.h"
#include "platform/core/ReadContext.h"
#include "platform/core/SceneEntity.h"
#include "platform/core/TextForm.h"
#include "platform/rendering/Camera.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/CanvasText.h"
#include "platform/ui/GraphicRaycaster.h"
#include "platform/ui/Image.h"
#include "platform/ui/LayoutElement.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/VerticalLayoutGroup.h"

#include <memory>
#include <string>
#include <vector>

namespace loto::test {
namespace {

using Isolvane::UI::LOTOUIBuilder;
using platform::CanvasText;
using platform::Color;
using platform::RectTransform;
using platform::SceneEntity;

// Shared by the tests of a fresh build and of a build into an existing canvas, which both expect
// the button to be made.
const std::string ButtonLine =
    "Button_Start created! Bind its onClick event to LOTOWelcomeUIController.HideWelcomePanel in the scene data.";
const std::string ClosingLine = "LOTO Welcome UI built successfully! For VR, replace the GraphicRaycaster on "
                                "Canvas_Isolvane with the XR interaction layer's tracked-device ray caster.";

/// A text form of an entity tree: names, placement, components and every authored field, for comparing
/// a tree before and after.
class TreeText final : public platform::WriteContext {
public:
    // Writes one line for the entity, then its components with their fields, then the children,
    // each level indented by two more spaces. Order is part of the text, so a reordered child or
    // component makes two snapshots differ just as a changed value does.
    std::string Of(const SceneEntity& entity, const std::string& indent = "")
    {
        std::string text = indent + entity.Name() + " " + platform::ToText(entity.LocalPosition()) +
                           platform::ToText(entity.LocalRotation()) + platform::ToText(entity.LocalScale()) + "\n";
        for (const auto& owned : entity.Components()) {
            const platform::Component& component = *owned;
            // typeid on a reference yields the dynamic type, so the concrete component is looked
            // up and not the base. The result is used unchecked: every component in the tree must
            // have a registered type.
            const platform::ReflectedType* type = platform::TypeRegistry::Find(typeid(component));
            text += indent + "  " + type->Name() + (component.IsEnabled() ? "" : " (off)") + "\n";
            // Each field is written to JSON with this object as the context, which is how fields
            // that refer to other objects get to ReferenceText.
            for (const platform::FieldInfo& field : type->Fields())
                text += indent + "    " + field.name + " = " +
                        platform::JsonWriter::Write(field.write(type->Address(component), *this));
        }
        for (const auto& child : entity.Children()) text += Of(*child, indent + "  ");
        return text;
    }
    // Names the target of a reference instead of writing out its fields.
    std::string ReferenceText(const platform::Object& object) override { return object.ToText(); }
};

// Compares channel by channel, so a failure names the channel. The float comparison allows for
// rounding in products such as 0.686 * 1.2.
void ExpectColor(Color actual, Color expected)
{
    EXPECT_FLOAT_EQ(actual.r, expected.r);
    EXPECT_FLOAT_EQ(actual.g, expected.g);
    EXPECT_FLOAT_EQ(actual.b, expected.b);
    EXPECT_FLOAT_EQ(actual.a, expected.a);
}

void ExpectVec(glm::vec2 actual, glm::vec2 expected)
{
    EXPECT_FLOAT_EQ(actual.x, expected.x);
    EXPECT_FLOAT_EQ(actual.y, expected.y);
}

/// A loaded scene with an entity "WelcomePanelBuilder" carrying the builder.
class LOTOUIBuilderTest : public EngineFixture {
protected:
    LOTOUIBuilderTest()
    {
        // Comes before any component is added; TreeText and the scene's components depend on the
        // registered types.
        loto::RegisterTypes();
        LoadedScene("Training");
        builderEntity = &engine.CreateEntity("WelcomePanelBuilder");
        // Away from the origin, so that a canvas placed at the world origin could not pass for one
        // placed at the builder.
        builderEntity->SetLocalPosition({1.0f, 1.5f, 2.0f});
        builder = &builderEntity->AddComponent<LOTOUIBuilder>();
    }

    /// The entity at a path of names below the builder's entity, or nullptr.
    [[nodiscard]] SceneEntity* At(std::initializer_list<const char*> names) const
    {
        SceneEntity* entity = builderEntity;
        // A missing name turns the pointer to null and the remaining names are skipped, so callers
        // get nullptr instead of a crash. Each step looks at direct children only.
        for (const char* name : names) entity = entity ? entity->FindChild(name) : nullptr;
        return entity;
    }
    [[nodiscard]] CanvasText& TextAt(std::initializer_list<const char*> names) const
    {
        SceneEntity* entity = At(names);
        // ASSERT_NE cannot be used here because it needs a function returning void. The caller has
        // to name an entity that exists and carries a CanvasText.
        EXPECT_NE(entity, nullptr);
        return *entity->GetComponent<CanvasText>();
    }

    // Both pointers are set in the constructor and do not own; the entity belongs to the engine
    // and the builder to the entity.
    SceneEntity* builderEntity = nullptr;
    LOTOUIBuilder* builder = nullptr;
};

TEST_F(LOTOUIBuilderTest, ARunOnAnEmptyBuilderLogsTheSixBuildLinesInOrder)
{
    builder->BuildUI();
    // The panel is reported after its title, body and button, because its line follows once the
    // children are done.
    EXPECT_EQ(Lines(), (std::vector<std::string>{"Canvas_Isolvane created!", "Title_Text created!", "Body_Text created!",
                                                 ButtonLine, "Panel_Background created!", ClosingLine}));
    EXPECT_TRUE(Lines(platform::LogLevel::Warning).empty());
}

TEST_F(LOTOUIBuilderTest, TheTreeHasItsEntitiesInOrderEachWithARectTransformAndItsComponents)
{
    builder->BuildUI();
    SceneEntity* canvas = At({"Canvas_Isolvane"});
    ASSERT_NE(canvas, nullptr);
    ASSERT_EQ(builderEntity->Children().size(), 1u);

    struct Expected {
        SceneEntity* entity;
        std::vector<std::string> components;
        std::vector<std::string> children;
    };
    // Paths are resolved while the table is built, so BuildUI must have run before. An entity that
    // is missing shows up as a null pointer, which the loop checks before it reads the name.
    const Expected tree[] = {
        {canvas,
         {"RectTransform", "Canvas", "CanvasScaler", "GraphicRaycaster", "LOTOWelcomeUIController"},
         {"Panel_Background"}},
        {At({"Canvas_Isolvane", "Panel_Background"}),
         {"RectTransform", "Image", "VerticalLayoutGroup"},
         {"Title_Text", "Body_Text", "Button_Start"}},
        {At({"Canvas_Isolvane", "Panel_Background", "Title_Text"}), {"RectTransform", "CanvasText", "LayoutElement"}, {}},
        {At({"Canvas_Isolvane", "Panel_Background", "Body_Text"}), {"RectTransform", "CanvasText", "LayoutElement"}, {}},
        {At({"Canvas_Isolvane", "Panel_Background", "Button_Start"}),
         {"RectTransform", "Image", "Button", "LayoutElement"},
         {"Text"}},
        {At({"Canvas_Isolvane", "Panel_Background", "Button_Start", "Text"}), {"RectTransform", "CanvasText"}, {}},
    };
    for (const Expected& expected : tree) {
        ASSERT_NE(expected.entity, nullptr);
        SCOPED_TRACE(expected.entity->Name());
        std::vector<std::string> components;
        for (const auto& component : expected.entity->Components()) components.push_back(component->TypeName());
        // Compares whole lists, so an additional component or a different order fails as well as a
        // missing one.
        EXPECT_EQ(components, expected.components);
        std::vector<std::string> children;
        for (const auto& child : expected.entity->Children()) children.push_back(child->Name());
        EXPECT_EQ(children, expected.children);
    }
}

TEST_F(LOTOUIBuilderTest, TheCanvasIsAWorldSpaceSurfaceOfSixHundredByEightHundredAtAThousandthScale)
{
    builder->BuildUI();
    SceneEntity& canvasEntity = *At({"Canvas_Isolvane"});
    EXPECT_EQ(canvasEntity.LocalPosition(), glm::vec3(0.0f));
    EXPECT_EQ(canvasEntity.LocalRotation(), glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    EXPECT_EQ(canvasEntity.LocalScale(), glm::vec3(0.001f));
    // Holds because the canvas has local position zero below the builder, so it appears where the
    // builder stands.
    EXPECT_EQ(canvasEntity.WorldPosition(), builderEntity->WorldPosition());

    const auto& canvas = *canvasEntity.GetComponent<platform::Canvas>();
    EXPECT_EQ(canvas.renderMode, platform::RenderMode::WorldSpace);
    // No camera tagged MainCamera has been created here, and the build must cope with that by
    // leaving the reference unset.
    EXPECT_TRUE(canvas.worldCamera.IsUnset());
    const auto& scaler = *canvasEntity.GetComponent<platform::CanvasScaler>();
    EXPECT_EQ(scaler.uiScaleMode, platform::CanvasScaleMode::ConstantPixelSize);
    EXPECT_EQ(scaler.scaleFactor, 1.0f);
    ExpectVec(canvasEntity.GetComponent<RectTransform>()->Size(), {600.0f, 800.0f});
    // At scale 0.001 the 600 by 800 units come to 0.6 by 0.8 in the world.
    ExpectVec(canvasEntity.GetComponent<RectTransform>()->Size() * 0.001f, {0.6f, 0.8f});
}

TEST_F(LOTOUIBuilderTest, TheCanvasEventCameraIsTheCameraTaggedMainCameraAtTheTimeOfTheBuild)
{
    // An untagged camera is created first, so a builder that took the first camera it met would
    // fail.
    SceneEntity& other = engine.CreateEntity("Overview");
    other.AddComponent<platform::Camera>();
    SceneEntity& head = engine.CreateEntity("Head");
    head.SetTag("MainCamera");
    auto& camera = head.AddComponent<platform::Camera>();

    // Has to run after the cameras exist, since the reference is filled in during the build.
    builder->BuildUI();
    EXPECT_EQ(At({"Canvas_Isolvane"})->GetComponent<platform::Canvas>()->worldCamera, &camera);
}

TEST_F(LOTOUIBuilderTest, ThePanelStretchesOverTheCanvasWithATwentyUnitMarginAndStacksItsChildren)
{
    builder->BuildUI();
    SceneEntity& panel = *At({"Canvas_Isolvane", "Panel_Background"});
    const RectTransform& rect = *panel.GetComponent<RectTransform>();
    ExpectVec(rect.anchorMin, {0.0f, 0.0f});
    ExpectVec(rect.anchorMax, {1.0f, 1.0f});
    ExpectVec(rect.OffsetMin(), {20.0f, 20.0f});
    ExpectVec(rect.OffsetMax(), {-20.0f, -20.0f});
    // The anchors span the whole canvas and the offsets take 20 from each side: 600 - 40 = 560 and
    // 800 - 40 = 760.
    ExpectVec(rect.Size(), {560.0f, 760.0f});

    const auto& layout = *panel.GetComponent<platform::VerticalLayoutGroup>();
    EXPECT_EQ(layout.padding, (platform::RectOffset{40, 40, 40, 40}));
    EXPECT_EQ(layout.spacing, 20.0f);
    EXPECT_EQ(layout.childAlignment, platform::TextAnchor::UpperCenter);
    EXPECT_TRUE(layout.childControlWidth);
    // The group sets the widths but leaves heights alone, so the children's own heights matter;
    // the next test checks them.
    EXPECT_FALSE(layout.childControlHeight);
    EXPECT_TRUE(layout.childForceExpandWidth);
    EXPECT_FALSE(layout.childForceExpandHeight);
}

TEST_F(LOTOUIBuilderTest, TheTextsAndTheButtonHaveTheirSizesSettingsAndLayoutHeights)
{
    builder->BuildUI();
    struct Row {
        // The list only refers to an array behind it. That array lives as long as rows because the
        // table is initialised directly with braces; a list assigned to a Row later would be left
        // dangling.
        std::initializer_list<const char*> path;
        glm::vec2 size;
        float fontSize;
        platform::TextAnchor alignment;
        Color color;
        platform::TextWrapping wrapping;
        float lineSpacing;
        float preferredHeight;
        float flexibleHeight;
    };
    const Color title{1.0f, 0.686f, 0.5f, 1.0f};
    const Color white{1.0f, 1.0f, 1.0f, 1.0f};
    // The two texts differ in wrapping and flexible height: the title wraps and keeps its height
    // of 100, while the body keeps its own line breaks and, with a flexible height of 1, may take
    // up spare room.
    const Row rows[] = {
        {{"Canvas_Isolvane", "Panel_Background", "Title_Text"}, {520.0f, 100.0f}, 48.0f, platform::TextAnchor::MiddleCenter,
         title, platform::TextWrapping::Normal, 0.0f, 100.0f, 0.0f},
        {{"Canvas_Isolvane", "Panel_Background", "Body_Text"}, {520.0f, 500.0f}, 28.0f, platform::TextAnchor::MiddleLeft,
         white, platform::TextWrapping::PreserveWhitespaceNoWrap, 0.2f, 500.0f, 1.0f},
    };
    for (const Row& row : rows) {
        SceneEntity& entity = *At(row.path);
        SCOPED_TRACE(entity.Name());
        ExpectVec(entity.GetComponent<RectTransform>()->Size(), row.size);
        const CanvasText& text = *entity.GetComponent<CanvasText>();
        EXPECT_EQ(text.fontSize, row.fontSize);
        EXPECT_EQ(text.alignment, row.alignment);
        ExpectColor(text.color, row.color);
        EXPECT_EQ(text.textWrappingMode, row.wrapping);
        EXPECT_FLOAT_EQ(text.lineSpacing, row.lineSpacing);
        const auto& element = *entity.GetComponent<platform::LayoutElement>();
        EXPECT_EQ(element.preferredHeight, row.preferredHeight);
        EXPECT_EQ(element.flexibleHeight, row.flexibleHeight);
    }
    EXPECT_EQ(TextAt({"Canvas_Isolvane", "Panel_Background", "Title_Text"}).Text(), "Welcome to Isolvane");

    SceneEntity& button = *At({"Canvas_Isolvane", "Panel_Background", "Button_Start"});
    ExpectVec(button.GetComponent<RectTransform>()->Size(), {200.0f, 70.0f});
    EXPECT_EQ(button.GetComponent<platform::LayoutElement>()->preferredHeight, 70.0f);
    EXPECT_EQ(button.GetComponent<platform::LayoutElement>()->flexibleHeight, 0.0f);
    // The builder leaves the button unconnected; ButtonLine tells the user to bind onClick in the
    // scene data.
    EXPECT_EQ(button.GetComponent<platform::Button>()->onClick.SubscriberCount(), 0u);

    SceneEntity& label = *At({"Canvas_Isolvane", "Panel_Background", "Button_Start", "Text"});
    const RectTransform& labelRect = *label.GetComponent<RectTransform>();
    // The label gets this size from its parent: with both offsets at zero it covers the 200 by 70
    // button exactly.
    ExpectVec(labelRect.Size(), {200.0f, 70.0f});
    ExpectVec(labelRect.OffsetMin(), {0.0f, 0.0f});
    ExpectVec(labelRect.OffsetMax(), {0.0f, 0.0f});
    const CanvasText& labelText = *label.GetComponent<CanvasText>();
    EXPECT_EQ(labelText.Text(), "Start");
    EXPECT_EQ(labelText.fontSize, 36.0f);
    EXPECT_EQ(labelText.alignment, platform::TextAnchor::MiddleCenter);
    ExpectColor(labelText.color, white);
}

TEST_F(LOTOUIBuilderTest, TheBodyTextIsTheEightLinesJoinedByLineFeedsAndItsFirstParagraphRunsOnAsOneLine)
{
    builder->BuildUI();
    // The first entry is one long line split over several literals for the source only; the
    // compiler joins them without a break. In the escaped entries the space after the last hex
    // escape matters, since such an escape takes in every hex digit that follows it.
    const std::vector<std::string> lines = {
        "Selamat datang di Isolvane. Di dalam pelatihan modul ini anda akan menyimulasikan proses LOTO untuk "
        "perawatan mesin pabrik dari awal hingga verifikasi isolasi energi dengan interaksi langsung menggunakan "
        "tangan/controller VR.",
        "",
        "Setelah melalui pelatihan modul ini, anda diharapkan:",
        "\xE2\x80\xA2 mampu mengikuti SOP LOTO secara lengkap;",
        "\xE2\x80\xA2 memahami risiko energi tersimpan, dan",
        "\xE2\x80\xA2 melakukan verifikasi sebelum pekerjaan dimulai.",
        "",
        "Selamat mengikuti pelatihan.",
    };
    // Starting with the first line puts line feeds between entries and none at the end, so eight
    // lines have seven. The two empty entries become the blank lines between paragraphs.
    std::string joined = lines.front();
    for (std::size_t i = 1; i < lines.size(); ++i) joined += "\n" + lines[i];

    const CanvasText& body = TextAt({"Canvas_Isolvane", "Panel_Background", "Body_Text"});
    EXPECT_EQ(body.Text(), joined);
    EXPECT_FALSE(body.Text().ends_with('\n'));
    // Equal lists mean that nothing was wrapped: one drawn line for each authored line.
    EXPECT_EQ(body.DrawnLines(), lines);
    // Gives the check above its meaning: the first paragraph is wider than its box of 520, so it
    // stays on one line because wrapping is off and not because it happens to fit.
    EXPECT_GT(body.LineWidth(lines.front()), 520.0f);
}

TEST_F(LOTOUIBuilderTest, WithTheDefaultTitleColourTheButtonHighlightsAndPressesToScaledTints)
{
    builder->BuildUI();
    SceneEntity& button = *At({"Canvas_Isolvane", "Panel_Background", "Button_Start"});
    const platform::ColorBlock& colors = button.GetComponent<platform::Button>()->colors;
    // A default block to compare with, so the untouched members are checked without repeating
    // their values here.
    const platform::ColorBlock defaults;
    ExpectColor(button.GetComponent<platform::Image>()->color, {1.0f, 0.686f, 0.5f, 1.0f});
    ExpectColor(colors.normalColor, {1.0f, 0.686f, 0.5f, 1.0f});
    // The title colour times 1.2: 0.686 becomes 0.8232, and red goes to 1.2 because the result is
    // not clamped to 1. Alpha stays at 1.
    ExpectColor(colors.highlightedColor, {1.2f, 0.8232f, 0.6f, 1.0f});
    // The same colour times 0.8, so 0.686 becomes 0.5488.
    ExpectColor(colors.pressedColor, {0.8f, 0.5488f, 0.4f, 1.0f});
    EXPECT_EQ(colors.selectedColor, defaults.selectedColor);
    EXPECT_EQ(colors.disabledColor, defaults.disabledColor);
    EXPECT_EQ(colors.colorMultiplier, defaults.colorMultiplier);
    EXPECT_EQ(colors.fadeDuration, defaults.fadeDuration);
}

TEST_F(LOTOUIBuilderTest, TheButtonTintsFollowAnAuthoredTitleColourWithOpaqueHighlightAndPress)
{
    // Three different channels and a translucent alpha, so swapped channels or a scaled alpha
    // would be seen.
    builder->titleColor = {0.5f, 0.25f, 1.0f, 0.4f};
    builder->BuildUI();
    const auto& colors = At({"Canvas_Isolvane", "Panel_Background", "Button_Start"})->GetComponent<platform::Button>()->colors;
    ExpectColor(colors.normalColor, {0.5f, 0.25f, 1.0f, 0.4f});
    // Highlight and press scale red, green and blue but set alpha to 1; the authored 0.4 survives
    // only in the normal colour and the title. Scaled with the rest, alpha would be 0.48 here.
    ExpectColor(colors.highlightedColor, {0.6f, 0.3f, 1.2f, 1.0f});
    ExpectColor(colors.pressedColor, {0.4f, 0.2f, 0.8f, 1.0f});
    ExpectColor(TextAt({"Canvas_Isolvane", "Panel_Background", "Title_Text"}).color, {0.5f, 0.25f, 1.0f, 0.4f});
}

TEST_F(LOTOUIBuilderTest, ArtIsUsedOnlyWhenSetAndThePanelColourStaysTheSame)
{
    // The test owns the art through these pointers; the builder's fields and the built components
    // are given plain pointers to it.
    auto sprite = std::make_unique<platform::Sprite>();
    auto bold = std::make_unique<platform::FontAsset>();
    auto light = std::make_unique<platform::FontAsset>();
    struct Case {
        const char* name;
        bool withArt;
    };
    for (const Case c : {Case{"without art", false}, Case{"with art", true}}) {
        SCOPED_TRACE(c.name);
        // Every case gets an entity of its own. On a shared one the second build would find the
        // first canvas and skip the panel, and the art would never be applied.
        SceneEntity& entity = engine.CreateEntity(std::string("Builder ") + c.name);
        auto& subject = entity.AddComponent<LOTOUIBuilder>();
        if (c.withArt) {
            subject.panelFrameSprite = sprite.get();
            subject.rubikBoldFont = bold.get();
            subject.latoLightFont = light.get();
        }
        subject.BuildUI();

        SceneEntity& panel = *entity.FindChild("Canvas_Isolvane")->FindChild("Panel_Background");
        const auto& image = *panel.GetComponent<platform::Image>();
        EXPECT_EQ(image.sprite.Get(), c.withArt ? sprite.get() : nullptr);
        // The image is sliced only when there is a frame sprite; without one it stays a simple
        // rectangle in the same colour.
        EXPECT_EQ(image.type, c.withArt ? platform::ImageType::Sliced : platform::ImageType::Simple);
        ExpectColor(image.color, {0.2f, 0.2f, 0.2f, 0.95f});
        // The title and the button label share the bold font and the body has the light one.
        // Without art all three references stay null.
        EXPECT_EQ(panel.FindChild("Title_Text")->GetComponent<CanvasText>()->font.Get(), c.withArt ? bold.get() : nullptr);
        EXPECT_EQ(panel.FindChild("Body_Text")->GetComponent<CanvasText>()->font.Get(), c.withArt ? light.get() : nullptr);
        EXPECT_EQ(panel.FindChild("Button_Start")->FindChild("Text")->GetComponent<CanvasText>()->font.Get(),
                  c.withArt ? bold.get() : nullptr);
    }
}

TEST_F(LOTOUIBuilderTest, ASecondRunLogsThreeLinesAndChangesNothing)
{
    builder->BuildUI();
    TreeText text;
    // Taken after the first build, so it holds the complete tree with every field.
    const std::string before = text.Of(*builderEntity);
    // Drops the lines of the first build, so the list below belongs to the second run alone.
    log->Clear();

    builder->BuildUI();
    // The closing line appears on every run, even when nothing was built.
    EXPECT_EQ(Lines(), (std::vector<std::string>{"Using existing Canvas_Isolvane", "Panel_Background already exists, skipping...",
                                                 ClosingLine}));
    // Equal text rules out duplicated children as well as reset values, since both would change
    // the snapshot.
    EXPECT_EQ(text.Of(*builderEntity), before);
}

TEST_F(LOTOUIBuilderTest, AnExistingCanvasWithoutPanelGetsThePanelAndIsOtherwiseLeftAsItIs)
{
    // Made by hand with the name the builder looks for, but without panel, scaler, raycaster or
    // controller.
    SceneEntity& canvasEntity = builderEntity->AddChild(std::make_unique<SceneEntity>("Canvas_Isolvane"));
    canvasEntity.SetLocalPosition({0.0f, 2.0f, 0.0f});
    RectTransform::Require(canvasEntity).SetSize({300.0f, 400.0f});
    // An order of 5 and the odd position and size mark this canvas, so a builder that configured
    // it again would be caught.
    canvasEntity.AddComponent<platform::Canvas>().sortingOrder = 5;
    TreeText text;
    const std::string canvasBefore = text.Of(canvasEntity);

    builder->BuildUI();
    EXPECT_EQ(Lines(), (std::vector<std::string>{"Using existing Canvas_Isolvane", "Title_Text created!", "Body_Text created!",
                                                 ButtonLine, "Panel_Background created!", ClosingLine}));
    ASSERT_EQ(builderEntity->Children().size(), 1u);
    ASSERT_EQ(canvasEntity.Children().size(), 1u);
    SceneEntity& panel = *canvasEntity.Children().front();
    EXPECT_EQ(panel.Name(), "Panel_Background");
    // The panel fits the canvas it finds, not the standard size: 300 - 40 = 260 and 400 - 40 =
    // 360.
    ExpectVec(panel.GetComponent<RectTransform>()->Size(), {260.0f, 360.0f});

    std::string canvasAfter = text.Of(canvasEntity);
    // Cuts the snapshot where the new panel begins, leaving the canvas's own part. The + 1 keeps
    // the line feed that also ends canvasBefore. If the panel were not found, npos + 1 would wrap
    // to 0, leave an empty text and fail the comparison.
    canvasAfter.resize(canvasAfter.find("\n  Panel_Background") + 1);
    EXPECT_EQ(canvasAfter, canvasBefore);
    // The controller comes only with a canvas that the builder creates itself.
    EXPECT_EQ(canvasEntity.GetComponent<Isolvane::UI::LOTOWelcomeUIController>(), nullptr);
}

TEST_F(LOTOUIBuilderTest, ACanvasThatIsNotADirectChildIsNotFoundAndASecondOneIsBuilt)
{
    SceneEntity& holder = builderEntity->AddChild(std::make_unique<SceneEntity>("Holder"));
    // The right name, but one level too deep: the builder searches its direct children only.
    holder.AddChild(std::make_unique<SceneEntity>("Canvas_Isolvane"));

    builder->BuildUI();
    ASSERT_FALSE(Lines().empty());
    EXPECT_EQ(Lines().front(), "Canvas_Isolvane created!");
    ASSERT_EQ(builderEntity->Children().size(), 2u);
    // Holder was added first, so the new canvas is the second child.
    EXPECT_EQ(builderEntity->Children()[1]->Name(), "Canvas_Isolvane");
    EXPECT_NE(builderEntity->Children()[1]->FindChild("Panel_Background"), nullptr);
    // The nested canvas was not given a panel, so the build went entirely into the new one.
    EXPECT_TRUE(holder.Children().front()->Children().empty());
}

} // namespace
} // namespace loto::test

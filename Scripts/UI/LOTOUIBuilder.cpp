/*
 * Assembles a welcome panel for display in the world out of entities: a canvas, a background, a
 * title, a body text and a start button. BuildUI finds or makes the canvas, and the background
 * step fills it unless a background is already there, so repeating the build adds no second panel.
 * The title, body and button are children of the background, whose vertical layout group stacks
 * them. Fonts and the frame sprite are optional, and the build goes on without them.
 */
#include "UI/LOTOUIBuilder.h"

#include "UI/LOTOWelcomeUIController.h"

#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneEntity.h"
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

namespace Isolvane::UI {

using platform::Log;
using platform::RectTransform;
using platform::SceneEntity;

namespace {

/// A new child entity of `parent` with a rect transform, its local placement kept.
SceneEntity& CreateChild(SceneEntity& parent, std::string name)
{
    // The parent takes ownership of the new entity; the returned reference is valid only as long
    // as that entity lives.
    SceneEntity& child = parent.AddChild(std::make_unique<SceneEntity>(std::move(name)));
    RectTransform::Require(child);
    return child;
}

void AddLayoutElement(SceneEntity& entity, float preferredHeight, float flexibleHeight)
{
    auto& element = entity.AddComponent<platform::LayoutElement>();
    element.preferredHeight = preferredHeight;
    element.flexibleHeight = flexibleHeight;
}

} // namespace

void LOTOUIBuilder::BuildUI()
{
    // An existing canvas keeps its own pose, size and components, and only the panel may be added
    // to it.
    SceneEntity* canvasEntity = Entity().FindChild("Canvas_Isolvane");
    if (!canvasEntity) {
        canvasEntity = &CreateChild(Entity(), "Canvas_Isolvane");
        canvasEntity->SetLocalPosition(glm::vec3(0.0f));
        canvasEntity->SetLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
        // Canvas units shrink to thousandths, so the 600 by 800 size set below measures 0.6 by 0.8
        // in the parent's space.
        canvasEntity->SetLocalScale(glm::vec3(0.001f));

        auto& canvas = canvasEntity->AddComponent<platform::Canvas>();
        canvas.renderMode = platform::RenderMode::WorldSpace;
        // This is null when no camera qualifies at build time, and the builder does not look again
        // later.
        canvas.worldCamera = FindMainCamera();
        auto& scaler = canvasEntity->AddComponent<platform::CanvasScaler>();
        scaler.uiScaleMode = platform::CanvasScaleMode::ConstantPixelSize;
        scaler.scaleFactor = 1.0f;
        canvasEntity->AddComponent<platform::GraphicRaycaster>();
        canvasEntity->AddComponent<LOTOWelcomeUIController>();
        RectTransform::Require(*canvasEntity).SetSize({600.0f, 800.0f});
        Log::Info("Canvas_Isolvane created!");
    } else {
        Log::Info("Using existing Canvas_Isolvane");
    }

    CreatePanelBackground(*canvasEntity);

    Log::Info("LOTO Welcome UI built successfully! For VR, replace the GraphicRaycaster on Canvas_Isolvane with "
              "the XR interaction layer's tracked-device ray caster.");
}

void LOTOUIBuilder::CreatePanelBackground(SceneEntity& parent)
{
    // Only the background's presence is tested, not its contents. A changed layout therefore shows
    // up only after the old Panel_Background has been removed.
    if (parent.FindChild("Panel_Background")) {
        Log::Info("Panel_Background already exists, skipping...");
        return;
    }
    SceneEntity& panel = CreateChild(parent, "Panel_Background");
    auto& image = panel.AddComponent<platform::Image>();

    RectTransform& rect = RectTransform::Require(panel);
    rect.anchorMin = {0.0f, 0.0f};
    rect.anchorMax = {1.0f, 1.0f};
    // The offsets inset the stretched panel by 20 on each side, so on a 600 by 800 canvas it
    // measures 560 by 760.
    rect.SetOffsetMin({20.0f, 20.0f});
    rect.SetOffsetMax({-20.0f, -20.0f});

    // Without a sprite the image stays a plain rectangle in the colour set below.
    if (platform::Sprite* sprite = panelFrameSprite.Get()) {
        image.sprite = sprite;
        image.type = platform::ImageType::Sliced;
    }
    image.color = {0.2f, 0.2f, 0.2f, 0.95f};

    auto& layout = panel.AddComponent<platform::VerticalLayoutGroup>();
    // On a panel 560 wide the padding leaves a column of 480. As the group controls widths, that
    // replaces the 520 the texts ask for, while heights stay as each Create method sets them.
    layout.padding = {40, 40, 40, 40};
    layout.spacing = 20.0f;
    layout.childAlignment = platform::TextAnchor::UpperCenter;
    layout.childControlWidth = true;
    layout.childControlHeight = false;
    layout.childForceExpandWidth = true;
    layout.childForceExpandHeight = false;

    // The order of these three calls is the order of the children, and so their order from top to
    // bottom.
    CreateTitleText(panel);
    CreateBodyText(panel);
    CreateStartButton(panel);
    Log::Info("Panel_Background created!");
}

void LOTOUIBuilder::CreateTitleText(SceneEntity& parent)
{
    SceneEntity& title = CreateChild(parent, "Title_Text");
    auto& text = title.AddComponent<platform::CanvasText>();
    RectTransform::Require(title).SetSize({520.0f, 100.0f});
    text.SetText("Welcome to Isolvane");
    // With no font assigned, the text keeps the font it was created with.
    if (platform::FontAsset* font = rubikBoldFont.Get()) text.font = font;
    text.fontSize = 48.0f;
    text.alignment = platform::TextAnchor::MiddleCenter;
    text.color = titleColor;
    AddLayoutElement(title, 100.0f, 0.0f);
    Log::Info("Title_Text created!");
}

void LOTOUIBuilder::CreateBodyText(SceneEntity& parent)
{
    SceneEntity& body = CreateChild(parent, "Body_Text");
    auto& text = body.AddComponent<platform::CanvasText>();
    RectTransform::Require(body).SetSize({520.0f, 500.0f});
    text.SetText(std::string(BodyText));
    if (platform::FontAsset* font = latoLightFont.Get()) text.font = font;
    text.fontSize = 28.0f;
    text.alignment = platform::TextAnchor::MiddleLeft;
    text.color = bodyTextColor;
    // Wrapping is off, so lines end only where BodyText itself breaks them; longer wording needs
    // its own line breaks.
    text.textWrappingMode = platform::TextWrapping::PreserveWhitespaceNoWrap;
    text.lineSpacing = 0.2f;
    // Of the three stacked items, the body alone asks for a share of spare height.
    AddLayoutElement(body, 500.0f, 1.0f);
    Log::Info("Body_Text created!");
}

void LOTOUIBuilder::CreateStartButton(SceneEntity& parent)
{
    SceneEntity& buttonEntity = CreateChild(parent, "Button_Start");
    auto& image = buttonEntity.AddComponent<platform::Image>();
    auto& button = buttonEntity.AddComponent<platform::Button>();
    RectTransform::Require(buttonEntity).SetSize({200.0f, 70.0f});
    image.color = titleColor;

    // The block is copied, changed and written back, so the colours and settings not named here
    // keep the button's own values.
    platform::ColorBlock colors = button.colors;
    const platform::Color base = titleColor;
    colors.normalColor = base;
    // A channel of 0.5 becomes 0.6 when highlighted and 0.4 when pressed. Channels above about
    // 0.83 go past 1 here, as nothing in this method limits them. Both states use an alpha of 1,
    // whereas the normal state keeps the alpha of titleColor.
    colors.highlightedColor = {base.r * 1.2f, base.g * 1.2f, base.b * 1.2f, 1.0f};
    colors.pressedColor = {base.r * 0.8f, base.g * 0.8f, base.b * 0.8f, 1.0f};
    button.colors = colors;
    AddLayoutElement(buttonEntity, 70.0f, 0.0f);

    // The label belongs to the button, not to the panel, so it takes no place in the column; its
    // anchors make it follow the button's size.
    SceneEntity& label = CreateChild(buttonEntity, "Text");
    auto& text = label.AddComponent<platform::CanvasText>();
    RectTransform& labelRect = RectTransform::Require(label);
    labelRect.anchorMin = {0.0f, 0.0f};
    labelRect.anchorMax = {1.0f, 1.0f};
    labelRect.sizeDelta = {0.0f, 0.0f};
    text.SetText("Start");
    if (platform::FontAsset* font = rubikBoldFont.Get()) text.font = font;
    text.fontSize = 36.0f;
    text.alignment = platform::TextAnchor::MiddleCenter;
    text.color = {1.0f, 1.0f, 1.0f, 1.0f};
    Log::Info("Button_Start created! Bind its onClick event to LOTOWelcomeUIController.HideWelcomePanel in the "
              "scene data.");
}

platform::Camera* LOTOUIBuilder::FindMainCamera() const
{
    const platform::Scene* scene = Entity().GetScene();
    if (!scene) return nullptr;
    // Takes the first match in root order, skipping inactive entities and disabled cameras. The
    // tag must be set by the time of the build: TeleportStartPoint may tag the rig's camera only
    // once it places the rig.
    for (const auto& root : scene->Roots())
        for (platform::Camera* camera : root->GetComponentsInChildren<platform::Camera>(false))
            if (camera->IsEnabled() && camera->Entity().CompareTag("MainCamera")) return camera;
    return nullptr;
}

} // namespace Isolvane::UI

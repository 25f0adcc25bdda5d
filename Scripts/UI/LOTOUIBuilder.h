#pragma once

#include "platform/core/Color.h"
#include "platform/content/FieldCodec.h"
#include "platform/core/LifecycleComponent.h"
#include "platform/core/Ref.h"
#include "platform/ui/FontAsset.h"
#include "platform/ui/Sprite.h"

#include <string_view>

namespace platform {
class Camera;
class SceneEntity;
} // namespace platform

namespace Isolvane::UI {

/// The authoring command "Build LOTO Welcome UI": builds the welcome canvas under its own entity, to be
/// saved with the scene. It reacts to no engine moment.
///
/// The command adds what is missing and never changes, deletes or rebuilds what exists: an existing
/// canvas is used as it is, an existing panel is left alone.
class LOTOUIBuilder : public platform::LifecycleComponent {
public:
    /// The command's name in the authoring tool.
    static constexpr std::string_view CommandName = "Build LOTO Welcome UI";
    /// The welcome body text: eight lines joined by line feeds.
    static constexpr std::string_view BodyText =
        "Selamat datang di Isolvane. Di dalam pelatihan modul ini anda akan menyimulasikan proses LOTO untuk "
        "perawatan mesin pabrik dari awal hingga verifikasi isolasi energi dengan interaksi langsung menggunakan "
        "tangan/controller VR.\n"
        "\n"
        "Setelah melalui pelatihan modul ini, anda diharapkan:\n"
        "\u2022 mampu mengikuti SOP LOTO secara lengkap;\n"
        "\u2022 memahami risiko energi tersimpan, dan\n"
        "\u2022 melakukan verifikasi sebelum pekerjaan dimulai.\n"
        "\n"
        "Selamat mengikuti pelatihan.";

    /// Builds "Canvas_Isolvane" (or uses the direct child of that name) and the panel under it, logging
    /// one line per part built and a closing line.
    void BuildUI();

    template <typename T>
    static void Reflect(platform::TypeBuilder<T>& type)
    {
        type.Command(CommandName, &LOTOUIBuilder::BuildUI)
            .Field("panelFrameSprite", &LOTOUIBuilder::panelFrameSprite)
            .Heading("Menu Kit Art")
            .Field("rubikBoldFont", &LOTOUIBuilder::rubikBoldFont)
            .Field("latoLightFont", &LOTOUIBuilder::latoLightFont)
            .Field("titleColor", &LOTOUIBuilder::titleColor)
            .Heading("Configuration")
            .Field("bodyTextColor", &LOTOUIBuilder::bodyTextColor);
    }

    // Menu kit art
    /// Artwork of the panel background, drawn sliced.
    platform::Ref<platform::Sprite> panelFrameSprite;
    /// Font of the title and the button label.
    platform::Ref<platform::FontAsset> rubikBoldFont;
    /// Font of the body text.
    platform::Ref<platform::FontAsset> latoLightFont;
    // Configuration
    /// Colour of the title and the button image, and base of the button's colour states.
    platform::Color titleColor{1.0f, 0.686f, 0.5f, 1.0f};
    /// Colour of the body text.
    platform::Color bodyTextColor{1.0f, 1.0f, 1.0f, 1.0f};

private:
    void CreatePanelBackground(platform::SceneEntity& parent);
    void CreateTitleText(platform::SceneEntity& parent);
    void CreateBodyText(platform::SceneEntity& parent);
    void CreateStartButton(platform::SceneEntity& parent);
    /// The first enabled camera on an active entity tagged "MainCamera" in the builder's scene, or nullptr.
    [[nodiscard]] platform::Camera* FindMainCamera() const;
};

} // namespace Isolvane::UI

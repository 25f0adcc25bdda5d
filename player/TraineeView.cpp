/*
 * Reports what changed for the trainee by comparing the engine's present state with the values
 * stored at the previous Look. Each part is read, compared, printed if it differs and then stored,
 * so something that comes and goes between two looks leaves no line. The first look compares with
 * the members' initial values, so a panel that starts hidden is not mentioned.
 */
#include "TraineeView.h"

#include "PrintedLog.h"

#include "Mission/MissionUI.h"
#include "UI/LOTOWelcomeUIController.h"

#include "platform/engine/Engine.h"
#include "platform/core/SceneEntity.h"
#include "platform/core/TextForm.h"
#include "platform/core/Time.h"
#include "platform/text/TextObject.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/xr/RigOrigin.h"

#include <fmt/format.h>

namespace loto::player {

namespace {

/// The text of a text object on an active entity, or nothing when there is none to see.
std::optional<std::string> Visible(const platform::TextObject* text)
{
    if (!text || !text->Entity().IsActiveInHierarchy()) return std::nullopt;
    return text->Text();
}

} // namespace

void TraineeView::Show(std::string_view what) const
{
    _printed.Show(fmt::format("Seen at {0:.2f} s: {1}", platform::Time::GameTime(), what));
}

void TraineeView::Look(const platform::Engine& engine)
{
    bool welcomePanel = false;
    for (const auto* panel : engine.FindAll<Isolvane::UI::LOTOWelcomeUIController>())
        welcomePanel = welcomePanel || panel->Entity().IsActiveInHierarchy();
    if (welcomePanel != _welcomePanel) Show(welcomePanel ? "welcome panel shown" : "welcome panel hidden");
    _welcomePanel = welcomePanel;

    const Mission::MissionUI* display = engine.FindFirst<Mission::MissionUI>();
    // No display, no visible text and an empty text all count as an empty mission line, so a
    // change from one to another prints nothing.
    const std::string missionLine = display ? Visible(display->MissionText()).value_or("") : "";
    if (missionLine != _missionLine)
        Show(missionLine.empty() ? std::string("mission line empty") : "mission line \"" + missionLine + "\"");
    _missionLine = missionLine;

    const std::optional<std::string> flash = display ? Visible(display->FlashMessage()) : std::nullopt;
    // A new text replacing a visible one prints only its own "shown" line; "hidden" is printed
    // when no flash message is left.
    if (flash && flash != _flashMessage) Show("flash message shown \"" + *flash + "\"");
    if (!flash && _flashMessage) Show("flash message hidden");
    _flashMessage = flash;

    bool fade = false;
    // Only a CanvasGroup on a parentless entity named "FadeCanvas" counts; its opacity is not
    // looked at.
    for (const auto* group : engine.FindAll<platform::CanvasGroup>(false))
        fade = fade || (group->Entity().Name() == "FadeCanvas" && !group->Entity().Parent());
    if (fade != _fade) Show(fade ? "fade started" : "fade ended");
    _fade = fade;

    std::optional<glm::vec3> rig;
    if (const auto* origin = engine.FindFirst<platform::RigOrigin>()) rig = origin->Entity().WorldPosition();
    // The comparison is exact, so the smallest movement is reported. A rig that disappears prints
    // nothing but clears _rig, so its return reads "rig at", not "rig moved to".
    if (rig && rig != _rig) Show((_rig ? "rig moved to " : "rig at ") + platform::ToText(*rig));
    _rig = rig;
}

} // namespace loto::player

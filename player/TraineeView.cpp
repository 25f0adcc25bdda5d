#include "TraineeView.h"

#include "Mission/MissionUI.h"
#include "UI/LOTOWelcomeUIController.h"

#include "platform/engine/Engine.h"
#include "platform/core/ReadContext.h"
#include "platform/core/SceneEntity.h"
#include "platform/core/TextForm.h"
#include "platform/core/Time.h"
#include "platform/core/TypeRegistry.h"
#include "platform/text/TextObject.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/xr/RigOrigin.h"

#include <fmt/format.h>

#include <typeinfo>

namespace loto::player {

namespace {

/// Writing a reference field through it tells which object the field refers to.
class ReferenceCapture final : public platform::WriteContext {
public:
    std::string ReferenceText(const platform::Object& object) override
    {
        captured = &object;
        return {};
    }
    const platform::Object* captured = nullptr;
};

/// The text object an authored reference field of a component refers to, when it is alive.
const platform::TextObject* ReferencedText(const platform::Component& component, std::string_view field)
{
    const platform::ReflectedType* type = platform::TypeRegistry::Find(typeid(component));
    const platform::FieldInfo* info = type ? type->FindField(field) : nullptr;
    if (!info) return nullptr;
    ReferenceCapture capture;
    (void)info->write(type->Address(component), capture);
    return dynamic_cast<const platform::TextObject*>(capture.captured);
}

/// The text of a text object on an active entity, or nothing when there is none to see.
std::optional<std::string> Visible(const platform::TextObject* text)
{
    if (!text || !text->Entity().IsActiveInHierarchy()) return std::nullopt;
    return text->Text();
}

} // namespace

void TraineeView::Show(std::string_view what) const
{
    _show(fmt::format("Seen at {0:.2f} s: {1}", platform::Time::GameTime(), what));
}

void TraineeView::Look(const platform::Engine& engine)
{
    bool welcomePanel = false;
    for (const auto* panel : engine.FindAll<Isolvane::UI::LOTOWelcomeUIController>())
        welcomePanel = welcomePanel || panel->Entity().IsActiveInHierarchy();
    if (welcomePanel != _welcomePanel) Show(welcomePanel ? "welcome panel shown" : "welcome panel hidden");
    _welcomePanel = welcomePanel;

    const Mission::MissionUI* display = engine.FindFirst<Mission::MissionUI>();
    const std::string missionLine = display ? Visible(ReferencedText(*display, "missionText")).value_or("") : "";
    if (missionLine != _missionLine)
        Show(missionLine.empty() ? std::string("mission line empty") : "mission line \"" + missionLine + "\"");
    _missionLine = missionLine;

    const std::optional<std::string> flash = display ? Visible(ReferencedText(*display, "flashMessage")) : std::nullopt;
    if (flash && flash != _flashMessage) Show("flash message shown \"" + *flash + "\"");
    if (!flash && _flashMessage) Show("flash message hidden");
    _flashMessage = flash;

    bool fade = false;
    for (const auto* group : engine.FindAll<platform::CanvasGroup>(false))
        fade = fade || (group->Entity().Name() == "FadeCanvas" && !group->Entity().Parent());
    if (fade != _fade) Show(fade ? "fade started" : "fade ended");
    _fade = fade;

    std::optional<glm::vec3> rig;
    if (const auto* origin = engine.FindFirst<platform::RigOrigin>()) rig = origin->Entity().WorldPosition();
    if (rig && rig != _rig) Show((_rig ? "rig moved to " : "rig at ") + platform::ToText(*rig));
    _rig = rig;
}

} // namespace loto::player

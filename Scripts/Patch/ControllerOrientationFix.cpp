#include "Patch/ControllerOrientationFix.h"

#include "platform/core/Application.h"
#include "platform/core/Log.h"
#include "platform/core/SceneEntity.h"
#include "platform/core/TextForm.h"
#include "platform/xr/XRManager.h"
#include "platform/xr/XRSettings.h"

#include <fmt/format.h>

namespace Patch {

namespace {

/// The management settings and their manager both exist and the manager has finished initialising XR.
bool IsXRActive()
{
    const platform::XRSettings* settings = platform::XRSettings::Running();
    const platform::XRManager* manager = settings ? settings->Manager() : nullptr;
    return manager && manager->IsInitializationComplete();
}

} // namespace

void ControllerOrientationFix::OnEnabled()
{
    platform::Log::Info("[ControllerOrientationFix] Component enabled on " + Entity().Name());
    // Stands after the log line, so later enablings are still logged but leave the scale alone.
    if (_hasAppliedFix) return;

    const bool xrActive = IsXRActive();
    const platform::RuntimePlatform runningPlatform = platform::Application::Platform();
    platform::Log::Info(fmt::format("[ControllerOrientationFix] XR Active: {0}", platform::ToText(xrActive)));
    platform::Log::Info(fmt::format("[ControllerOrientationFix] Platform: {0}", platform::ToText(runningPlatform)));

    // The whole scale is read first so that x and z keep their authored values.
    glm::vec3 scale = Entity().LocalScale();
    // Android counts as a device even when XR is not ready yet.
    if (xrActive || runningPlatform == platform::RuntimePlatform::Android) {
        platform::Log::Info("[ControllerOrientationFix] DEVICE MODE - Setting Y scale to -1");
        scale.y = -1.0f;
        Entity().SetLocalScale(scale);
    } else {
        scale.y = 1.0f;
        Entity().SetLocalScale(scale);
        platform::Log::Info("[ControllerOrientationFix] SIMULATOR MODE - Setting Y scale to 1");
    }
    _hasAppliedFix = true;
}

} // namespace Patch

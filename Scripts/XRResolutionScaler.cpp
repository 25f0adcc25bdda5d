/*
 * Sets the authored scale first and reads the eye-texture size afterwards, so the first log line
 * gives the requested value and the next two what the platform then reports.
 */
#include "XRResolutionScaler.h"

#include "platform/core/Log.h"
#include "platform/core/TextForm.h"
#include "platform/xr/XREyeTexture.h"

#include <fmt/format.h>

void XRResolutionScaler::OnFirstFrame()
{
    platform::XREyeTexture::SetResolutionScale(resolutionScale);
    platform::Log::Info(fmt::format("XR Eye Texture Resolution Scale set to: {0}", platform::ToText(resolutionScale)));
    platform::Log::Info(fmt::format("Current eye texture width: {0}", platform::XREyeTexture::Width()));
    platform::Log::Info(fmt::format("Current eye texture height: {0}", platform::XREyeTexture::Height()));
}

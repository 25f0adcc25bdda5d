/*
 * Passes the eye texture calls on to the running engine's XRRuntime, looked up anew on each call,
 * and keeps no state here.
 */
#include "platform/xr/XREyeTexture.h"

#include "platform/core/EngineCore.h"
#include "platform/xr/XRRuntime.h"

namespace platform {

void XREyeTexture::SetResolutionScale(float scale)
{
    if (XRRuntime* xr = RunningFacility<XRRuntime>()) xr->SetEyeTextureResolutionScale(scale);
}

// A scale set while no engine ran was dropped; 1 is also what a new runtime starts with.
float XREyeTexture::ResolutionScale()
{
    const XRRuntime* xr = RunningFacility<XRRuntime>();
    return xr ? xr->EyeTextureResolutionScale() : 1.0f;
}

int XREyeTexture::Width()
{
    const XRRuntime* xr = RunningFacility<XRRuntime>();
    return xr ? xr->EyeTextureWidth() : 0;
}

int XREyeTexture::Height()
{
    const XRRuntime* xr = RunningFacility<XRRuntime>();
    return xr ? xr->EyeTextureHeight() : 0;
}

} // namespace platform

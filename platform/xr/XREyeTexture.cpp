#include "platform/xr/XREyeTexture.h"

#include "platform/core/Engine.h"
#include "platform/xr/XRRuntime.h"

namespace platform {

void XREyeTexture::SetResolutionScale(float scale)
{
    if (Engine* engine = Engine::Running()) engine->XR().SetEyeTextureResolutionScale(scale);
}

float XREyeTexture::ResolutionScale()
{
    Engine* engine = Engine::Running();
    return engine ? engine->XR().EyeTextureResolutionScale() : 1.0f;
}

int XREyeTexture::Width()
{
    Engine* engine = Engine::Running();
    return engine ? engine->XR().EyeTextureWidth() : 0;
}

int XREyeTexture::Height()
{
    Engine* engine = Engine::Running();
    return engine ? engine->XR().EyeTextureHeight() : 0;
}

} // namespace platform

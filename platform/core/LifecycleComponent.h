#pragma once

#include "platform/core/Component.h"

namespace platform {

/// Base of the application's components: a component whose behaviour lives in the engine's moments.
class LifecycleComponent : public Component {};

} // namespace platform

#pragma once

#include "platform/core/Object.h"
#include "platform/core/Ref.h"

namespace platform {

/// A member that lets a task tell, after it resumes, whether the object holding it still exists: take a
/// Watch before the wait, test it after (`if (!alive) co_return;`).
class Liveness final : public Object {
public:
    [[nodiscard]] Ref<const Liveness> Watch() const { return Ref<const Liveness>(this); }
};

} // namespace platform

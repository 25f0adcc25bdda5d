#pragma once

#include "platform/core/SceneEntity.h"
#include "platform/core/TypeBuilder.h"
#include "platform/xr/XRBaseInteractor.h"

#include <glm/glm.hpp>

namespace platform {

/// An interactor that points: its ray starts at its entity's world position and runs along the entity's forward axis.
class XRRayInteractor : public XRBaseInteractor {
public:
    template <typename T>
    static void Reflect(TypeBuilder<T>& type)
    {
        XRBaseInteractor::Reflect(type);
    }

    /// The ray's start: the entity's world position.
    [[nodiscard]] glm::vec3 RayOrigin() const { return Entity().WorldPosition(); }
    /// The ray's unit direction: the entity's world forward (+Z) axis.
    [[nodiscard]] glm::vec3 RayDirection() const { return Entity().Forward(); }
};

} // namespace platform

#pragma once

#include "platform/core/AuthoredAsset.h"
#include "platform/core/SceneEntity.h"
#include "platform/core/TypeBuilder.h"

#include <memory>

namespace platform {

/// A saved entity with its components and children, copied into the running scene on demand.
///
/// The root is not live: no moment runs on it or below it. Copy it with `engine.Copy(templ.Root())`;
/// the copy is named "<root name>(Clone)".
class TemplateObject final : public AuthoredAsset {
public:
    /// A template of one empty entity named "Template".
    TemplateObject();
    /// A template holding `root`, which must not belong to a scene.
    explicit TemplateObject(std::unique_ptr<SceneEntity> root);
    ~TemplateObject() override;

    /// The entity the template holds.
    [[nodiscard]] SceneEntity& Root() const { return *_root; }

    /// A template has no authored fields of its own; its content is its entity.
    static void Reflect(TypeBuilder<TemplateObject>&) {}

private:
    std::unique_ptr<SceneEntity> _root;
};

} // namespace platform

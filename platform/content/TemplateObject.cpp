/*
 * Sets up a template as the sole owner of its root entity, throwing std::logic_error for a root
 * that is null, in a scene or under a parent.
 */
#include "platform/content/TemplateObject.h"

#include <stdexcept>

namespace platform {

TemplateObject::TemplateObject() : TemplateObject(std::make_unique<SceneEntity>("Template")) {}

TemplateObject::TemplateObject(std::unique_ptr<SceneEntity> root) : _root(std::move(root))
{
    if (!_root || _root->GetScene() || _root->Parent())
        throw std::logic_error("a template holds an entity that belongs to no scene");
}

TemplateObject::~TemplateObject() = default;

} // namespace platform

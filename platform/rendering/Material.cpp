/*
 * Copies a material field by field into a separately owned one, so a value not assigned here keeps
 * its default.
 */
#include "platform/rendering/Material.h"

namespace platform {

std::unique_ptr<Material> Material::MakeInstance() const
{
    auto instance = std::make_unique<Material>();
    instance->SetName(Name() + " (Instance)");
    instance->color = color;
    instance->enableInstancing = enableInstancing;
    return instance;
}

} // namespace platform

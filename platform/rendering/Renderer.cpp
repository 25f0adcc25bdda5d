/*
 * Manages the first material slot and turns a shared material there into a private copy on demand.
 * Ownership is decided by address, so repeated access returns the same copy, while another
 * renderer's instance counts as shared and is copied.
 */
#include "platform/rendering/Renderer.h"

#include <algorithm>

namespace platform {

Material* Renderer::GetMaterial()
{
    Material* current = SharedMaterial();
    if (!current || OwnsInstance(current)) return current;
    _instances.push_back(current->MakeInstance());
    materials.front() = _instances.back().get();
    return _instances.back().get();
}

void Renderer::SetMaterial(Material* material)
{
    if (materials.empty()) materials.emplace_back(material);
    else materials.front() = material;
}

Material* Renderer::SharedMaterial() const { return materials.empty() ? nullptr : materials.front().Get(); }

bool Renderer::OwnsInstance(const Material* material) const
{
    return std::any_of(_instances.begin(), _instances.end(),
                       [material](const auto& instance) { return instance.get() == material; });
}

} // namespace platform

#pragma once

#include "platform/core/Component.h"
#include "platform/content/FieldCodec.h"
#include "platform/core/Ref.h"
#include "platform/rendering/Material.h"

#include <memory>
#include <span>
#include <vector>

namespace platform {

/// Draws its entity with a list of materials (one per sub-mesh); it draws while enabled and active.
///
/// The materials are shared by reference. GetMaterial gives the renderer a material instance of its own
/// in the first slot, made on first access as a copy of the shared material there, so changes to it reach
/// no other object. The renderer keeps every instance it made for as long as it lives, also after another
/// material has replaced it, so references to an instance stay valid while the renderer does.
class Renderer : public Component {
public:
    /// The renderer's own instance of its first material (made now when that slot holds a shared one), or
    /// nullptr when the first slot is empty.
    [[nodiscard]] Material* GetMaterial();
    /// Puts a material (shared or an instance, nullptr for none) into the first slot.
    void SetMaterial(Material* material);
    /// The material in the first slot as it is, without making an instance; nullptr when empty.
    [[nodiscard]] Material* SharedMaterial() const;
    /// Every slot, in sub-mesh order.
    [[nodiscard]] std::span<const Ref<Material>> SharedMaterials() const { return materials; }
    /// Replaces every slot.
    void SetSharedMaterials(std::vector<Ref<Material>> shared) { materials = std::move(shared); }

    /// Authored fields: the material slots.
    template <typename T>
    static void Reflect(TypeBuilder<T>& type)
    {
        type.Field("materials", &Renderer::materials);
    }

protected:
    Renderer() = default;

private:
    [[nodiscard]] bool OwnsInstance(const Material* material) const;

    std::vector<Ref<Material>> materials;
    std::vector<std::unique_ptr<Material>> _instances;
};

} // namespace platform

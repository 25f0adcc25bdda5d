/*
 * Records wire spheres and rays as plain values in call order and turns a recorded one into text.
 */
#include "platform/rendering/Gizmos.h"

#include "platform/core/TextForm.h"

namespace platform {

// The using declaration is needed because this member's name would otherwise hide the free ToText
// overloads.
std::string Gizmos::Primitive::ToText() const
{
    using platform::ToText;
    if (shape == Shape::WireSphere)
        return "wire sphere centre " + ToText(origin) + " radius " + ToText(radius) + " " + ToText(color);
    return "ray from " + ToText(origin) + " along " + ToText(direction) + " " + ToText(color);
}

void Gizmos::DrawWireSphere(glm::vec3 center, float radius)
{
    // The current colour is copied, so a later SetColor leaves this entry unchanged.
    _primitives.push_back(Primitive{Primitive::Shape::WireSphere, _color, center, glm::vec3(0.0f), radius});
}

void Gizmos::DrawRay(glm::vec3 from, glm::vec3 direction)
{
    _primitives.push_back(Primitive{Primitive::Shape::Ray, _color, from, direction, 0.0f});
}

} // namespace platform

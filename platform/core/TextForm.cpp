/*
 * Turns values into the engine's text forms. Integers go through the standard library, single
 * floating-point values through a shortest round-trip conversion, and vectors, rotations and
 * colours through a shared tuple builder that applies this conversion to each component.
 */
#include "platform/core/TextForm.h"

#include "platform/core/Object.h"

#include <charconv>
#include <initializer_list>

namespace platform {

namespace {

// Keeps the argument's own type, because widening would change the text: 0.1f gives "0.1", but the
// same value as a double gives "0.10000000149011612".
template <typename T>
std::string Shortest(T value)
{
    char buffer[64];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    // to_chars writes no terminating null, so the end pointer sets the length.
    return std::string(buffer, result.ptr);
}

// `opening` must contain the opening bracket, as only the closing one is added here: "(" with 1,
// 0.5 and 2 gives "(1, 0.5, 2)".
std::string Tuple(const char* opening, std::initializer_list<float> components)
{
    std::string text = opening;
    const char* separator = "";
    for (float component : components) {
        text.append(separator).append(Shortest(component));
        separator = ", ";
    }
    text.push_back(')');
    return text;
}

} // namespace

std::string ToText(bool value) { return value ? "True" : "False"; }
std::string ToText(int value) { return std::to_string(value); }
std::string ToText(long value) { return std::to_string(value); }
std::string ToText(long long value) { return std::to_string(value); }
std::string ToText(unsigned value) { return std::to_string(value); }
std::string ToText(unsigned long value) { return std::to_string(value); }
std::string ToText(float value) { return Shortest(value); }
std::string ToText(double value) { return Shortest(value); }

std::string ToText(glm::vec2 value) { return Tuple("(", {value.x, value.y}); }
std::string ToText(glm::vec3 value) { return Tuple("(", {value.x, value.y, value.z}); }
std::string ToText(glm::vec4 value) { return Tuple("(", {value.x, value.y, value.z, value.w}); }
// Names the components so that w comes last, whatever order glm stores or constructs them in.
std::string ToText(glm::quat value) { return Tuple("(", {value.x, value.y, value.z, value.w}); }
std::string ToText(Color value) { return Tuple("RGBA(", {value.r, value.g, value.b, value.a}); }

std::string ToText(const Object* object) { return object ? object->ToText() : std::string(); }

} // namespace platform

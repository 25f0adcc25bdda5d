/*
 * Builds, queries and compares the nodes of a JSON tree. The kind tag and the alternative held in
 * the variant are set together by the constructors and the two factories, and the child and text
 * accessors probe the variant and fall back to an empty result. Push and Add grow a container in
 * place, so references, pointers and spans into its children can dangle afterwards.
 */
#include "platform/content/JsonNode.h"

#include <algorithm>
#include <cassert>

namespace platform {

JsonNode::JsonNode(bool value) : _kind(JsonKind::Bool), _bool(value) {}

JsonNode::JsonNode(std::int64_t value, IntegerTag)
    : _kind(JsonKind::Number), _isInteger(true), _integer(value)
{
}

JsonNode::JsonNode(double value) : _kind(JsonKind::Number), _number(value) {}

JsonNode::JsonNode(std::string value) : _kind(JsonKind::String), _value(std::move(value)) {}

JsonNode::JsonNode(std::string_view value) : JsonNode(std::string(value)) {}

// String literals need this overload: without it the pointer would convert to bool, a standard
// conversion that beats building a std::string.
JsonNode::JsonNode(const char* value) : JsonNode(std::string(value)) {}

JsonNode JsonNode::MakeArray(std::vector<JsonNode> items)
{
    JsonNode node;
    node._kind = JsonKind::Array;
    node._value = std::move(items);
    return node;
}

JsonNode JsonNode::MakeObject(std::vector<Member> members)
{
    JsonNode node;
    node._kind = JsonKind::Object;
    node._value = std::move(members);
    return node;
}

std::string_view JsonNode::KindName() const
{
    switch (_kind) {
    case JsonKind::Null: return "null";
    case JsonKind::Bool: return "boolean";
    case JsonKind::Number: return "number";
    case JsonKind::String: return "text";
    case JsonKind::Array: return "array";
    case JsonKind::Object: return "object";
    }
    return "null";
}

const std::string& JsonNode::AsString() const
{
    // Static, because the caller gets a reference that must outlive this call.
    static const std::string none;
    const auto* text = std::get_if<std::string>(&_value);
    return text ? *text : none;
}

std::span<const JsonNode> JsonNode::Items() const
{
    const auto* items = std::get_if<std::vector<JsonNode>>(&_value);
    return items ? std::span<const JsonNode>(*items) : std::span<const JsonNode>();
}

const std::vector<JsonNode::Member>& JsonNode::Members() const
{
    static const std::vector<Member> none;
    const auto* members = std::get_if<std::vector<Member>>(&_value);
    return members ? *members : none;
}

const JsonNode* JsonNode::Find(std::string_view key) const
{
    const std::vector<Member>& members = Members();
    const auto found = std::find_if(members.begin(), members.end(), [key](const Member& m) { return m.first == key; });
    return found == members.end() ? nullptr : &found->second;
}

JsonNode& JsonNode::Push(JsonNode item)
{
    assert(IsArray());
    // With asserts compiled out, std::get throws std::bad_variant_access on a node of another
    // kind.
    return std::get<std::vector<JsonNode>>(_value).emplace_back(std::move(item));
}

JsonNode& JsonNode::Add(std::string key, JsonNode value)
{
    assert(IsObject());
    assert(!Find(key));
    return std::get<std::vector<Member>>(_value).emplace_back(std::move(key), std::move(value)).second;
}

bool JsonNode::operator==(const JsonNode& other) const
{
    if (_kind != other._kind) return false;
    switch (_kind) {
    case JsonKind::Null: return true;
    case JsonKind::Bool: return _bool == other._bool;
    case JsonKind::Number:
        // Integer and non-integer numbers differ even at the same value: 1 is not equal to 1.0.
        if (_isInteger != other._isInteger) return false;
        return _isInteger ? _integer == other._integer : _number == other._number;
    case JsonKind::String:
    case JsonKind::Array:
    // Equal kinds hold the same alternative, so this compares texts or recurses through children;
    // the same members in another order are unequal.
    case JsonKind::Object: return _value == other._value;
    }
    return false;
}

} // namespace platform

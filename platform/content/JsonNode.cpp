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

JsonNode::JsonNode(std::string value) : _kind(JsonKind::String), _string(std::move(value)) {}

JsonNode::JsonNode(std::string_view value) : JsonNode(std::string(value)) {}

JsonNode::JsonNode(const char* value) : JsonNode(std::string(value)) {}

JsonNode JsonNode::MakeArray(std::vector<JsonNode> items)
{
    JsonNode node;
    node._kind = JsonKind::Array;
    node._items = std::move(items);
    return node;
}

JsonNode JsonNode::MakeObject(std::vector<Member> members)
{
    JsonNode node;
    node._kind = JsonKind::Object;
    node._members = std::move(members);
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

const JsonNode* JsonNode::Find(std::string_view key) const
{
    const auto found = std::find_if(_members.begin(), _members.end(), [key](const Member& m) { return m.first == key; });
    return found == _members.end() ? nullptr : &found->second;
}

JsonNode& JsonNode::Push(JsonNode item)
{
    assert(IsArray());
    return _items.emplace_back(std::move(item));
}

JsonNode& JsonNode::Add(std::string key, JsonNode value)
{
    assert(IsObject());
    assert(!Find(key));
    return _members.emplace_back(std::move(key), std::move(value)).second;
}

bool JsonNode::operator==(const JsonNode& other) const
{
    if (_kind != other._kind) return false;
    switch (_kind) {
    case JsonKind::Null: return true;
    case JsonKind::Bool: return _bool == other._bool;
    case JsonKind::Number:
        if (_isInteger != other._isInteger) return false;
        return _isInteger ? _integer == other._integer : _number == other._number;
    case JsonKind::String: return _string == other._string;
    case JsonKind::Array: return _items == other._items;
    case JsonKind::Object: return _members == other._members;
    }
    return false;
}

} // namespace platform

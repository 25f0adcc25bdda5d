#pragma once

#include <concepts>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace platform {

/// The kinds of value a JSON document holds.
enum class JsonKind { Null, Bool, Number, String, Array, Object };

/// One value of a JSON document, with the position of its first character in the file it came from.
///
/// The accessors never fail: asked for a kind the node is not, they give false, 0, empty text or no children.
class JsonNode {
public:
    using Member = std::pair<std::string, JsonNode>;

    /// A null value.
    JsonNode() = default;
    /// A boolean value.
    explicit JsonNode(bool value);
    /// An integer number; the value must fit in int64.
    template <std::integral I>
        requires(!std::same_as<I, bool>)
    explicit JsonNode(I value) : JsonNode(static_cast<std::int64_t>(value), IntegerTag{})
    {
    }
    /// A non-integer number, even when the value is whole.
    explicit JsonNode(double value);
    /// A text value.
    explicit JsonNode(std::string value);
    /// A text value.
    explicit JsonNode(std::string_view value);
    /// A text value.
    explicit JsonNode(const char* value);

    /// An array of these items (none by default).
    [[nodiscard]] static JsonNode MakeArray(std::vector<JsonNode> items = {});
    /// An object of these members in order (none by default); their keys must differ.
    [[nodiscard]] static JsonNode MakeObject(std::vector<Member> members = {});

    [[nodiscard]] JsonKind Kind() const { return _kind; }
    /// The kind as content errors name it: "null", "boolean", "number", "text", "array" or "object".
    [[nodiscard]] std::string_view KindName() const;
    [[nodiscard]] bool IsNull() const { return _kind == JsonKind::Null; }
    [[nodiscard]] bool IsBool() const { return _kind == JsonKind::Bool; }
    [[nodiscard]] bool IsNumber() const { return _kind == JsonKind::Number; }
    /// A number written (or built) as an integer within the int64 range.
    [[nodiscard]] bool IsInteger() const { return _kind == JsonKind::Number && _isInteger; }
    [[nodiscard]] bool IsString() const { return _kind == JsonKind::String; }
    [[nodiscard]] bool IsArray() const { return _kind == JsonKind::Array; }
    [[nodiscard]] bool IsObject() const { return _kind == JsonKind::Object; }

    /// The boolean; false for other kinds.
    [[nodiscard]] bool AsBool() const { return _kind == JsonKind::Bool && _bool; }
    /// The number, integers included; 0 for other kinds.
    [[nodiscard]] double AsDouble() const
    {
        if (_kind != JsonKind::Number) return 0.0;
        return _isInteger ? static_cast<double>(_integer) : _number;
    }
    /// The integer; 0 unless IsInteger().
    [[nodiscard]] std::int64_t AsInt() const { return IsInteger() ? _integer : 0; }
    /// The text; empty for other kinds.
    [[nodiscard]] const std::string& AsString() const;
    /// The items of an array in order; empty for other kinds.
    [[nodiscard]] std::span<const JsonNode> Items() const;
    /// The members of an object in file order; empty for other kinds.
    [[nodiscard]] const std::vector<Member>& Members() const;
    /// The value of an object's member, or nullptr when absent or when this is not an object.
    [[nodiscard]] const JsonNode* Find(std::string_view key) const;

    /// Appends an item to an array and returns it; the reference lasts until the array changes again.
    JsonNode& Push(JsonNode item);
    /// Appends a member to an object and returns its value; the key must be new to the object.
    JsonNode& Add(std::string key, JsonNode value);

    /// Same kind and value, children compared in order; positions are ignored.
    [[nodiscard]] bool operator==(const JsonNode& other) const;

    /// 1-based line of the value's first character (a string's opening quote, a container's bracket); 0 when built in code.
    int line = 0;
    /// 1-based byte column of that character; 0 when built in code.
    int column = 0;

private:
    struct IntegerTag {};
    JsonNode(std::int64_t value, IntegerTag);

    JsonKind _kind = JsonKind::Null;
    bool _bool = false;
    bool _isInteger = false;
    union {
        std::int64_t _integer = 0;
        double _number;
    };
    // A text, an array's items or an object's members: one at a time keeps a node small (a scene holds
    // millions of them) and cheap to move.
    std::variant<std::string, std::vector<JsonNode>, std::vector<Member>> _value;
};

} // namespace platform

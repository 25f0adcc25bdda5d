#include "platform/content/JsonReader.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstddef>
#include <iterator>
#include <limits>
#include <unordered_set>
#include <vector>

namespace platform {

namespace {

// nlohmann's lexer pulls bytes through this iterator; the count tells where the token just read ended.
class CountingIterator {
public:
    using iterator_category = std::input_iterator_tag;
    using value_type = char;
    using difference_type = std::ptrdiff_t;
    using pointer = const char*;
    using reference = const char&;

    CountingIterator(const char* at, std::size_t* consumed) : _at(at), _consumed(consumed) {}

    reference operator*() const { return *_at; }
    CountingIterator& operator++()
    {
        ++_at;
        ++*_consumed;
        return *this;
    }
    CountingIterator operator++(int)
    {
        CountingIterator before = *this;
        ++*this;
        return before;
    }
    bool operator==(const CountingIterator& other) const { return _at == other._at; }

private:
    const char* _at;
    std::size_t* _consumed;
};

bool IsNumberChar(char c)
{
    return (c >= '0' && c <= '9') || c == '-' || c == '+' || c == '.' || c == 'e' || c == 'E';
}

// The lexer's own description, without its "[json.exception...] " and "parse error at line L, column C: " prefixes.
std::string Describe(const nlohmann::json::exception& error)
{
    std::string_view text = error.what();
    if (text.starts_with('[')) {
        if (const auto bracket = text.find("] "); bracket != std::string_view::npos) text.remove_prefix(bracket + 2);
    }
    if (text.starts_with("parse error")) {
        if (const auto colon = text.find(": "); colon != std::string_view::npos) text.remove_prefix(colon + 2);
    }
    // The message quotes the bytes last read, which may be invalid UTF-8; keep the error line plain ASCII.
    static constexpr char Hex[] = "0123456789ABCDEF";
    std::string out;
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x80) {
            out += c;
        } else {
            out += "\\x";
            out += Hex[byte >> 4];
            out += Hex[byte & 0xF];
        }
    }
    return out;
}

// Receives nlohmann's SAX events and builds the tree. Each event comes right after the lexer read its token,
// so the token's start is found by scanning back from the consumed count.
class TreeBuilder {
public:
    TreeBuilder(std::string_view text, std::string_view fileName, const std::size_t& consumed)
        : _text(text), _fileName(fileName), _consumed(consumed)
    {
        _lineStarts.push_back(0);
        for (std::size_t i = 0; i < text.size(); ++i)
            if (text[i] == '\n') _lineStarts.push_back(i + 1);
    }

    bool null() { return Value(JsonNode(), _consumed - 4); }
    bool boolean(bool value) { return Value(JsonNode(value), _consumed - (value ? 4 : 5)); }
    bool number_integer(std::int64_t value) { return Value(JsonNode(value), NumberStart()); }
    bool number_unsigned(std::uint64_t value)
    {
        if (value <= static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()))
            return Value(JsonNode(static_cast<std::int64_t>(value)), NumberStart());
        return Value(JsonNode(static_cast<double>(value)), NumberStart());
    }
    bool number_float(double value, const std::string&) { return Value(JsonNode(value), NumberStart()); }
    bool string(std::string& value) { return Value(JsonNode(std::move(value)), StringStart()); }
    bool binary(nlohmann::json::binary_t&) { return false; } // JSON text has no binary values
    bool start_object(std::size_t) { return Open(JsonNode::MakeObject()); }
    bool start_array(std::size_t) { return Open(JsonNode::MakeArray()); }
    bool end_object() { return Close(); }
    bool end_array() { return Close(); }
    bool key(std::string& name)
    {
        if (!_stack.back().keys.insert(name).second)
            return Fail(StringStart(), "duplicate key \"" + name + "\" in this object");
        _key = std::move(name);
        return true;
    }
    bool parse_error(std::size_t position, const std::string& lastToken, const nlohmann::json::exception& error)
    {
        // A number beyond the double range is reported once the lexer has read past it.
        if (error.id == NumberOverflow) return Fail(NumberStart(), Describe(error));
        // Otherwise position counts the bytes read including the offending one (or the end of input). A whole
        // token in the wrong place ("unexpected string literal") is reported at its first byte, not its last.
        std::string message = Describe(error);
        const std::size_t last = position > 0 ? position - 1 : 0;
        const bool misplacedToken = last < _text.size() && message.find("- unexpected ") != std::string::npos &&
                                    message.find("unexpected end of input") == std::string::npos;
        return Fail(misplacedToken ? TokenStart(last, lastToken.size()) : last, std::move(message));
    }

    [[nodiscard]] std::variant<JsonNode, ContentError> Result(bool parsed)
    {
        if (!parsed) return std::move(_error);
        return std::move(_root);
    }

private:
    static constexpr int NumberOverflow = 406;

    struct OpenContainer {
        JsonNode* node;
        std::unordered_set<std::string> keys;
    };

    bool Value(JsonNode node, std::size_t offset)
    {
        Store(std::move(node), offset);
        return true;
    }

    JsonNode& Store(JsonNode node, std::size_t offset)
    {
        const auto [line, column] = Position(offset);
        node.line = line;
        node.column = column;
        if (_stack.empty()) {
            _root = std::move(node);
            return _root;
        }
        JsonNode& parent = *_stack.back().node;
        return parent.IsArray() ? parent.Push(std::move(node)) : parent.Add(std::move(_key), std::move(node));
    }

    bool Open(JsonNode container)
    {
        const std::size_t bracket = _consumed - 1;
        if (_stack.size() >= static_cast<std::size_t>(JsonReader::MaxDepth))
            return Fail(bracket, "nesting is deeper than " + std::to_string(JsonReader::MaxDepth) + " levels");
        _stack.push_back({&Store(std::move(container), bracket), {}});
        return true;
    }

    bool Close()
    {
        _stack.pop_back();
        return true;
    }

    // The lexer has read the closing quote; the opening one is the nearest quote before it not escaped.
    [[nodiscard]] std::size_t StringStart() const
    {
        for (std::size_t i = _consumed - 1; i-- > 0;) {
            if (_text[i] != '"') continue;
            std::size_t backslashes = 0;
            while (backslashes < i && _text[i - 1 - backslashes] == '\\') ++backslashes;
            if (backslashes % 2 == 0) return i;
        }
        return 0;
    }

    // The first byte of the well-formed token whose last byte is at `last`. The lexer's token text may also
    // hold what came before the token, but never less than a number or literal that follows another ("01").
    [[nodiscard]] std::size_t TokenStart(std::size_t last, std::size_t tokenLength) const
    {
        const char c = _text[last];
        if (c == '"') {
            for (std::size_t i = last; i-- > 0;) {
                if (_text[i] != '"') continue;
                std::size_t backslashes = 0;
                while (backslashes < i && _text[i - 1 - backslashes] == '\\') ++backslashes;
                if (backslashes % 2 == 0) return i;
            }
            return last;
        }
        const bool isWord = (c >= 'a' && c <= 'z') || IsNumberChar(c);
        std::size_t start = last;
        if (isWord)
            while (start > 0 && last - start + 1 < tokenLength &&
                   ((_text[start - 1] >= 'a' && _text[start - 1] <= 'z') || IsNumberChar(_text[start - 1])))
                --start;
        return start;
    }

    // The lexer has read one byte past the number, unless the number ends the input.
    [[nodiscard]] std::size_t NumberStart() const
    {
        std::size_t start = _consumed;
        if (start > 0 && !IsNumberChar(_text[start - 1])) --start;
        while (start > 0 && IsNumberChar(_text[start - 1])) --start;
        return start;
    }

    [[nodiscard]] std::pair<int, int> Position(std::size_t offset) const
    {
        offset = std::min(offset, _text.size());
        const auto next = std::upper_bound(_lineStarts.begin(), _lineStarts.end(), offset);
        const auto line = static_cast<int>(next - _lineStarts.begin());
        return {line, static_cast<int>(offset - *(next - 1)) + 1};
    }

    bool Fail(std::size_t offset, std::string message)
    {
        const auto [line, column] = Position(offset);
        _error = ContentError{std::string(_fileName), line, column, std::move(message)};
        return false;
    }

    std::string_view _text;
    std::string_view _fileName;
    const std::size_t& _consumed;
    std::vector<std::size_t> _lineStarts;
    std::vector<OpenContainer> _stack;
    std::string _key;
    JsonNode _root;
    ContentError _error;
};

} // namespace

std::variant<JsonNode, ContentError> JsonReader::Parse(std::string_view text, std::string_view fileName)
{
    std::size_t consumed = 0;
    TreeBuilder builder(text, fileName, consumed);
    const CountingIterator first(text.data(), &consumed);
    const CountingIterator last(text.data() + text.size(), &consumed);
    const bool parsed = nlohmann::json::sax_parse(first, last, &builder, nlohmann::json::input_format_t::json,
                                                  /*strict=*/true, /*ignore_comments=*/true);
    return builder.Result(parsed);
}

std::pair<int, int> JsonReader::FirstComment(std::string_view text)
{
    int line = 1;
    std::size_t lineStart = 0;
    bool inString = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\n') {
            ++line;
            lineStart = i + 1;
        } else if (inString) {
            if (c == '\\') ++i; // the escaped character cannot end the string
            else if (c == '"') inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '/' && i + 1 < text.size() && (text[i + 1] == '/' || text[i + 1] == '*')) {
            return {line, static_cast<int>(i - lineStart) + 1};
        }
    }
    return {0, 0};
}

} // namespace platform

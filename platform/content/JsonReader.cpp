/*
 * Turns JSON text, with comments allowed, into a tree of nodes that know their line and column, or
 * into the first error found. Run drives everything: it alternates between reading a value and
 * placing a finished one in its parent, while the scalar, string and comment readers advance one
 * shared cursor. Finished children wait on two stacks shared by the open containers, and each
 * container remembers where its own part begins. A failure stores its message and position, then
 * unwinds by exception to the public entry points, which turn it into a result.
 */
#include "platform/content/JsonReader.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

namespace platform {

namespace {

constexpr char Hex[] = "0123456789ABCDEF";

// A byte as error lines show it: printable ASCII in quotes, anything else as \xNN.
std::string ByteText(unsigned char byte)
{
    // A space falls outside the quoted range, so it shows as byte \x20 instead of an easily missed
    // blank between quotes.
    if (byte > 0x20 && byte < 0x7F) return std::string("'") + static_cast<char>(byte) + "'";
    return std::string("byte \\x") + Hex[byte >> 4] + Hex[byte & 0xF];
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Gives -1 for a character that is not a hex digit, which CodeUnit also uses to stand for the end
// of input.
int HexValue(char c)
{
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// The code must be at most U+10FFFF and no surrogate; nothing here checks it, Escape does so
// beforehand. Example: U+00E9 takes the two-byte branch and gives 0xC3 0xA9.
void AppendUtf8(std::string& out, std::uint32_t code)
{
    if (code < 0x80) {
        out += static_cast<char>(code);
    } else if (code < 0x800) {
        out += static_cast<char>(0xC0 | (code >> 6));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        out += static_cast<char>(0xE0 | (code >> 12));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (code >> 18));
        out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
}

// Thrown inside the parser only, to unwind to Parse with the first error.
struct Failure {};

// A single pass over the text with an explicit stack of open containers (no recursion). Positions come from
// the line count kept while skipping whitespace and comments, the only places a line may end. A container's
// children wait on one shared stack and move into it, sized exactly, when it closes.
class Parser {
public:
    Parser(std::string_view text, std::string_view fileName)
        : _at(text.data()), _end(text.data() + text.size()), _lineStart(text.data()), _fileName(fileName)
    {
        // _lineStart stays in front of the mark, so the first character after it is at column 4.
        if (text.starts_with("\xEF\xBB\xBF")) _at += 3; // a byte order mark, still counted in columns
    }

    // The outer loop reads a value, the inner one places it. For [1,{"a":2}] the bracket opens an
    // array, 1 goes onto _items and the comma returns to the outer loop. The brace opens an object
    // and ReadKey adds "a" with a null value, which 2 then replaces. The closing brace makes the
    // object the current value, so the inner loop runs again and places it in the array.
    JsonNode Run()
    {
        std::vector<Open> open;
        JsonNode value;
        for (;;) {
            SkipSpace();
            // A value is due here.
            if (_at == _end) Fail("syntax error while parsing value - unexpected end of input");
            const char c = *_at;
            if (c == '[' || c == '{') {
                // Tested before the push, so exactly MaxDepth containers may be open at once; the
                // next one fails at its own bracket.
                if (open.size() >= static_cast<std::size_t>(JsonReader::MaxDepth))
                    Fail("nesting is deeper than " + std::to_string(JsonReader::MaxDepth) + " levels");
                // The current stack size marks where this container's children will start. The
                // position is taken before the cursor leaves the bracket.
                open.push_back({c == '{', Line(), Column(), c == '{' ? _members.size() : _items.size(), nullptr});
                ++_at;
                SkipSpace();
                const char close = c == '{' ? '}' : ']';
                // An empty container is accepted only here, right after its opening bracket. After
                // a comma a value or key is required, so [1,] fails.
                if (_at != _end && *_at == close) {
                    ++_at;
                    value = Close(open);
                } else {
                    if (c == '{') ReadKey(open.back());
                    continue;
                }
            } else {
                value = Scalar();
            }
            // A value is complete: place it, then read on until the next value is due or the document ends.
            for (;;) {
                if (open.empty()) {
                    SkipSpace();
                    if (_at != _end) Fail("syntax error while parsing value - unexpected " + Token() + "; expected end of input");
                    return value;
                }
                Open& parent = open.back();
                // ReadKey has already appended this member with a null value. Nested objects
                // removed their own members when they closed, so the last one belongs to this
                // parent.
                if (parent.object) _members.back().second = std::move(value);
                else _items.push_back(std::move(value));
                SkipSpace();
                const char close = parent.object ? '}' : ']';
                if (_at != _end && *_at == ',') {
                    ++_at;
                    if (parent.object) ReadKey(parent);
                    break;
                }
                if (_at != _end && *_at == close) {
                    ++_at;
                    // Close pops the entry that parent refers to, so parent must not be used after
                    // this call.
                    value = Close(open);
                    continue;
                }
                Fail(std::string("syntax error while parsing ") + (parent.object ? "object" : "array") + " - unexpected " +
                     Token() + "; expected " + (parent.object ? "'}'" : "']'"));
            }
        }
    }

    // Meaningful only after Run has thrown Failure; until then it is a default ContentError.
    [[nodiscard]] ContentError Error() const { return _error; }
    /// Where the first comment read begins, or {0, 0} when none was read.
    [[nodiscard]] std::pair<int, int> FirstComment() const { return _firstComment; }

private:
    // One container whose closing bracket is still to come. Its start is kept as an index, since a
    // pointer would dangle when the shared stack reallocates.
    struct Open {
        bool object;
        int line;
        int column;
        std::size_t first; // its first child on the shared stack
        std::unique_ptr<std::unordered_set<std::string>> keys; // only for objects too large to scan
    };

    // An object with more members than this checks its keys for repeats in a set instead of by a scan.
    static constexpr std::size_t ScannedKeys = 16;

    [[nodiscard]] int Line() const { return _line; }
    // Counts bytes, not characters. It holds inside strings too, because a raw newline there is
    // refused and cannot start a new line unnoticed.
    [[nodiscard]] int Column() const { return static_cast<int>(_at - _lineStart) + 1; }

    [[noreturn]] void Fail(std::string message) { FailAt(Line(), Column(), std::move(message)); }
    // Takes an explicit position for errors that belong to the start of a token the cursor has
    // already passed, such as a repeated key.
    [[noreturn]] void FailAt(int line, int column, std::string message)
    {
        _error = ContentError{std::string(_fileName), line, column, std::move(message)};
        throw Failure{};
    }

    // What stands at the current position, for "unexpected ..." messages.
    [[nodiscard]] std::string Token() const
    {
        if (_at == _end) return "end of input";
        const char c = *_at;
        if (c == '"') return "string literal";
        if (c == '-' || IsDigit(c)) return "number literal";
        if (c == 't' || c == 'f' || c == 'n') return "literal";
        return ByteText(static_cast<unsigned char>(c));
    }

    // Moves the children from first to the end of the stack into a new node, then erases the
    // emptied tail. With _items holding 1, 2, 3 and first at 1, the node gets 2 and 3, and 1 stays
    // for the enclosing array.
    JsonNode Close(std::vector<Open>& open)
    {
        Open& closing = open.back();
        JsonNode node;
        if (closing.object) {
            const auto first = _members.begin() + static_cast<std::ptrdiff_t>(closing.first);
            node = JsonNode::MakeObject({std::make_move_iterator(first), std::make_move_iterator(_members.end())});
            _members.erase(first, _members.end());
        } else {
            const auto first = _items.begin() + static_cast<std::ptrdiff_t>(closing.first);
            node = JsonNode::MakeArray({std::make_move_iterator(first), std::make_move_iterator(_items.end())});
            _items.erase(first, _items.end());
        }
        node.line = closing.line;
        node.column = closing.column;
        // Popped last, because closing refers to this entry and its position is read just above.
        open.pop_back();
        return node;
    }

    // A member's key and colon; its value follows.
    void ReadKey(Open& object)
    {
        SkipSpace();
        if (_at == _end || *_at != '"')
            Fail("syntax error while parsing object key - unexpected " + Token() + "; expected string literal");
        // Saved before String moves the cursor, so a duplicate is reported at the key's opening
        // quote.
        const int line = Line();
        const int column = Column();
        std::string key = String();
        const std::size_t count = _members.size() - object.first;
        bool repeated = false;
        if (object.keys) {
            // One insert both tests the key and records it for later members.
            repeated = !object.keys->insert(key).second;
        } else {
            for (std::size_t i = object.first; i < _members.size() && !repeated; ++i) repeated = _members[i].first == key;
            // The 17th key is still checked by the scan; the set is then filled with the 16
            // earlier keys and this one, and serves from the 18th on.
            if (!repeated && count + 1 > ScannedKeys) {
                object.keys = std::make_unique<std::unordered_set<std::string>>();
                for (std::size_t i = object.first; i < _members.size(); ++i) object.keys->insert(_members[i].first);
                object.keys->insert(key);
            }
        }
        if (repeated) FailAt(line, column, "duplicate key \"" + key + "\" in this object");
        SkipSpace();
        if (_at == _end || *_at != ':')
            Fail("syntax error while parsing object separator - unexpected " + Token() + "; expected ':'");
        ++_at;
        // The null value is a placeholder that Run overwrites once the member's value is complete.
        _members.emplace_back(std::move(key), JsonNode());
    }

    // Needs the cursor on a character, not at the end of input. The first character alone picks
    // the reader, which then checks the rest.
    JsonNode Scalar()
    {
        const int line = Line();
        const int column = Column();
        JsonNode node;
        const char c = *_at;
        if (c == '"') node = JsonNode(String());
        else if (c == '-' || IsDigit(c)) node = Number();
        else if (c == 't') node = Literal("true", JsonNode(true));
        else if (c == 'f') node = Literal("false", JsonNode(false));
        else if (c == 'n') node = Literal("null", JsonNode());
        else if (c == ']' || c == '}' || c == ',' || c == ':') Fail("syntax error while parsing value - unexpected " + Token());
        else Fail("syntax error while parsing value - invalid literal");
        node.line = line;
        node.column = column;
        return node;
    }

    // Checks no further than the word itself: in truex the x is left over, and Run refuses it as
    // unexpected. A mismatch is reported at the first differing character.
    JsonNode Literal(std::string_view word, JsonNode node)
    {
        for (const char expected : word) {
            if (_at == _end || *_at != expected) Fail("syntax error while parsing value - invalid literal");
            ++_at;
        }
        return node;
    }

    // Checks the number's grammar by hand and adds up the integer part on the way, so integers
    // keep all 64 bits instead of passing through a double.
    JsonNode Number()
    {
        const char* start = _at;
        const bool negative = *_at == '-';
        if (negative) ++_at;
        const auto invalid = [this] { Fail("syntax error while parsing value - invalid number"); };
        if (_at == _end || !IsDigit(*_at)) invalid();
        std::uint64_t magnitude = 0;
        bool overflow = false;
        // A leading zero ends the integer part. In 01 the 1 is left unread, and Run then rejects
        // it.
        if (*_at == '0') {
            ++_at;
        } else {
            while (_at != _end && IsDigit(*_at)) {
                const auto digit = static_cast<std::uint64_t>(*_at - '0');
                // Tests before multiplying whether the result would exceed the uint64 range. The
                // flag stays set, since magnitude has wrapped and means nothing from then on.
                overflow = overflow || magnitude > (std::numeric_limits<std::uint64_t>::max() - digit) / 10;
                magnitude = magnitude * 10 + digit;
                ++_at;
            }
        }
        bool whole = true;
        // A fraction or an exponent makes the number non-integer whatever its value: 1.0 and 1e2
        // are both stored as doubles.
        if (_at != _end && *_at == '.') {
            whole = false;
            ++_at;
            if (_at == _end || !IsDigit(*_at)) invalid();
            while (_at != _end && IsDigit(*_at)) ++_at;
        }
        if (_at != _end && (*_at == 'e' || *_at == 'E')) {
            whole = false;
            ++_at;
            if (_at != _end && (*_at == '+' || *_at == '-')) ++_at;
            if (_at == _end || !IsDigit(*_at)) invalid();
            while (_at != _end && IsDigit(*_at)) ++_at;
        }
        constexpr auto Largest = static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max());
        // The negative range reaches one further: -9223372036854775808 stays an integer, while
        // 9223372036854775808 becomes a double. Negating in unsigned arithmetic avoids signed
        // overflow at that lowest value.
        if (whole && !overflow && (magnitude <= Largest || (negative && magnitude == Largest + 1)))
            return JsonNode(negative ? static_cast<std::int64_t>(0 - magnitude) : static_cast<std::int64_t>(magnitude));
        double value = 0.0;
        const auto parsed = std::from_chars(start, _at, value);
        if (parsed.ec == std::errc::result_out_of_range) {
            // Out of range either way: too small reads as the nearest double (zero), too large is refused.
            const std::string token(start, _at);
            // from_chars leaves value untouched on a range error, so strtod decides which side it
            // was: 1e-400 gives 0, 1e400 gives infinity. It needs a terminated string, hence the
            // copy.
            value = std::strtod(token.c_str(), nullptr);
            if (!std::isfinite(value)) {
                const int column = static_cast<int>(start - _lineStart) + 1;
                FailAt(Line(), column, "syntax error while parsing value - number overflow parsing '" + token + "'");
            }
        }
        return JsonNode(value);
    }

    // A string at its opening quote, decoded; the position is left after the closing quote.
    std::string String()
    {
        ++_at;
        std::string out;
        for (;;) {
            const char* run = _at;
            // Plain ASCII is gathered as one run and appended in a single step; the loop stops at
            // a byte that needs its own handling.
            while (_at != _end) {
                // Unsigned, because where char is signed a byte from 0x80 up would be negative and
                // pass for a control character.
                const auto byte = static_cast<unsigned char>(*_at);
                if (byte < 0x20 || byte == '"' || byte == '\\' || byte >= 0x80) break;
                ++_at;
            }
            out.append(run, _at);
            if (_at == _end) Fail("syntax error while parsing value - invalid string: missing closing quote");
            const auto byte = static_cast<unsigned char>(*_at);
            if (byte == '"') {
                ++_at;
                return out;
            }
            // Escape and Utf8 both leave the cursor after what they consumed, so the next turn can
            // start a new run there.
            if (byte == '\\') Escape(out);
            else if (byte < 0x20)
                Fail(std::string("syntax error while parsing value - invalid string: control character U+00") +
                     Hex[byte >> 4] + Hex[byte & 0xF] + " must be escaped");
            else Utf8(out);
        }
    }

    void Escape(std::string& out)
    {
        ++_at;
        if (_at == _end) Fail("syntax error while parsing value - invalid string: missing closing quote");
        const char c = *_at;
        switch (c) {
        case '"': out += '"'; break;
        case '\\': out += '\\'; break;
        case '/': out += '/'; break;
        case 'b': out += '\b'; break;
        case 'f': out += '\f'; break;
        case 'n': out += '\n'; break;
        case 'r': out += '\r'; break;
        case 't': out += '\t'; break;
        case 'u': {
            ++_at;
            std::uint32_t code = CodeUnit();
            if (code >= 0xDC00 && code <= 0xDFFF)
                Fail("syntax error while parsing value - invalid string: surrogate U+DC00..U+DFFF must follow "
                     "U+D800..U+DBFF");
            if (code >= 0xD800 && code <= 0xDBFF) {
                // The length is tested first so that both bytes can be read without passing the
                // end.
                if (_end - _at < 2 || _at[0] != '\\' || _at[1] != 'u')
                    Fail("syntax error while parsing value - invalid string: surrogate U+D800..U+DBFF must be "
                         "followed by U+DC00..U+DFFF");
                _at += 2;
                const std::uint32_t low = CodeUnit();
                if (low < 0xDC00 || low > 0xDFFF)
                    Fail("syntax error while parsing value - invalid string: surrogate U+D800..U+DBFF must be "
                         "followed by U+DC00..U+DFFF");
                code = 0x10000 + ((code - 0xD800) << 10) + (low - 0xDC00);
            }
            AppendUtf8(out, code);
            return;
        }
        default: Fail("syntax error while parsing value - invalid string: forbidden character after backslash");
        }
        ++_at;
    }

    // The four hex digits of a \u escape; the position is left after them.
    std::uint32_t CodeUnit()
    {
        std::uint32_t code = 0;
        for (int i = 0; i < 4; ++i) {
            const int digit = _at == _end ? -1 : HexValue(*_at);
            if (digit < 0) Fail("syntax error while parsing value - invalid string: '\\u' must be followed by 4 hex digits");
            code = code * 16 + static_cast<std::uint32_t>(digit);
            ++_at;
        }
        return code;
    }

    // One UTF-8 sequence of two to four bytes, well formed (no overlong form, surrogate or value past U+10FFFF).
    void Utf8(std::string& out)
    {
        const char* start = _at;
        const auto lead = static_cast<unsigned char>(*_at);
        int length = 0;
        unsigned char low = 0x80;
        unsigned char high = 0xBF;
        // Other leads, 0x80 to 0xC1 and 0xF5 upwards, leave length at 0 and are refused below.
        if (lead >= 0xC2 && lead <= 0xDF) length = 2;
        else if (lead >= 0xE0 && lead <= 0xEF) {
            length = 3;
            // Only the second byte has a narrower range. After 0xE0 or 0xF0 a lower one would be
            // an overlong form, after 0xED a higher one a surrogate, and after 0xF4 a higher one a
            // value past U+10FFFF.
            if (lead == 0xE0) low = 0xA0;
            if (lead == 0xED) high = 0x9F;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            length = 4;
            if (lead == 0xF0) low = 0x90;
            if (lead == 0xF4) high = 0x8F;
        }
        const auto illFormed = [this] { Fail("syntax error while parsing value - invalid string: ill-formed UTF-8 byte"); };
        if (length == 0) illFormed();
        ++_at;
        for (int i = 1; i < length; ++i) {
            if (_at == _end) illFormed();
            const auto byte = static_cast<unsigned char>(*_at);
            if (byte < (i == 1 ? low : 0x80) || byte > (i == 1 ? high : 0xBF)) illFormed();
            ++_at;
        }
        out.append(start, _at);
    }

    // Leaves the cursor at the end of input or on a character that is neither space nor comment.
    // Only \n counts as a line end, so \r\n advances the line by one.
    void SkipSpace()
    {
        while (_at != _end) {
            const char c = *_at;
            if (c == '\n') {
                ++_at;
                ++_line;
                _lineStart = _at;
            } else if (c == ' ' || c == '\t' || c == '\r') {
                ++_at;
            } else if (c == '/') {
                Comment();
            } else {
                return;
            }
        }
    }

    void Comment()
    {
        // Lines start at 1, so a zero means that no comment has been recorded yet.
        if (_firstComment.first == 0) _firstComment = {Line(), Column()};
        ++_at;
        if (_at != _end && *_at == '/') {
            while (_at != _end && *_at != '\n') ++_at;
            // The newline is left for SkipSpace, which counts the line.
            return;
        }
        if (_at == _end || *_at != '*')
            Fail("syntax error while parsing value - invalid comment; expecting '/' or '*' after '/'");
        ++_at;
        for (;;) {
            if (_at == _end) Fail("syntax error while parsing value - invalid comment; missing closing '*/'");
            const char c = *_at++;
            if (c == '\n') {
                ++_line;
                _lineStart = _at;
            } else if (c == '*' && _at != _end && *_at == '/') {
                ++_at;
                return;
            }
        }
    }

    const char* _at;
    const char* _end;
    // Must move together with _line at every newline, or columns would be measured from an earlier
    // line.
    const char* _lineStart;
    std::string_view _fileName;
    int _line = 1;
    std::vector<JsonNode> _items;            // the items of every open array, innermost last
    std::vector<JsonNode::Member> _members;  // the members of every open object, innermost last
    ContentError _error;
    std::pair<int, int> _firstComment{0, 0};
};

} // namespace

// Other exceptions, such as std::bad_alloc, are not caught and reach the caller.
std::variant<JsonNode, ContentError> JsonReader::Parse(std::string_view text, std::string_view fileName)
{
    Parser parser(text, fileName);
    try {
        return parser.Run();
    } catch (const Failure&) {
        return parser.Error();
    }
}

// Parses the whole document and discards the tree. Text that fails to parse gives {0, 0}, even
// when a comment came before the error.
std::pair<int, int> JsonReader::FirstComment(std::string_view text)
{
    Parser parser(text, "");
    try {
        (void)parser.Run();
    } catch (const Failure&) {
        return {0, 0};
    }
    return parser.FirstComment();
}

} // namespace platform

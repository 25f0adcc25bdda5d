/*
 * Checks how JSON text becomes a tree of nodes, and how a tree becomes text again. The reader
 * tests go through two helpers that unwrap the parse result, one expecting a tree and one
 * expecting an error, and fail the test if the other comes back. A further helper walks from the
 * root to a nested node, so that tables can name values by path. One sample scene serves the
 * position, order and round-trip tests. The writer tests read the output back and rely on node
 * equality, which ignores positions but not member order or the kind of a number.
 */
#include "platform/content/JsonReader.h"
#include "platform/content/JsonWriter.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace platform {
namespace {

// Parse returns either a tree or an error. On an unexpected error the failure is recorded and a
// null node is returned, so the calling test runs on and its own checks may fail as well.
JsonNode ParseValid(std::string_view text)
{
    auto result = JsonReader::Parse(text, "test.json");
    if (const auto* error = std::get_if<ContentError>(&result)) {
        ADD_FAILURE() << "unexpected error " << error->ToText() << " for: " << text;
        return JsonNode();
    }
    return std::get<JsonNode>(std::move(result));
}

// The counterpart for text that must be refused. If it parses after all, the failure is recorded
// and an empty error is returned. The file name passed here is the one the error tests expect to
// find in the result.
ContentError ParseInvalid(std::string_view text)
{
    auto result = JsonReader::Parse(text, "scene.json");
    if (const auto* error = std::get_if<ContentError>(&result)) return *error;
    ADD_FAILURE() << "expected an error for: " << text;
    return {};
}

// Walks a path of member keys and array indices; nullptr when a step is missing.
const JsonNode* At(const JsonNode& root, const std::vector<std::string>& path)
{
    const JsonNode* node = &root;
    for (const std::string& step : path) {
        if (node->IsArray()) {
            // Below an array the step must be a decimal number, as std::stoul throws on other
            // text.
            const std::size_t index = std::stoul(step);
            if (index >= node->Items().size()) return nullptr;
            node = &node->Items()[index];
        } else {
            node = node->Find(step);
        }
        if (!node) return nullptr;
    }
    // An empty path skips the loop and gives the root itself.
    return node;
}

const std::string SceneText = std::string(R"json(// Valve room scene
{
  "name": "Valve room",
  "entities": [
    {
      "id": "valve",
      "position": [1.5, -2, 3e1],
      /* starts inactive: "quoted" \ text */
      "active": false,
      "parent": null,
      "tags": ["a\"b", "c\\", "\\\"d"]
    }
  ],
)json") + "\t\"tabbed\": true,\n" + R"json(  "count": 42}
)json";

TEST(JsonReader, GivesEveryNestedValueTheLineAndColumnOfItsFirstCharacter)
{
    struct Case {
        std::vector<std::string> path;
        int line;
        int column;
    };
    // Columns count characters of the source, not decoded ones: the first tag is written with six
    // characters from column 16, so the next starts at 24, after a comma and a space. A tab counts
    // as one column, which puts the value of "tabbed" at 12.
    const Case cases[] = {
        {{}, 2, 1},
        {{"name"}, 3, 11},
        {{"entities"}, 4, 15},
        {{"entities", "0"}, 5, 5},
        {{"entities", "0", "id"}, 6, 13},
        {{"entities", "0", "position"}, 7, 19},
        {{"entities", "0", "position", "0"}, 7, 20},
        {{"entities", "0", "position", "1"}, 7, 25},
        {{"entities", "0", "position", "2"}, 7, 29},
        {{"entities", "0", "active"}, 9, 17},
        {{"entities", "0", "parent"}, 10, 17},
        {{"entities", "0", "tags", "0"}, 11, 16},
        {{"entities", "0", "tags", "1"}, 11, 24},
        {{"entities", "0", "tags", "2"}, 11, 31},
        {{"tabbed"}, 14, 12},
        {{"count"}, 15, 12},
    };
    const JsonNode root = ParseValid(SceneText);
    for (const Case& c : cases) {
        std::string where;
        for (const std::string& step : c.path) where += "/" + step;
        SCOPED_TRACE(where.empty() ? "/" : where);
        const JsonNode* node = At(root, c.path);
        ASSERT_NE(node, nullptr);
        EXPECT_EQ(node->line, c.line);
        EXPECT_EQ(node->column, c.column);
    }
}

TEST(JsonReader, KeepsMembersInFileOrderAndDecodesEscapes)
{
    const JsonNode root = ParseValid(SceneText);
    std::vector<std::string> keys;
    for (const auto& [key, value] : root.Members()) keys.push_back(key);
    // Neither sorted nor hashed order would pass: "name" comes before "entities" as in the text.
    EXPECT_EQ(keys, (std::vector<std::string>{"name", "entities", "tabbed", "count"}));

    const JsonNode* tags = At(root, {"entities", "0", "tags"});
    ASSERT_NE(tags, nullptr);
    ASSERT_EQ(tags->Items().size(), 3u);
    EXPECT_EQ(tags->Items()[0].AsString(), "a\"b");
    EXPECT_EQ(tags->Items()[1].AsString(), "c\\");
    EXPECT_EQ(tags->Items()[2].AsString(), "\\\"d");
    EXPECT_EQ(root.Find("missing"), nullptr);
}

// Aims at tokens whose start is easy to miss. A number has no closing character, so a reader knows
// that it has ended only from what follows it; quotes and backslashes in a comment must not be
// taken for part of a string.
TEST(JsonReader, FindsTheStartOfATokenWhateverSurroundsIt)
{
    struct Case {
        const char* what;
        std::string text;
        int line;
        int column;
    };
    // The byte order mark takes three columns, so the bracket after it is at 4 and the number at
    // 5. CR LF counts as a single line break. A backslash before the end of a comment escapes
    // nothing, so the string after it starts at column 8.
    const Case cases[] = {
        {"a number ending the input", "42", 1, 1},
        {"a number between spaces", "  -4.5e+3  ", 1, 3},
        {"a number before a block comment", "[7/*c*/]", 1, 2},
        {"a number before a line comment", "[7//c\n]", 1, 2},
        {"a literal after blank lines", "\n\n  true", 3, 3},
        {"false in an array", "[ false ]", 1, 3},
        {"an empty string", "\"\"", 1, 1},
        {"a string ending in an escaped backslash", "[\"\\\\\"]", 1, 2},
        {"a string after a comment holding a quote", "{\"k\": /* \" */ \"v\"}", 1, 15},
        {"a string after a comment ending in a backslash", "[/* \\*/\"v\"]", 1, 8},
        {"a value after a byte order mark, counted in bytes", "\xEF\xBB\xBF[1]", 1, 5},
        {"a value on a line ending in CR LF", "[\r\n  null]", 2, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const JsonNode root = ParseValid(c.text);
        // The position checked is that of the first element or of the first member's value; a
        // scalar at the top is checked itself.
        const JsonNode* subject = &root;
        if (root.IsArray() && !root.Items().empty()) subject = &root.Items()[0];
        if (root.IsObject() && !root.Members().empty()) subject = &root.Members()[0].second;
        EXPECT_EQ(subject->line, c.line);
        EXPECT_EQ(subject->column, c.column);
    }
}

TEST(JsonReader, AcceptsLineAndBlockCommentsAnywhereWhitespaceMayStand)
{
    const JsonNode root = ParseValid("/* head */ { // after the brace\n"
                                     "  \"a\" /* before the colon */ : /* before the value */ [1, /* between */ 2],\n"
                                     "  \"b\": \"// not a comment\" // trailing\n"
                                     "} /* after the document */ // and a line comment without a newline");
    ASSERT_TRUE(root.IsObject());
    ASSERT_NE(root.Find("a"), nullptr);
    // The comment between the elements adds none of its own.
    EXPECT_EQ(root.Find("a")->Items().size(), 2u);
    ASSERT_NE(root.Find("b"), nullptr);
    EXPECT_EQ(root.Find("b")->AsString(), "// not a comment");
}

TEST(JsonReader, FindsTheFirstCommentOutsideStrings)
{
    const std::pair<std::string_view, std::pair<int, int>> cases[] = {
        {R"({"a": "// not a comment", "b": "/* nor this */"})", {0, 0}},
        {"{\"a\": \"x\\\"//\"\n  /* here */ }", {2, 3}},
        {"[1, // here\n 2]", {1, 5}},
        {"[\"\\\\\"//x\n]", {1, 6}},
    };
    for (const auto& [text, position] : cases) {
        SCOPED_TRACE(text);
        EXPECT_EQ(JsonReader::FirstComment(text), position);
    }
}

TEST(JsonReader, ReportsEachSyntaxErrorAtItsLineAndColumnWithWhatWasExpected)
{
    struct Case {
        const char* what;
        std::string text;
        int line;
        int column;
        const char* messagePart;
    };
    // Most positions are where the text stops making sense, not where the token began: "[tru]"
    // fails at the bracket in column 5. Input that ends too early is reported one past its last
    // character, so the unterminated string of 10 characters gives column 11. "[01]" reads as a
    // complete 0 followed by a stray 1, hence the expected bracket. An overflowing number is
    // reported at its start.
    const Case cases[] = {
        {"empty input", "", 1, 1, "unexpected end of input"},
        {"only whitespace and a comment", "  \n  // nothing\n", 3, 1, "unexpected end of input"},
        {"trailing garbage", "{\"a\": 1} x", 1, 10, "expected end of input"},
        {"a second document", "{}\n{}", 2, 1, "expected end of input"},
        {"a missing comma", "[1\n 2]", 2, 2, "expected ']'"},
        {"a trailing comma", "[1, 2,]", 1, 7, "unexpected ']'"},
        {"a missing colon", "{\"a\" 1}", 1, 6, "expected ':'"},
        {"an unquoted key", "{\n  a: 1}", 2, 3, "expected string literal"},
        {"an unterminated string", "{\"a\": \"abc", 1, 11, "missing closing quote"},
        {"a raw newline in a string", "[\"ab\ncd\"]", 1, 5, "must be escaped"},
        {"an invalid escape", "[\"a\\qb\"]", 1, 5, "forbidden character after backslash"},
        {"invalid UTF-8", "[\"a\xFF\"]", 1, 4, "ill-formed UTF-8 byte"},
        {"a lone surrogate escape", "[\"\\ud800\"]", 1, 9, "surrogate"},
        {"a misspelt literal", "[tru]", 1, 5, "invalid literal"},
        {"a leading zero", "[01]", 1, 3, "expected ']'"},
        {"a number without fraction digits", "[1.]", 1, 4, "invalid number"},
        {"an unterminated block comment", "[1 /* never closed", 1, 19, "missing closing '*/'"},
        {"an unclosed array across lines", "{\"a\": [1,\n2,\n", 3, 1, "unexpected end of input"},
        {"a number beyond the double range", "{\"a\":\n  -1e999}", 2, 3, "number overflow"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const ContentError error = ParseInvalid(c.text);
        EXPECT_EQ(error.file, "scene.json");
        EXPECT_EQ(error.line, c.line);
        EXPECT_EQ(error.column, c.column);
        EXPECT_NE(error.message.find(c.messagePart), std::string::npos) << error.message;
        // The message is for authors of content, so it must not carry the tag of a library
        // exception.
        EXPECT_EQ(error.message.find("json.exception"), std::string::npos) << error.message;
        // An error has to fit on one log line, even when the fault is a raw line break in the
        // text.
        EXPECT_EQ(error.message.find('\n'), std::string::npos) << error.message;
        // The invalid byte 0xFF must not be copied into the message. The cast is needed because a
        // signed char would hold it as -1, which is below 0x80.
        for (const char ch : error.message) EXPECT_LT(static_cast<unsigned char>(ch), 0x80) << error.message;
    }
}

TEST(JsonReader, ErrorTextNamesFileLineAndColumn)
{
    const ContentError error = ParseInvalid("[1,\n  ]");
    EXPECT_EQ(error.ToText(), "scene.json:2:3: " + error.message);
    // Searching backwards from position 0 can match only at the start, so this tests for a prefix.
    EXPECT_EQ(error.message.rfind("syntax error", 0), 0u) << error.message;
}

TEST(JsonReader, RejectsADuplicateKeyAtTheSecondOccurrence)
{
    // The "c" of the outer object is no duplicate of the inner ones. The error points at the
    // repeated key itself, in column 7, not at its value in column 12.
    const ContentError error = ParseInvalid("{\n"
                                            "  \"c\": 0,\n"
                                            "  \"b\": {\n"
                                            "    \"c\": 1,\n"
                                            "      \"c\": 2\n"
                                            "  }\n"
                                            "}");
    EXPECT_EQ(error.line, 5);
    EXPECT_EQ(error.column, 7);
    EXPECT_NE(error.message.find("duplicate key \"c\""), std::string::npos) << error.message;
}

TEST(JsonReader, AllowsTheSameKeyInDifferentObjects)
{
    // Covers an object beside another, elements of one array, and a key that repeats the name of
    // the member it is nested in.
    const JsonNode root = ParseValid(R"({"a": {"x": 1}, "b": {"x": 2}, "x": [{"x": 3}, {"x": 4}]})");
    ASSERT_NE(At(root, {"x", "1", "x"}), nullptr);
    EXPECT_EQ(At(root, {"x", "1", "x"})->AsInt(), 4);
}

TEST(JsonReader, AcceptsNestingUpToTheDepthLimitAndRejectsOneLevelMore)
{
    // Even levels are arrays and odd ones objects, so both kinds count towards the limit. The
    // closing loop runs from the innermost level outwards: a depth of 2 gives [{"k":0}].
    const auto nested = [](int depth) {
        std::string text;
        for (int i = 0; i < depth; ++i) text += (i % 2 == 0) ? "[" : "{\"k\":";
        text += "0";
        for (int i = depth; i-- > 0;) text += (i % 2 == 0) ? "]" : "}";
        return text;
    };
    const JsonNode deepest = ParseValid(nested(JsonReader::MaxDepth));
    EXPECT_TRUE(deepest.IsArray());

    const ContentError tooDeep = ParseInvalid(nested(JsonReader::MaxDepth + 1));
    // 256 levels make 128 pairs of 6 bytes, 768 in all, so the bracket that goes too deep is at
    // column 769.
    EXPECT_EQ(tooDeep.line, 1);
    // Levels open alternately with "[" (1 byte) and "{\"k\":" (5 bytes); the rejected 257th level is an array.
    EXPECT_EQ(tooDeep.column, JsonReader::MaxDepth / 2 * 6 + 1);
    EXPECT_NE(tooDeep.message.find("deeper than 256"), std::string::npos) << tooDeep.message;
}

TEST(JsonReader, SurvivesHostileNestingWithAnError)
{
    const ContentError error = ParseInvalid(std::string(1'000'000, '['));
    // The error comes at the first bracket past the limit, column 257, and not at the end of the
    // million, so the depth is checked while reading.
    EXPECT_EQ(error.column, JsonReader::MaxDepth + 1);
}

TEST(JsonReader, TellsIntegerLiteralsFromOtherNumbers)
{
    struct Case {
        const char* text;
        bool integer;
        std::int64_t integerValue;
        double value;
    };
    // An integer is a literal without fraction or exponent that fits 64 signed bits. One above the
    // largest such value therefore becomes a plain number, and so does 1e2 although it is whole.
    // AsInt gives 0 for those, so callers must ask IsInteger first; AsDouble works for both.
    const Case cases[] = {
        {"7", true, 7, 7.0},
        {"-0", true, 0, 0.0},
        {"1.0", false, 0, 1.0},
        {"1e2", false, 0, 100.0},
        {"2.5E-1", false, 0, 0.25},
        {"9223372036854775807", true, std::numeric_limits<std::int64_t>::max(), 9223372036854775807.0},
        {"-9223372036854775808", true, std::numeric_limits<std::int64_t>::min(), -9223372036854775808.0},
        {"9223372036854775808", false, 0, 9223372036854775808.0},
        {"123456789012345678901234567890", false, 0, 123456789012345678901234567890.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const JsonNode node = ParseValid(c.text);
        EXPECT_TRUE(node.IsNumber());
        EXPECT_EQ(node.IsInteger(), c.integer);
        EXPECT_EQ(node.AsInt(), c.integerValue);
        EXPECT_DOUBLE_EQ(node.AsDouble(), c.value);
    }
}

TEST(JsonReader, NamesEachKindForMessages)
{
    const JsonNode root = ParseValid(R"([null, true, 1, "x", [], {}])");
    const std::pair<JsonKind, std::string_view> expected[] = {
        {JsonKind::Null, "null"},   {JsonKind::Bool, "boolean"}, {JsonKind::Number, "number"},
        {JsonKind::String, "text"}, {JsonKind::Array, "array"},  {JsonKind::Object, "object"},
    };
    // Stops the test on a wrong count, so that the loop can't index past the items.
    ASSERT_EQ(root.Items().size(), std::size(expected));
    for (std::size_t i = 0; i < std::size(expected); ++i) {
        EXPECT_EQ(root.Items()[i].Kind(), expected[i].first);
        EXPECT_EQ(root.Items()[i].KindName(), expected[i].second);
    }
}

TEST(JsonReader, DecodesUnicodeEscapesToUtf8)
{
    struct Case {
        const char* text;
        std::string decoded;
    };
    const Case cases[] = {
        {R"("\u00e9")", "\xC3\xA9"},
        {R"("\u20AC")", "\xE2\x82\xAC"},
        {R"("\ud83d\ude00")", "\xF0\x9F\x98\x80"},
        {R"("\u0041\u0000B")", std::string("A\0B", 3)},
        {"\"\xC3\xA9 raw\"", "\xC3\xA9 raw"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(ParseValid(c.text).AsString(), c.decoded);
    }
}

// Whitespace changes positions but not equality. The number kind and the member order do count,
// which gives the round-trip tests below their force.
TEST(JsonNode, ComparesValuesAndIgnoresPositions)
{
    EXPECT_EQ(ParseValid("[1, {\"a\": true}]"), ParseValid("\n  [ 1,{ \"a\" :true } ]"));
    EXPECT_NE(ParseValid("1"), ParseValid("1.0"));
    EXPECT_NE(ParseValid(R"({"a": 1, "b": 2})"), ParseValid(R"({"b": 2, "a": 1})"));
    EXPECT_NE(ParseValid("[1, 2]"), ParseValid("[1, 2, 3]"));
    EXPECT_NE(ParseValid("null"), ParseValid("false"));
}

JsonNode BuildDocument()
{
    JsonNode entity = JsonNode::MakeObject();
    entity.Add("id", JsonNode("valve \"A\"\\\n\t\x01 \xE2\x82\xAC"));
    JsonNode position = JsonNode::MakeArray();
    // 0.1 and 1/3 have no exact binary form, so they survive only if enough digits are written;
    // 1e300 and 5e-324, the smallest positive double, test the ends of the range. 2.0 is whole but
    // must not come back as an integer.
    for (double value : {0.1, 1.0 / 3.0, -0.0, 1e300, 5e-324, 2.0, 1e21}) position.Push(JsonNode(value));
    entity.Add("position", std::move(position));
    entity.Add("count", JsonNode(std::numeric_limits<std::int64_t>::min()));
    entity.Add("size", JsonNode(std::size_t{3}));
    entity.Add("active", JsonNode(false));
    entity.Add("parent", JsonNode());
    entity.Add("empty list", JsonNode::MakeArray());
    entity.Add("empty object", JsonNode::MakeObject());

    JsonNode entities = JsonNode::MakeArray();
    entities.Push(std::move(entity));
    entities.Push(JsonNode(std::string_view("second")));
    JsonNode root = JsonNode::MakeObject();
    root.Add("name", JsonNode(std::string("Valve room")));
    root.Add("entities", std::move(entities));
    return root;
}

TEST(JsonWriter, WritesATreeThatReadsBackEqual)
{
    const JsonNode document = BuildDocument();
    const JsonNode reread = ParseValid(JsonWriter::Write(document));
    EXPECT_EQ(reread, document);
    // Index 5 is the 2.0 of the position list. Written as a bare 2 it would read back as an
    // integer.
    const JsonNode* whole = At(reread, {"entities", "0", "position", "5"});
    ASSERT_NE(whole, nullptr);
    EXPECT_FALSE(whole->IsInteger());

    const JsonNode scene = ParseValid(SceneText);
    // The comments of the sample are not in the tree, so they are gone from the written text; the
    // positions differ too, which equality ignores.
    EXPECT_EQ(ParseValid(JsonWriter::Write(scene)), scene);
}

TEST(JsonWriter, WritesDeterministicPrettyText)
{
    JsonNode child = JsonNode::MakeObject();
    child.Add("z", JsonNode(1));
    child.Add("a", JsonNode(2.5));
    JsonNode nested = JsonNode::MakeArray();
    nested.Push(std::move(child));
    nested.Push(JsonNode::MakeArray());
    JsonNode root = JsonNode::MakeObject();
    root.Add("text", JsonNode("say \"hi\"\n"));
    // Parsed rather than built by hand, so 1 enters as an integer and 2.0 does not; the output
    // must keep them apart.
    root.Add("vector", ParseValid("[1, 2.0, -3.5, true, null]"));
    root.Add("nested", std::move(nested));
    root.Add("empty", JsonNode::MakeObject());

    // An array of plain values stays on one line, while one that holds an object or array puts
    // each element on its own. Empty containers are written closed, without a line break inside.
    // Members come in the order they were added, so "z" stays before "a".
    EXPECT_EQ(JsonWriter::Write(root), "{\n"
                                       "  \"text\": \"say \\\"hi\\\"\\n\",\n"
                                       "  \"vector\": [1, 2.0, -3.5, true, null],\n"
                                       "  \"nested\": [\n"
                                       "    {\n"
                                       "      \"z\": 1,\n"
                                       "      \"a\": 2.5\n"
                                       "    },\n"
                                       "    []\n"
                                       "  ],\n"
                                       "  \"empty\": {}\n"
                                       "}\n");
    // A lone value at the top also ends with a newline.
    EXPECT_EQ(JsonWriter::Write(JsonNode(7)), "7\n");
}

} // namespace
} // namespace platform

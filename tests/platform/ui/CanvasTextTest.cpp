/*
 * Checks how canvas text is split into drawn lines and how wide a line is measured to be. Each
 * label gets a fixed rectangle, font size and wrapping mode, and the tests compare DrawnLines and
 * LineWidth with values worked out from the character advance. Changing the size or advance used
 * here moves the expected line breaks.
 */
#include "EngineFixture.h"

#include "platform/PlatformTypes.h"
#include "platform/core/SceneEntity.h"
#include "platform/core/TextForm.h"
#include "platform/ui/CanvasText.h"
#include "platform/ui/FontAsset.h"
#include "platform/ui/RectTransform.h"

#include <string>
#include <vector>

namespace loto::test {
namespace {

using platform::CanvasText;
using platform::TextWrapping;
using TextLines = std::vector<std::string>;

/// Text of font size 10 in the default metrics (5 units a character) in a rectangle 50 units wide: ten
/// characters to a line.
class CanvasTextTest : public EngineFixture {
protected:
    CanvasTextTest()
    {
        platform::RegisterPlatformTypes();
        LoadedScene();
    }

    CanvasText& TextOf(std::string content, TextWrapping wrapping)
    {
        platform::SceneEntity& entity = engine.CreateEntity("Label");
        platform::RectTransform::Require(entity).SetSize({50.0f, 100.0f});
        auto& text = entity.AddComponent<CanvasText>();
        text.fontSize = 10.0f;
        text.textWrappingMode = wrapping;
        text.SetText(std::move(content));
        return text;
    }
};

TEST_F(CanvasTextTest, EachWrappingModeBreaksAndFoldsAsItSays)
{
    struct Case {
        TextWrapping wrapping;
        std::string text;
        TextLines drawn;
    };
    // With Normal, "one two three" would be 13 characters or 65 units, so it breaks after "two",
    // while "three four" is exactly 50 units and still fits. A single word of 16 characters is too
    // wide but stays whole. Runs of spaces fold to one and an empty line is kept; the preserving
    // modes keep the spaces, even the one at a break.
    const Case cases[] = {
        {TextWrapping::Normal, "one two three four", {"one two", "three four"}},
        {TextWrapping::Normal, "a  b\n\nc", {"a b", "", "c"}},
        {TextWrapping::Normal, "unbreakablewords here", {"unbreakablewords", "here"}},
        {TextWrapping::NoWrap, "one two three four", {"one two three four"}},
        {TextWrapping::NoWrap, "  a   b  ", {"a b"}},
        {TextWrapping::PreserveWhitespace, "one two three", {"one two ", "three"}},
        {TextWrapping::PreserveWhitespaceNoWrap, "  one   two three four\nx ", {"  one   two three four", "x "}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(platform::ToText(c.wrapping) + ": " + c.text);
        EXPECT_EQ(TextOf(c.text, c.wrapping).DrawnLines(), c.drawn);
    }
}

TEST_F(CanvasTextTest, WidthsCountCodePointsInTheFontsAdvance)
{
    CanvasText& text = TextOf("", TextWrapping::Normal);
    // The three escaped bytes encode one code point, so the string counts as 4 characters at 5
    // units, giving 20; counting bytes would give 30. The space also ends the last hex escape,
    // which would otherwise swallow the letters.
    EXPECT_FLOAT_EQ(text.LineWidth("\xE2\x80\xA2 ab"), 20.0f);

    platform::FontAsset narrow;
    // A quarter of font size 10 is 2.5 units a character, so 20 characters fit in a line. "one two
    // three four" takes 18, or 45 units, and adding " five" would make 57.5.
    narrow.characterAdvance = 0.25f;
    text.font = &narrow;
    EXPECT_FLOAT_EQ(text.LineWidth("\xE2\x80\xA2 ab"), 10.0f);
    text.SetText("one two three four five");
    EXPECT_EQ(text.DrawnLines(), (TextLines{"one two three four", "five"}));
}

} // namespace
} // namespace loto::test

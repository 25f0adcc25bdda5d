/*
 * Turns a text component's string into the lines to be drawn. DrawnLines splits the text at line
 * feeds, folds spaces unless the mode preserves them, cuts each paragraph into runs and fills
 * lines greedily, measuring with LineWidth. Widths come from the metrics of the component's own
 * font or the default ones, and the limit from the entity's RectTransform. Nothing is cached, so
 * each call sees the current fields.
 */
#include "platform/ui/CanvasText.h"

#include "platform/core/SceneEntity.h"
#include "platform/ui/RectTransform.h"

#include <algorithm>
#include <limits>
#include <string_view>

namespace platform {

namespace {

bool IsSpace(char c) { return c == ' ' || c == '\t'; }

// Drops leading and trailing blanks and turns each inner run into one space, tabs included: "  a
// \t b " becomes "a b".
std::string FoldSpaces(std::string_view paragraph)
{
    std::string folded;
    for (char c : paragraph) {
        if (!IsSpace(c)) folded += c;
        else if (!folded.empty() && folded.back() != ' ') folded += ' ';
    }
    if (!folded.empty() && folded.back() == ' ') folded.pop_back();
    return folded;
}

/// The paragraph cut into runs of spaces and runs of other characters, in order.
std::vector<std::string_view> Runs(std::string_view paragraph)
{
    std::vector<std::string_view> runs;
    std::size_t start = 0;
    // Running one step past the end closes the last run; an empty paragraph yields no runs. The
    // views point into the caller's characters, which must outlive them.
    for (std::size_t i = 1; i <= paragraph.size(); ++i)
        if (i == paragraph.size() || IsSpace(paragraph[i]) != IsSpace(paragraph[start])) {
            runs.push_back(paragraph.substr(start, i - start));
            start = i;
        }
    return runs;
}

} // namespace

const FontAsset& CanvasText::Metrics() const
{
    const FontAsset* own = font.Get();
    return own ? *own : FontAsset::Default();
}

float CanvasText::LineWidth(std::string_view line) const
{
    // Skips UTF-8 continuation bytes (10xxxxxx), so a multi-byte character counts once. With the
    // default advance 0.5 and size 36, five characters measure 90.
    const auto codePoints = std::count_if(line.begin(), line.end(), [](char c) {
        return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    });
    return static_cast<float>(codePoints) * Metrics().characterAdvance * fontSize;
}

std::vector<std::string> CanvasText::DrawnLines() const
{
    const bool preserve = textWrappingMode == TextWrapping::PreserveWhitespace ||
                          textWrappingMode == TextWrapping::PreserveWhitespaceNoWrap;
    const bool wraps = textWrappingMode == TextWrapping::Normal || textWrappingMode == TextWrapping::PreserveWhitespace;
    const RectTransform* rect = Entity().GetComponent<RectTransform>();
    // An infinite width lets the loop below run unchanged when wrapping is off or the entity has
    // no rectangle.
    const float width = rect && wraps ? rect->Size().x : std::numeric_limits<float>::infinity();

    std::vector<std::string> lines;
    std::string_view rest = text;
    while (true) {
        const std::size_t feed = rest.find('\n');
        const std::string paragraph = preserve ? std::string(rest.substr(0, feed)) : FoldSpaces(rest.substr(0, feed));
        std::string line;
        bool lineHasWord = false;
        for (std::string_view run : Runs(paragraph)) {
            const bool space = IsSpace(run.front());
            // Breaks only before a word and only after an earlier one, so an overlong word is
            // never preceded by an empty line. At 18 per character and width 100, "aaa bbb"
            // measures 72 + 54 = 126 and splits.
            if (!space && lineHasWord && LineWidth(line) + LineWidth(run) > width) {
                if (!preserve) line.pop_back(); // the folded space before the word
                lines.push_back(std::move(line));
                line.clear();
            }
            line += run;
            lineHasWord = lineHasWord || !space;
        }
        // Pushed even when empty, so blank paragraphs, a trailing line feed and empty text each
        // give an empty line.
        lines.push_back(std::move(line));
        if (feed == std::string_view::npos) break;
        rest.remove_prefix(feed + 1);
    }
    return lines;
}

} // namespace platform

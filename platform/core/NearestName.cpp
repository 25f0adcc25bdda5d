/*
 * Scores each offered name by its edit distance from the misspelt one and keeps the nearest within
 * a limit that grows with the name's length.
 */
#include "platform/core/NearestName.h"

#include <algorithm>
#include <cctype>
#include <vector>

namespace platform {

namespace {

// The cast matters because std::tolower is undefined for negative values other than EOF.
char Lower(char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); }

/// Edits (insert, delete, change, swap of neighbours) that turn `a` into `b`, ignoring letter case.
std::size_t Distance(std::string_view a, std::string_view b)
{
    const std::size_t width = b.size() + 1;
    // Cell (i, j) holds the edits between the first i letters of `a` and the first j of `b`, so
    // the last cell is the answer.
    std::vector<std::size_t> table((a.size() + 1) * width);
    auto at = [&table, width](std::size_t i, std::size_t j) -> std::size_t& { return table[i * width + j]; };
    for (std::size_t i = 0; i <= a.size(); ++i) at(i, 0) = i;
    for (std::size_t j = 0; j <= b.size(); ++j) at(0, j) = j;
    for (std::size_t i = 1; i <= a.size(); ++i) {
        for (std::size_t j = 1; j <= b.size(); ++j) {
            const std::size_t change = Lower(a[i - 1]) == Lower(b[j - 1]) ? 0 : 1;
            at(i, j) = std::min({at(i - 1, j) + 1, at(i, j - 1) + 1, at(i - 1, j - 1) + change});
            // A swap of neighbours costs one edit: "wiat" to "wait" gives 1 here, where two
            // changes would give 2.
            if (i > 1 && j > 1 && Lower(a[i - 1]) == Lower(b[j - 2]) && Lower(a[i - 2]) == Lower(b[j - 1]))
                at(i, j) = std::min(at(i, j), at(i - 2, j - 2) + 1);
        }
    }
    return at(a.size(), b.size());
}

} // namespace

void NearestName::Consider(std::string_view candidate)
{
    if (candidate.empty() || candidate == _name) return;
    // A third of the name's letters, at least one: "wiat" finds "wait", "jum" finds no "quit".
    const std::size_t allowed = std::max<std::size_t>(1, (_name.size() + 2) / 3);
    const std::size_t distance = Distance(_name, candidate);
    if (distance > allowed) return;
    // An empty _best marks that nothing is held yet, since _distance starts at 0; the strict
    // comparison keeps the earlier of two equally near names.
    if (_best.empty() || distance < _distance) {
        _best = std::string(candidate);
        _distance = distance;
    }
}

std::string NearestName::SuggestionOf(std::string_view meant)
{
    return meant.empty() ? std::string() : "; did you mean '" + std::string(meant) + "'?";
}

} // namespace platform

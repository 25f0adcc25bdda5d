#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace platform {

/// Finds, among the valid names offered one by one, the one a misspelt name most likely meant.
///
/// Names are compared without regard to letter case, by the number of letters to insert, delete, change or
/// swap with a neighbour; a candidate counts only when that number is small for the name's length. Of equally
/// near candidates the first offered wins, so the result does not depend on hash order.
class NearestName {
public:
    explicit NearestName(std::string_view name) : _name(name) {}

    /// Offers one valid name.
    void Consider(std::string_view candidate);
    /// Offers every name of a range of names (or of objects with a `name` member).
    template <typename Range>
    NearestName& ConsiderAll(const Range& candidates)
    {
        for (const auto& candidate : candidates) {
            if constexpr (requires { candidate.name; }) Consider(candidate.name);
            else Consider(candidate);
        }
        return *this;
    }

    /// The nearest candidate, or "" when none is near enough.
    [[nodiscard]] const std::string& Best() const { return _best; }
    /// "; did you mean 'Best'?" for the end of an error line, or "" when no candidate is near enough.
    [[nodiscard]] std::string Suggestion() const { return SuggestionOf(_best); }
    /// "; did you mean 'meant'?", or "" when nothing is meant.
    [[nodiscard]] static std::string SuggestionOf(std::string_view meant);

private:
    std::string _name;
    std::string _best;
    std::size_t _distance = 0;
};

} // namespace platform

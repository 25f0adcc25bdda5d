#pragma once

#include "platform/core/EnumMember.h"

namespace platform {

/// How canvas text breaks its lines: `Normal` breaks at word boundaries where a line would overflow its
/// rectangle and folds runs of spaces into one; `NoWrap` breaks only at line feeds, folding spaces; the
/// two `PreserveWhitespace` modes keep every space, with and without automatic breaks.
enum class TextWrapping { Normal, NoWrap, PreserveWhitespace, PreserveWhitespaceNoWrap };

inline constexpr EnumMember<TextWrapping> TextWrappingMembers[] = {
    {"Normal", TextWrapping::Normal},
    {"NoWrap", TextWrapping::NoWrap},
    {"PreserveWhitespace", TextWrapping::PreserveWhitespace},
    {"PreserveWhitespaceNoWrap", TextWrapping::PreserveWhitespaceNoWrap},
};

} // namespace platform

#pragma once

namespace platform {

/// Reads, writes and follows references of one kind of authored field (specialised in FieldCodec.h).
template <typename M, typename Enable = void>
struct FieldCodec;

} // namespace platform

// A fingerprint of what frames draw, for determinism checks: every field of
// the draw list, positions rounded to 1/64 px and the other numbers (scales,
// angles, opacities, atlas coordinates) to 1/65536, so that a change meant
// to be invisible stays invisible and any other shows.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "runtime/draw_list.h"

namespace rt {

inline constexpr std::uint64_t draw_hash_start = 14695981039346656037ull;  // FNV-1a's offset

// FNV-1a over a text's bytes, from `hash` on.
std::uint64_t hash_text_bytes(std::string_view text, std::uint64_t hash = draw_hash_start);

// The hash so far, carried on over one more frame's list.
std::uint64_t hash_draw_list(std::uint64_t hash, const DrawList& list);

// 16 lowercase hex digits.
std::string hash_text(std::uint64_t hash);

}  // namespace rt

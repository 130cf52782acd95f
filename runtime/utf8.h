// UTF-8 a character at a time: what typing and the search pass around.
#pragma once
#include <cstddef>
#include <string_view>

namespace rt {

// Steps over one character from text[i]: its code point, or 0 for a broken
// sequence (one byte is stepped over then).
unsigned utf8_next(std::string_view text, std::size_t& i);

// Writes code point c's bytes to out; how many (1 to 4).
std::size_t utf8_encode(char32_t c, char out[4]);

}  // namespace rt

/*
 * Converts between UTF-8 bytes and code points, one character per call.
 */
#include "runtime/utf8.h"

namespace rt {

// Needs i < text.size(), as the first byte is read unchecked.
unsigned utf8_next(std::string_view text, std::size_t& i) {
  const auto c = static_cast<unsigned char>(text[i]);
  if (c < 0x80) {
    ++i;
    return c;
  }
  const std::size_t len = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 1;
  // The mask strips the length bits from the lead byte: for C3 A9, 0xC3 & 0x1F is 3, and the next
  // byte makes it 3 << 6 | 0x29 = 0xE9.
  unsigned code = len == 1 ? 0 : c & (0x7F >> len);
  // A stray continuation byte has len 1 and counts as broken; the size test keeps the loop inside
  // the text.
  bool whole = len > 1 && i + len <= text.size();
  for (std::size_t k = 1; whole && k < len; ++k) {
    const auto b = static_cast<unsigned char>(text[i + k]);
    whole = (b & 0xC0) == 0x80;
    code = code << 6 | (b & 0x3F);
  }
  i += whole ? len : 1;
  return whole ? code : 0;
}

std::size_t utf8_encode(char32_t c, char out[4]) {
  if (c < 0x80) {
    out[0] = static_cast<char>(c);
    return 1;
  }
  if (c < 0x800) {
    out[0] = static_cast<char>(0xC0 | (c >> 6));
    out[1] = static_cast<char>(0x80 | (c & 0x3F));
    return 2;
  }
  if (c < 0x10000) {
    out[0] = static_cast<char>(0xE0 | (c >> 12));
    out[1] = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out[2] = static_cast<char>(0x80 | (c & 0x3F));
    return 3;
  }
  out[0] = static_cast<char>(0xF0 | (c >> 18));
  out[1] = static_cast<char>(0x80 | ((c >> 12) & 0x3F));
  out[2] = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
  out[3] = static_cast<char>(0x80 | (c & 0x3F));
  return 4;
}

}  // namespace rt

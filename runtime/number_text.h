// Numbers as settings text: read and written the same way by every build of
// the app (the C library's own conversions, in the "C" locale the app never
// leaves), since the browser's C++ library has no floating-point charconv.
#pragma once
#include <cstddef>
#include <optional>
#include <string_view>

namespace rt {

// The double a decimal number spells, or nothing when the text is not wholly
// one or its value is out of range (overflow, or underflow to zero). The
// caller checks the grammar: this takes what strtod takes.
std::optional<double> number_from_text(std::string_view text);

// Writes the shortest digits that read back as the same finite double into
// out; whole numbers below 10^15 have no exponent ("120", not "1.2e+02").
// Returns the length, or 0 when value is not finite or out is too small.
std::size_t number_to_text(double value, char* out, std::size_t size);

}  // namespace rt

// Numbers as settings and session text: read and written the same way by
// every build of the app, by the runtime's own exact conversions (the
// browser's C++ library has no floating-point charconv, and the C library's
// printf and strtod would bring all their machinery into the web module).
// Both give exactly what the C library gives: the text is strtod's double and
// "%.*g"'s digits.
#pragma once
#include <cstddef>
#include <optional>
#include <string_view>

namespace rt {

// Why a text gave no number.
enum class NumberFault {
  not_a_number,  // not wholly a decimal number
  too_large,     // beyond the largest double
  too_small,     // not zero, but nearer 0 than the smallest double
};

// The double a decimal number spells (the nearest, ties to even, as strtod),
// or nothing when the text is not wholly one or its value is out of range
// (overflow, or underflow to zero), said in fault when given. A decimal
// number: an optional sign, digits with at most one point among them (at
// least one digit), then optionally e or E, an optional sign and digits.
// Nothing else: no spaces, hex, inf or nan.
std::optional<double> number_from_text(std::string_view text, NumberFault* fault = nullptr);

// Writes the shortest digits that read back as the same finite double into
// out, and a NUL after them; whole numbers below 10^15 have no exponent
// ("120", not "1.2e+02"; never "-0"), others are "%.*g" with the first
// precision from 1 to 17 that reads back ("0.1", "1e+20", "1.5e-07").
// Returns the length, or 0 when value is not finite or out is too small.
std::size_t number_to_text(double value, char* out, std::size_t size);

}  // namespace rt

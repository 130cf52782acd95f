#include "runtime/number_text.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace rt {

std::optional<double> number_from_text(std::string_view text) {
  if (text.empty()) return std::nullopt;
  const std::string terminated(text);  // strtod reads up to a NUL
  char* end = nullptr;
  errno = 0;
  const double value = std::strtod(terminated.c_str(), &end);
  if (end != terminated.c_str() + terminated.size() || !std::isfinite(value)) return std::nullopt;
  // ERANGE with a non-zero result is a subnormal number, which is exact enough
  // to keep; with zero it is an underflow.
  if (errno == ERANGE && value == 0) return std::nullopt;
  return value;
}

std::size_t number_to_text(double value, char* out, std::size_t size) {
  if (!std::isfinite(value) || size == 0) return 0;
  int n = 0;
  if (value == std::trunc(value) && std::fabs(value) < 1e15) {
    n = std::snprintf(out, size, "%.0f", value == 0 ? 0.0 : value);  // no "-0"
  } else {
    // 17 significant digits always read back; the first precision that does is the shortest.
    for (int precision = 1; precision <= 17; ++precision) {
      n = std::snprintf(out, size, "%.*g", precision, value);
      if (n <= 0 || static_cast<std::size_t>(n) >= size) return 0;
      if (std::strtod(out, nullptr) == value) break;
    }
  }
  if (n <= 0 || static_cast<std::size_t>(n) >= size) return 0;
  return static_cast<std::size_t>(n);
}

}  // namespace rt

// Holds the settings text's reader and writer against a second, separate
// reading of its dialect (ini_model.h), which can tell when the two agree on
// the wrong line. Any bytes, any section and key (names from the text itself,
// the app's own, names the writer must refuse) and any finite number: the
// reader reads what the model reads; the writer's text is byte for byte the
// model's; and the model reads the number back exactly from what was
// written.
#include <fuzzer/FuzzedDataProvider.h>

#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/ini.h"
#include "runtime/number_text.h"
#include "tests/fuzz/check.h"
#include "tests/fuzz/ini_model.h"

namespace {

bool same(std::optional<double> a, std::optional<double> b) {
  if (!a || !b) return !a && !b;
  return std::bit_cast<std::uint64_t>(*a) == std::bit_cast<std::uint64_t>(*b);
}

// Any finite double, with whole numbers, short fractions and the far ends
// of the range as likely as the rest.
double finite_from(std::uint64_t bits, std::uint8_t kind) {
  switch (kind % 4) {
    case 0: {
      const double d = std::bit_cast<double>(bits);
      if (std::isfinite(d)) return d;
      return static_cast<double>(static_cast<std::int64_t>(bits));
    }
    case 1:
      return static_cast<double>(static_cast<std::int32_t>(bits));
    case 2:
      return static_cast<double>(static_cast<std::int32_t>(bits)) / 1000;
    default:  // subnormal up to near the largest
      return std::ldexp(static_cast<double>((bits >> 11) | 1),
                        static_cast<int>(bits & 0x7FF) - 1100);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // The choices come off the input's end, so that a seed is a text with a
  // few bytes after it.
  FuzzedDataProvider in(data, size);
  const auto section_pick = in.ConsumeIntegral<std::uint8_t>();
  const auto key_pick = in.ConsumeIntegral<std::uint8_t>();
  const auto kind = in.ConsumeIntegral<std::uint8_t>();
  const auto bits = in.ConsumeIntegral<std::uint64_t>();
  const std::string text = in.ConsumeRemainingBytesAsString();

  std::vector<std::string> names = {"version", "number", "a b", "[x]", "k]", "",
                                    " a",      "a=b",    ";a",  "#a",  "[a", "caf\xC3\xA9"};
  for (std::string& n : model::names_in(text)) names.push_back(std::move(n));
  const std::string& section = names[section_pick % names.size()];
  const std::string& key = names[key_pick % names.size()];

  CHECK(same(rt::ini_read_number(text, section, key), model::read(text, section, key)));
  CHECK(
      same(rt::ini_read_number(text, "version", "number"), model::read(text, "version", "number")));

  const double value = finite_from(bits, kind);
  char digits[32];
  const std::size_t length = rt::number_to_text(value, digits, sizeof digits);
  CHECK(length > 0);
  const std::string_view number(digits, length);
  const std::string written = rt::ini_write_value(text, section, key, number);
  CHECK(written == model::write(text, section, key, number));
  if (model::writable(section, key, number))
    CHECK(model::read(written, section, key) == value);  // -0 is written as 0
  CHECK(same(rt::ini_read_number(written, section, key), model::read(written, section, key)));

  // Any value text, control bytes and all, goes where the model puts it.
  const std::string& other = names[(section_pick + key_pick) % names.size()];
  CHECK(rt::ini_write_value(text, section, key, other) == model::write(text, section, key, other));
  return 0;
}

// Fuzzes the settings text. Any bytes: the reader and the writer neither
// crash nor read anything but a finite number. Any text: writing 120 makes it
// read 120, writing it again changes nothing, and the writer changed at most
// the one key line or added new lines, every other line kept in order.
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
#include "runtime/settings.h"
#include "tests/fuzz/check.h"

namespace {

// Each line without its line end; a final line end starts no further line.
std::vector<std::string_view> lines_of(std::string_view text) {
  std::vector<std::string_view> out;
  while (!text.empty()) {
    const std::size_t nl = text.find('\n');
    std::string_view line = text.substr(0, nl);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    out.push_back(line);
    if (nl == std::string_view::npos) break;
    text.remove_prefix(nl + 1);
  }
  return out;
}

// Whether `part`, leaving out at most `skips` (0 or 1) of its lines, appears
// in `whole` in order.
bool kept_in_order(const std::vector<std::string_view>& part,
                   const std::vector<std::string_view>& whole, int skips) {
  const std::size_t n = part.size(), m = whole.size(), none = m + 1;
  // ahead[i]: where in whole the greedy match of part[0, i) ends.
  std::vector<std::size_t> ahead(n + 1, none);
  ahead[0] = 0;
  for (std::size_t i = 0, j = 0; i < n; ++i) {
    while (j < m && whole[j] != part[i]) ++j;
    if (j == m) break;
    ahead[i + 1] = ++j;
  }
  if (ahead[n] != none) return true;
  if (skips == 0) return false;
  // behind[i]: where in whole the greedy match of part[i, n) from the end starts.
  std::vector<std::size_t> behind(n + 1, none);
  behind[n] = m;
  for (std::size_t i = n, j = m; i > 0; --i) {
    while (j > 0 && whole[j - 1] != part[i - 1]) --j;
    if (j == 0) break;
    behind[i - 1] = --j;
  }
  for (std::size_t k = 0; k < n; ++k)
    if (ahead[k] != none && behind[k + 1] != none && ahead[k] <= behind[k + 1]) return true;
  return false;
}

void check_write(std::string_view text, std::string_view section, std::string_view key) {
  const std::string written = rt::ini_write_value(text, section, key, "120");
  CHECK(rt::ini_read_number(written, section, key) == 120.0);
  CHECK(rt::ini_write_value(written, section, key, "120") == written);
  CHECK(rt::ini_is_text(written) || written.size() > rt::settings_size_limit);

  // One contiguous change: text = P M S and written = P N S.
  std::size_t p = 0;
  while (p < text.size() && p < written.size() && text[p] == written[p]) ++p;
  std::size_t s = 0;
  while (s < text.size() - p && s < written.size() - p &&
         text[text.size() - 1 - s] == written[written.size() - 1 - s])
    ++s;
  const std::string_view removed = text.substr(p, text.size() - p - s);
  CHECK(removed.find('\n') == std::string_view::npos);  // within one line

  // A byte order mark stays in front and is not part of the first line.
  constexpr std::string_view mark = "\xEF\xBB\xBF";
  const bool marked = text.starts_with(mark);
  CHECK(std::string_view(written).starts_with(mark) == marked);
  const std::size_t skip = marked ? mark.size() : 0;
  const std::vector<std::string_view> before = lines_of(text.substr(skip)),
                                      after = lines_of(std::string_view(written).substr(skip));
  CHECK(after.size() >= before.size() && after.size() <= before.size() + 2);
  if (after.size() == before.size()) {
    CHECK(kept_in_order(before, after, 1));  // the key line's value replaced
  } else {
    CHECK(removed.empty());  // only lines added
    CHECK(kept_in_order(before, after, 0));
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  struct Names {
    std::string_view section, key;
  };
  // The app's own, and names with spaces and brackets inside.
  const Names names[] = {{"version", "number"}, {"a b", "c d"}, {"[x]", "k]"}};
  const bool is_text = rt::ini_is_text(text);
  for (const Names& n : names) {
    const std::optional<double> number = rt::ini_read_number(text, n.section, n.key);
    CHECK(!number || std::isfinite(*number));
    if (is_text)
      check_write(text, n.section, n.key);
    else
      rt::ini_write_value(text, n.section, n.key, "120");
  }
  return 0;
}

/*
 * Reads and edits settings text by splitting it into lines that keep their own line ends and
 * joining them again, so whatever is not edited comes back byte for byte. Reading and writing find
 * their line by the same steps, the first section of that name and then the first key of that name
 * in it, so a written value is the one read back. Names or values that would break the line
 * structure leave the text as it was.
 */
#include "tests/fuzz/ini_model.h"

#include <charconv>
#include <cstddef>

namespace model {
namespace {

constexpr std::string_view mark = "\xEF\xBB\xBF";

struct Line {
  std::string content;
  std::string end;  // "\n", "\r\n", or "" for a last line without one
};

struct Text {
  bool marked = false;
  std::vector<Line> lines;
};

Text split(std::string_view text) {
  Text out;
  out.marked = text.substr(0, mark.size()) == mark;
  if (out.marked) text.remove_prefix(mark.size());
  while (!text.empty()) {
    const std::size_t nl = text.find('\n');
    if (nl == std::string_view::npos) {
      out.lines.push_back({std::string(text), ""});
      break;
    }
    // A carriage return counts as part of the end only right before a newline. "a\r\nb\r" gives
    // "a" with "\r\n", then "b\r" with no end.
    const bool crlf = nl > 0 && text[nl - 1] == '\r';
    out.lines.push_back({std::string(text.substr(0, crlf ? nl - 1 : nl)), crlf ? "\r\n" : "\n"});
    text.remove_prefix(nl + 1);
  }
  return out;
}

// A last line's new end: one that cannot join a carriage return before it.
void end_last_line(Text& text, const std::string& end) {
  // Callers make sure there is at least one line.
  Line& last = text.lines.back();
  if (!last.end.empty()) return;
  // Adding "\n" to "b\r" would read back as "b" ended by "\r\n", losing a byte of content; "\r\n"
  // keeps "b\r" whole.
  last.end = !last.content.empty() && last.content.back() == '\r' ? "\r\n" : end;
}

std::string join(const Text& text) {
  std::string out(text.marked ? mark : "");
  for (const Line& line : text.lines) out += line.content + line.end;
  return out;
}

bool blank(char c) { return c == ' ' || c == '\t'; }
// Without the cast, bytes from 0x80 up would be negative where char is signed, and UTF-8 names
// would count as control characters.
bool control(char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7F; }

std::size_t first_unblank(std::string_view s, std::size_t from) {
  while (from < s.size() && blank(s[from])) ++from;
  return from;
}
std::size_t past_last_unblank(std::string_view s, std::size_t down_to) {
  std::size_t end = s.size();
  while (end > down_to && blank(s[end - 1])) --end;
  return end;
}
std::string_view trimmed(std::string_view s) {
  const std::size_t b = first_unblank(s, 0);
  return s.substr(b, past_last_unblank(s, b) - b);
}

// What one line is to the dialect.
struct Meaning {
  enum { nothing, header, key } kind = nothing;
  // Points into the line it was read from, so it is valid only while that line is unchanged.
  std::string_view name;
  std::size_t value_from = 0, value_to = 0;  // a key's value in the line, spaces left out
};

Meaning meaning_of(std::string_view line) {
  const std::string_view t = trimmed(line);
  if (t.empty() || t[0] == ';' || t[0] == '#') return {};
  // A line opening with a bracket is never a key: "[a=1" and "[a]=1" mean nothing, and neither
  // ends a section.
  if (t[0] == '[') {
    if (t.size() < 2 || t.back() != ']') return {};
    return {Meaning::header, trimmed(t.substr(1, t.size() - 2)), 0, 0};
  }
  const std::size_t eq = line.find('=');
  if (eq == std::string_view::npos || trimmed(line.substr(0, eq)).empty()) return {};
  // Offsets count from the start of the untrimmed line, so that write can cut it there. "a = b=c"
  // gives 4 to 7, as only the first '=' divides. With no value, as in "a=" and two spaces, both
  // are 4, the line's end.
  const std::size_t from = first_unblank(line, eq + 1);
  return {Meaning::key, trimmed(line.substr(0, eq)), from, past_last_unblank(line, from)};
}

// The lines [first, last) of the first section of a name; first is past its
// header, and first == 0 when there is no such section.
struct Section {
  std::size_t header = 0, first = 0, last = 0;
};

Section find_section(const Text& text, std::string_view name) {
  for (std::size_t i = 0; i < text.lines.size(); ++i) {
    const Meaning m = meaning_of(text.lines[i].content);
    if (m.kind != Meaning::header || m.name != name) continue;
    std::size_t end = i + 1;
    // Any header ends the section, even one repeating its name, so keys under a second header of
    // that name are not found.
    while (end < text.lines.size() && meaning_of(text.lines[end].content).kind != Meaning::header)
      ++end;
    return {i, i + 1, end};
  }
  return {};
}

std::optional<std::size_t> find_key(const Text& text, const Section& s, std::string_view key) {
  for (std::size_t i = s.first; i < s.last; ++i) {
    const Meaning m = meaning_of(text.lines[i].content);
    if (m.kind == Meaning::key && m.name == key) return i;
  }
  return std::nullopt;
}

bool digit(char c) { return c >= '0' && c <= '9'; }

std::optional<double> number(std::string_view s) {
  if (s.size() >= 2 && s.front() == '"' && s.back() == '"') s = s.substr(1, s.size() - 2);
  // The shape is checked by hand because from_chars would also take "inf" and "nan" and stop
  // quietly at trailing text. "1." and ".5" pass, while "." has no digits and "1e" no exponent.
  std::size_t i = 0, digits = 0;
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
  for (; i < s.size() && digit(s[i]); ++i) ++digits;
  if (i < s.size() && s[i] == '.')
    for (++i; i < s.size() && digit(s[i]); ++i) ++digits;
  if (digits == 0) return std::nullopt;
  if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
    ++i;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
    if (i == s.size() || !digit(s[i])) return std::nullopt;
    while (i < s.size() && digit(s[i])) ++i;
  }
  if (i != s.size()) return std::nullopt;
  // from_chars takes no '+'; it reports both overflow and underflow to zero
  // as out of range.
  if (s[0] == '+') s.remove_prefix(1);
  double value = 0;
  const auto [end, error] = std::from_chars(s.data(), s.data() + s.size(), value);
  if (error != std::errc() || end != s.data() + s.size()) return std::nullopt;
  return value;
}

// Reading trims names, so one with a blank at either end could never match again. Brackets are
// fine in a section: "[x]" is written as "[[x]]" and loses just the outer pair when read.
bool name_ok(std::string_view name) {
  if (name.empty() || blank(name.front()) || blank(name.back())) return false;
  for (char c : name)
    if (control(c)) return false;
  return true;
}

// A key "a=b" would read back as "a", and the refused first characters would make the line a
// comment or a header.
bool key_ok(std::string_view key) {
  return name_ok(key) && key.find('=') == std::string_view::npos && key[0] != ';' &&
         key[0] != '#' && key[0] != '[';
}

bool value_ok(std::string_view value) {
  for (char c : value)
    if (c != '\t' && control(c)) return false;
  return true;
}

}  // namespace

std::optional<double> read(std::string_view text, std::string_view section, std::string_view key) {
  const Text t = split(text);
  const Section s = find_section(t, section);
  if (s.first == 0) return std::nullopt;
  const std::optional<std::size_t> at = find_key(t, s, key);
  if (!at) return std::nullopt;
  const std::string& line = t.lines[*at].content;
  const Meaning m = meaning_of(line);
  return number(std::string_view(line).substr(m.value_from, m.value_to - m.value_from));
}

bool writable(std::string_view section, std::string_view key, std::string_view value) {
  return name_ok(section) && key_ok(key) && value_ok(value);
}

std::string write(std::string_view text, std::string_view section, std::string_view key,
                  std::string_view value) {
  if (!writable(section, key, value)) return std::string(text);
  Text t = split(text);
  // New lines take the first line's end, or "\n" if it has none.
  const std::string end = t.lines.empty() || t.lines[0].end.empty() ? "\n" : t.lines[0].end;
  const Line key_line{std::string(key) + "=" + std::string(value), end};

  const Section s = find_section(t, section);
  if (s.first == 0) {
    if (!t.lines.empty()) end_last_line(t, end);
    t.lines.push_back({"[" + std::string(section) + "]", end});
    t.lines.push_back(key_line);
    return join(t);
  }
  if (const std::optional<std::size_t> at = find_key(t, s, key)) {
    std::string& line = t.lines[*at].content;
    const Meaning m = meaning_of(line);
    // Only the value's span changes: "k = 1 ; x" has the value "1 ; x", all of which goes, while
    // the spaces around it stay.
    line = line.substr(0, m.value_from) + std::string(value) + line.substr(m.value_to);
    return join(t);
  }
  // The new key goes below the section's last key, or its header if it has none, so blank lines
  // and comments before the next section stay below it. For "[s]", "a=1", "", "[t]" it lands at
  // index 2.
  std::size_t after = s.header;
  for (std::size_t i = s.first; i < s.last; ++i)
    if (meaning_of(t.lines[i].content).kind == Meaning::key) after = i;
  // Without an end on the text's last line, the new key would run on from it.
  if (after + 1 == t.lines.size()) end_last_line(t, end);
  t.lines.insert(t.lines.begin() + static_cast<std::ptrdiff_t>(after) + 1, key_line);
  return join(t);
}

std::vector<std::string> names_in(std::string_view text) {
  std::vector<std::string> out;
  for (const Line& line : split(text).lines) {
    const Meaning m = meaning_of(line.content);
    // Copied, since the views point into lines that are gone after the loop. Repeated names stay
    // repeated.
    if (m.kind != Meaning::nothing) out.emplace_back(m.name);
  }
  return out;
}

}  // namespace model

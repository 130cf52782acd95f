#include "runtime/ini.h"

#include <cmath>
#include <cstddef>

#include "runtime/number_text.h"
#include "runtime/settings.h"

namespace rt {
namespace {

// Some editors start a UTF-8 file with a byte order mark; it is not part of
// the first line.
constexpr std::string_view byte_order_mark = "\xEF\xBB\xBF";

bool is_blank(char c) { return c == ' ' || c == '\t'; }
bool is_control(char c) {
  const auto u = static_cast<unsigned char>(c);
  return u < 0x20 || u == 0x7F;
}

std::string_view trim(std::string_view s) {
  while (!s.empty() && is_blank(s.front())) s.remove_prefix(1);
  while (!s.empty() && is_blank(s.back())) s.remove_suffix(1);
  return s;
}

// A line's content is [begin, end); the next line starts at next, so
// end == next only for a last line without a line end.
struct Line {
  std::size_t begin = 0, end = 0, next = 0;
};

// Walks the lines of a text in order. The reader and the writer both see
// the text through this and parse_line, so they always agree on which line
// holds a key.
class Lines {
 public:
  explicit Lines(std::string_view text)
      : text_(text), pos_(text.starts_with(byte_order_mark) ? byte_order_mark.size() : 0) {}

  bool next(Line& line) {
    if (pos_ >= text_.size()) return false;
    const std::size_t nl = text_.find('\n', pos_);
    line.begin = pos_;
    if (nl == std::string_view::npos) {
      line.end = line.next = text_.size();
    } else {
      line.end = nl > pos_ && text_[nl - 1] == '\r' ? nl - 1 : nl;
      line.next = nl + 1;
    }
    pos_ = line.next;
    return true;
  }

 private:
  std::string_view text_;
  std::size_t pos_;
};

struct Parsed {
  enum class Kind { other, section, key };
  Kind kind = Kind::other;
  std::string_view name;                       // the section's or the key's
  std::size_t value_begin = 0, value_end = 0;  // a key's trimmed value, in the text
};

Parsed parse_line(std::string_view text, const Line& line) {
  using Kind = Parsed::Kind;
  const std::string_view content = text.substr(line.begin, line.end - line.begin);
  const std::string_view t = trim(content);
  if (t.empty() || t.front() == ';' || t.front() == '#') return {};
  if (t.front() == '[') {
    if (t.size() < 2 || t.back() != ']') return {};
    return {Kind::section, trim(t.substr(1, t.size() - 2))};
  }
  const std::size_t eq = content.find('=');
  if (eq == std::string_view::npos) return {};
  const std::string_view key = trim(content.substr(0, eq));
  if (key.empty()) return {};
  std::size_t vb = eq + 1, ve = content.size();
  while (vb < ve && is_blank(content[vb])) ++vb;
  while (ve > vb && is_blank(content[ve - 1])) --ve;
  return {Kind::key, key, line.begin + vb, line.begin + ve};
}

// Where [section] key is in a text, or where it would go.
struct Place {
  bool section_found = false;
  bool key_found = false;
  std::size_t value_begin = 0, value_end = 0;  // the key's value, when found
  std::size_t insert_at = 0;                   // after the section's last key line or header
  bool insert_needs_line_end = false;          // that line is the last and has no line end
};

Place locate(std::string_view text, std::string_view section, std::string_view key) {
  using Kind = Parsed::Kind;
  Place place;
  Lines lines(text);
  Line line;
  while (lines.next(line)) {
    const Parsed p = parse_line(text, line);
    if (p.kind == Kind::section) {
      if (place.section_found) break;  // only the first section of the name counts
      if (p.name != section) continue;
      place.section_found = true;
    } else if (!place.section_found || p.kind != Kind::key) {
      continue;
    } else if (p.name == key) {
      place.key_found = true;
      place.value_begin = p.value_begin;
      place.value_end = p.value_end;
      return place;
    }
    place.insert_at = line.next;
    place.insert_needs_line_end = line.end == line.next;
  }
  return place;
}

std::optional<double> parse_number(std::string_view s) {
  if (s.size() >= 2 && s.front() == '"' && s.back() == '"') s = s.substr(1, s.size() - 2);
  // Checked by hand first: the C library alone would also take hex, "inf", "nan"
  // and a number followed by anything.
  std::size_t i = 0;
  const auto digits = [&] {
    const std::size_t from = i;
    while (i < s.size() && s[i] >= '0' && s[i] <= '9') ++i;
    return i - from;
  };
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
  std::size_t mantissa = digits();
  if (i < s.size() && s[i] == '.') {
    ++i;
    mantissa += digits();
  }
  if (mantissa == 0) return std::nullopt;
  if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
    ++i;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
    if (digits() == 0) return std::nullopt;
  }
  if (i != s.size()) return std::nullopt;

  // Out of range (overflow, or underflow to zero) cannot be the number written.
  return number_from_text(s);
}

bool has_control(std::string_view s) {
  for (char c : s)
    if (is_control(c)) return true;
  return false;
}

// A name the reader finds again exactly as written.
bool is_name(std::string_view name) {
  return !name.empty() && !is_blank(name.front()) && !is_blank(name.back()) && !has_control(name);
}

bool is_key(std::string_view key) {
  return is_name(key) && key.find('=') == std::string_view::npos && key.front() != ';' &&
         key.front() != '#' && key.front() != '[';
}

bool is_value(std::string_view value) {
  for (char c : value)
    if (c != '\t' && is_control(c)) return false;
  return true;
}

// New lines end the way the text's first line does.
std::string_view line_end_of(std::string_view text) {
  const std::size_t nl = text.find('\n');
  return nl != std::string_view::npos && nl > 0 && text[nl - 1] == '\r' ? "\r\n" : "\n";
}

// The line end given to a text's last line, which has none: after a carriage
// return a \n would make a \r\n of it and change the line, a \r\n does not.
std::string_view end_for_last_line(std::string_view text, std::string_view eol) {
  return text.ends_with('\r') ? "\r\n" : eol;
}

}  // namespace

// Editors and this app write tabs and line ends, never other control bytes:
// a NUL, an escape or a carriage return outside a CRLF means the bytes are
// binary or damaged, and are better kept whole than edited. Bytes from 0x80
// up are letters in UTF-8 or an older code page and are welcome in comments.
bool ini_is_text(std::string_view bytes) {
  if (bytes.size() > settings_size_limit) return false;
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    const char c = bytes[i];
    if (c == '\t' || c == '\n') continue;
    if (c == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') continue;
    if (is_control(c)) return false;
  }
  return true;
}

std::optional<double> ini_read_number(std::string_view text, std::string_view section,
                                      std::string_view key) {
  const Place place = locate(text, section, key);
  if (!place.key_found) return std::nullopt;
  return parse_number(text.substr(place.value_begin, place.value_end - place.value_begin));
}

std::optional<std::string_view> ini_read_value(std::string_view text, std::string_view section,
                                               std::string_view key) {
  const Place place = locate(text, section, key);
  if (!place.key_found) return std::nullopt;
  return text.substr(place.value_begin, place.value_end - place.value_begin);
}

std::string ini_write_value(std::string_view text, std::string_view section, std::string_view key,
                            std::string_view value) {
  std::string out(text);
  if (!is_name(section) || !is_key(key) || !is_value(value)) return out;
  const std::string_view eol = line_end_of(text);
  const Place place = locate(text, section, key);
  if (place.key_found) {
    out.replace(place.value_begin, place.value_end - place.value_begin, value);
    return out;
  }
  std::string added;
  if (place.section_found) {
    if (place.insert_needs_line_end) added += end_for_last_line(text, eol);
    added.append(key).append("=").append(value).append(eol);
    out.insert(place.insert_at, added);
    return out;
  }
  const std::string_view body =
      text.starts_with(byte_order_mark) ? text.substr(byte_order_mark.size()) : text;
  if (!body.empty() && body.back() != '\n') added += end_for_last_line(text, eol);
  added.append("[").append(section).append("]").append(eol);
  added.append(key).append("=").append(value).append(eol);
  out += added;
  return out;
}

}  // namespace rt

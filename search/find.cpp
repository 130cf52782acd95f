#include "search/find.h"

#include <array>
#include <string>
#include <vector>

#include "runtime/utf8.h"
#include "tree/everyday_words.h"

namespace search {

namespace {

// The plain letter of a Latin-1 or Latin Extended-A letter, or nothing.
std::string_view plain_letter(unsigned code) {
  static constexpr std::string_view latin1[] = {
      "a", "a", "a", "a", "a", "a", "ae", "c", "e", "e", "e", "e", "i", "i", "i",  "i",   // C0-CF
      "d", "n", "o", "o", "o", "o", "o",  "",  "o", "u", "u", "u", "u", "y", "th", "ss",  // D0-DF
  };
  if (code >= 0xC0 && code <= 0xDF) return latin1[code - 0xC0];
  if (code >= 0xE0 && code <= 0xFF) return code == 0xF7 ? "" : latin1[code - 0xE0];
  if (code >= 0x100 && code <= 0x17F) {
    // Extended-A comes in case pairs of one base letter each, in runs.
    static constexpr struct {
      unsigned first, last;
      const char* letter;
    } runs[] = {
        {0x100, 0x105, "a"}, {0x106, 0x10D, "c"},  {0x10E, 0x111, "d"}, {0x112, 0x11B, "e"},
        {0x11C, 0x123, "g"}, {0x124, 0x127, "h"},  {0x128, 0x131, "i"}, {0x132, 0x133, "ij"},
        {0x134, 0x135, "j"}, {0x136, 0x138, "k"},  {0x139, 0x142, "l"}, {0x143, 0x14B, "n"},
        {0x14C, 0x151, "o"}, {0x152, 0x153, "oe"}, {0x154, 0x159, "r"}, {0x15A, 0x161, "s"},
        {0x162, 0x167, "t"}, {0x168, 0x173, "u"},  {0x174, 0x175, "w"}, {0x176, 0x178, "y"},
        {0x179, 0x17E, "z"}, {0x17F, 0x17F, "s"}};
    for (const auto& r : runs)
      if (code >= r.first && code <= r.last) return r.letter;
  }
  return "";
}

struct Folded {
  std::size_t node = 0;  // index in tree::nodes
  std::string text;      // folded
};

struct Index {
  std::vector<Folded> names, definitions, everyday;
};

std::string folded(std::string_view text) {
  std::string out(text.size() * 2 + 1, '\0');
  out.resize(fold(text, out.data(), out.size()));
  return out;
}

const Index& index() {
  static const Index built = [] {
    Index ix;
    for (std::size_t i = 0; i < tree::nodes.size(); ++i) {
      const tree::Node& n = tree::nodes[i];
      if (n.id == tree::root_id) continue;
      ix.names.push_back({i, folded(n.label)});
      if (!n.definition.empty()) ix.definitions.push_back({i, folded(n.definition)});
    }
    for (const tree::EverydayWord& e : tree::everyday_words())
      for (std::size_t i = 0; i < tree::nodes.size(); ++i)
        if (tree::nodes[i].label == e.label) ix.everyday.push_back({i, folded(e.words)});
    return ix;
  }();
  return built;
}

bool starts_with(std::string_view text, std::string_view start) {
  return text.substr(0, start.size()) == start;
}

// Whether some word of text starts with start.
bool word_starts_with(std::string_view text, std::string_view start) {
  for (std::size_t at = 0;; ++at) {
    if (starts_with(text.substr(at), start)) return true;
    at = text.find(' ', at);
    if (at == std::string_view::npos) return false;
  }
}

// Whether each word of the query starts a word of the text.
bool every_word_starts_one(std::string_view text, std::string_view query) {
  while (!query.empty()) {
    const std::size_t end = query.find(' ');
    if (!word_starts_with(text, query.substr(0, end))) return false;
    if (end == std::string_view::npos) break;
    query.remove_prefix(end + 1);
  }
  return true;
}

struct Paths {
  std::array<std::string, tree::node_count> path, spoken;
};

const Paths& paths() {
  static const Paths built = [] {
    Paths p;
    for (std::size_t i = 0; i < tree::nodes.size(); ++i) {
      const tree::Node& n = tree::nodes[i];
      std::string path;
      for (const tree::Node* up = tree::find_node(n.parent); up && up->id != tree::root_id;
           up = tree::find_node(up->parent))
        path = std::string(up->label) + (path.empty() ? "" : " ~ ") + path;
      p.spoken[i] = std::string(n.label) + (path.empty() ? "" : " \u2014 " + path);
      p.path[i] = std::move(path);
    }
    return p;
  }();
  return built;
}

std::size_t index_of(const tree::Node& node) {
  return static_cast<std::size_t>(&node - tree::nodes.data());
}

}  // namespace

std::string_view path_of(const tree::Node& node) { return paths().path[index_of(node)]; }
std::string_view spoken_of(const tree::Node& node) { return paths().spoken[index_of(node)]; }

std::size_t plain_text(std::string_view utf8, char* out, std::size_t cap) {
  std::size_t n = 0;
  for (std::size_t i = 0; i < utf8.size();) {
    const unsigned code = rt::utf8_next(utf8, i);
    const std::string_view letter =
        code >= 0x20 && code < 0x7F ? std::string_view(&utf8[i - 1], 1) : plain_letter(code);
    for (char c : letter.empty() ? std::string_view("?") : letter)
      if (n < cap) out[n++] = c;
  }
  return n;
}

std::size_t fold(std::string_view text, char* out, std::size_t cap) {
  std::size_t n = 0;
  bool space = true;  // nothing yet, or a space last: no space to add
  const auto put = [&](std::string_view s) {
    for (char c : s) {
      if (c == ' ') {
        if (space) continue;
        space = true;
      } else {
        space = false;
      }
      if (n < cap) out[n++] = c;
    }
  };
  for (std::size_t i = 0; i < text.size();) {
    const auto c = static_cast<unsigned char>(text[i]);
    if (c < 0x80) {
      ++i;
      const char lower =
          c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : static_cast<char>(c);
      const bool kept = (lower >= 'a' && lower <= 'z') || (lower >= '0' && lower <= '9');
      put(kept ? std::string_view(&lower, 1) : " ");
      continue;
    }
    const std::string_view letter = plain_letter(rt::utf8_next(text, i));
    put(letter.empty() ? " " : letter);
  }
  if (n > 0 && out[n - 1] == ' ') --n;
  return n;
}

std::size_t find(std::string_view query, std::span<Result> out) {
  std::array<char, max_query> buffer{};
  const std::string_view q(buffer.data(),
                           fold(query.substr(0, max_query), buffer.data(), buffer.size()));
  if (q.empty() || out.empty()) return 0;
  const Index& ix = index();
  std::array<bool, tree::node_count> taken{};
  std::size_t count = 0;
  const auto add = [&](std::size_t node, Match m) {
    if (taken[node] || count == out.size()) return;
    taken[node] = true;
    out[count++] = {&tree::nodes[node], m};
  };
  for (const Folded& f : ix.names)
    if (f.text == q) add(f.node, Match::name);
  for (const Folded& f : ix.names)
    if (starts_with(f.text, q)) add(f.node, Match::name_start);
  for (const Folded& f : ix.names)
    if (word_starts_with(f.text, q)) add(f.node, Match::word_start);
  for (const Folded& f : ix.names)
    if (f.text.find(q) != std::string::npos) add(f.node, Match::within_name);
  if (q.size() >= 2)
    for (const Folded& f : ix.definitions)
      if (every_word_starts_one(f.text, q)) add(f.node, Match::definition);
  // An everyday word found by its start, or a longer one that the query goes
  // on from ("smoked salmon" finds "smoke").
  for (const Folded& f : ix.everyday)
    if (word_starts_with(f.text, q) || (f.text.size() >= 4 && starts_with(q, f.text)))
      add(f.node, Match::everyday);
  return count;
}

}  // namespace search

#include "search/find.h"

#include <array>
#include <memory>
#include <string>

#include "lexicon/language.h"
#include "runtime/utf8.h"
#include "search/index.h"
#include "search/word_forms.h"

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
  // Vietnamese: ơ, ư, and the letters with two marks stacked.
  if (code == 0x1A0 || code == 0x1A1) return "o";
  if (code == 0x1AF || code == 0x1B0) return "u";
  if (code >= 0x1EA0 && code <= 0x1EF9) {
    static constexpr struct {
      unsigned last;
      const char* letter;
    } runs[] = {{0x1EB7, "a"}, {0x1EC7, "e"}, {0x1ECB, "i"},
                {0x1EE3, "o"}, {0x1EF1, "u"}, {0x1EF9, "y"}};
    for (const auto& r : runs)
      if (code <= r.last) return r.letter;
  }
  return "";
}

// Chinese, Japanese and Korean, whose words run on without spaces: each of
// their characters is searched as a word of its own, so a query finds them
// within words.
bool searched_alone(unsigned c) {
  return (c >= 0x1100 && c <= 0x11FF) || (c >= 0x3040 && c <= 0x30FF && c != 0x30FB) ||
         (c >= 0x3130 && c <= 0x318F) || (c >= 0x31F0 && c <= 0x31FF) ||
         (c >= 0x3400 && c <= 0x4DBF) || (c >= 0x4E00 && c <= 0x9FFF) ||
         (c >= 0xAC00 && c <= 0xD7AF) || (c >= 0xF900 && c <= 0xFAFF);
}

// Half-width katakana as their full-width forms, a following voicing mark
// joined to the kana it voices: ｶﾞ is ガ.
unsigned full_width_kana(unsigned c, unsigned next, bool& joined) {
  static constexpr char16_t kana[] =
      u"ヲァィゥェォャュョッーアイウエオカキクケコサシスセソタチツテト"
      u"ナニヌネノハヒフヘホマミムメモヤユヨラリルレロワン";
  joined = false;
  if (c < 0xFF66 || c > 0xFF9D) return c;
  const unsigned full = kana[c - 0xFF66];
  const bool voiced = (full >= u'カ' && full <= u'ト') || (full >= u'ハ' && full <= u'ホ');
  const bool half = full >= u'ハ' && full <= u'ホ';
  if (next == 0xFF9E && voiced) {
    joined = true;
    return full + 1;
  }
  if (next == 0xFF9E && full == u'ウ') {
    joined = true;
    return u'ヴ';
  }
  if (next == 0xFF9F && half) {
    joined = true;
    return full + 2;
  }
  return full;
}

struct Paths {
  std::array<std::string, lexicon::node_count> path, spoken;
};

// Each language's, made the first time it is asked for, in its labels.
const Paths& paths() {
  static std::array<std::unique_ptr<Paths>, lexicon::languages.size()> built;
  const lexicon::Language* language = lexicon::language();
  std::unique_ptr<Paths>& slot = built[static_cast<std::size_t>(language ? language->index : 0)];
  if (slot) return *slot;
  slot = std::make_unique<Paths>();
  Paths& p = *slot;
  for (std::size_t i = 0; i < lexicon::nodes.size(); ++i) {
    const lexicon::Node& n = lexicon::nodes[i];
    std::string path;
    for (const lexicon::Node* up = lexicon::find_node(n.parent); up && up->id != lexicon::root_id;
         up = lexicon::find_node(up->parent))
      path = std::string(lexicon::shown(up->label)) + (path.empty() ? "" : " ~ ") + path;
    p.spoken[i] = std::string(lexicon::shown(n.label)) + (path.empty() ? "" : " \u2014 " + path);
    p.path[i] = std::move(path);
  }
  return p;
}

std::size_t index_of(const lexicon::Node& node) {
  return static_cast<std::size_t>(&node - lexicon::nodes.data());
}

}  // namespace

std::string_view path_of(const lexicon::Node& node) { return paths().path[index_of(node)]; }
std::string_view spoken_of(const lexicon::Node& node) { return paths().spoken[index_of(node)]; }

// Printable ASCII keeps its case, while accented letters come out as small plain ones; what has no
// plain letter, a broken byte included, becomes "?". Output stops at cap without a terminating
// zero, and the return value is the length written.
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
  const auto ascii = [&](unsigned c) {
    const char lower =
        c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : static_cast<char>(c);
    const bool kept = (lower >= 'a' && lower <= 'z') || (lower >= '0' && lower <= '9');
    put(kept ? std::string_view(&lower, 1) : " ");
  };
  for (std::size_t i = 0; i < text.size();) {
    const auto c = static_cast<unsigned char>(text[i]);
    if (c < 0x80) {
      ++i;
      ascii(c);
      continue;
    }
    unsigned code = rt::utf8_next(text, i);
    if (code >= 0x300 && code <= 0x36F) continue;  // a mark on the letter before: dropped
    if (code >= 0xFF01 && code <= 0xFF5E) {        // full-width ASCII, as itself
      ascii(code - 0xFEE0);
      continue;
    }
    std::size_t after = i;
    const unsigned next = i < text.size() ? rt::utf8_next(text, after) : 0;
    bool joined = false;
    code = full_width_kana(code, next, joined);
    if (joined) i = after;
    if (searched_alone(code)) {
      char bytes[4];
      put(" ");
      put(std::string_view(bytes, rt::utf8_encode(code, bytes)));
      put(" ");
      continue;
    }
    const std::string_view letter = plain_letter(code);
    put(letter.empty() ? " " : letter);
  }
  if (n > 0 && out[n - 1] == ' ') --n;
  return n;
}

namespace {

// The words of a folded query, at most a query's worth.
struct Words {
  std::array<std::string_view, max_query / 2 + 1> w;
  std::size_t n = 0;
  explicit Words(std::string_view q) {
    for (std::size_t at = 0; at < q.size() && n < w.size();) {
      const std::size_t end = std::min(q.find(' ', at), q.size());
      w[n++] = q.substr(at, end - at);
      at = end + 1;
    }
  }
};

// Nodes ranked by keys, best first, the lists' order among equals.
struct Ranked {
  std::array<std::size_t, lexicon::node_count> node{};
  std::array<int, lexicon::node_count> key{};
  std::size_t n = 0;
  void add(std::size_t i, int k) {
    node[n] = i;
    key[n++] = k;
  }
  template <class F>
  void each(F f) {
    for (std::size_t a = 1; a < n; ++a)  // insertion sort: stable, no allocation
      for (std::size_t b = a; b > 0 && key[b] < key[b - 1]; --b) {
        std::swap(key[b], key[b - 1]);
        std::swap(node[b], node[b - 1]);
      }
    for (std::size_t a = 0; a < n; ++a) f(node[a]);
  }
};

std::size_t find_folded(std::string_view q, std::span<Result> out) {
  const Index& ix = index();
  std::array<bool, lexicon::node_count> taken{};
  std::size_t count = 0;
  const auto add = [&](std::size_t node, Match m, const Result& found = {}) {
    if (taken[node] || count == out.size()) return;
    taken[node] = true;
    out[count] = found;
    out[count].node = &lexicon::nodes[node];
    out[count++].match = m;
  };
  // Each name's best match, its whole self down to anywhere within it: one
  // scan of the names finds every place the query is.
  // A node may have two names: its own and, in another language, its English.
  std::array<Match, 2 * lexicon::node_count> best{};
  std::array<bool, 2 * lexicon::node_count> hit{};
  ix.names.each_occurrence(q, [&](std::size_t k, std::size_t at) {
    const std::string_view name = ix.names.text(k);
    const Match m = at == 0 ? (name.size() == q.size() ? Match::name : Match::name_start)
                    : name[at - 1] == ' ' ? Match::word_start
                                          : Match::within_name;
    if (!hit[k] || m < best[k]) best[k] = m;
    hit[k] = true;
  });
  for (const Match m : {Match::name, Match::name_start, Match::word_start, Match::within_name})
    for (std::size_t k = 0; k < ix.names.size(); ++k)
      if (hit[k] && best[k] == m) add(ix.names.node(k), m);
  // Where each word of the query stands, as written and by its forms.
  const Words words(q);
  std::array<Index::Places, max_query / 2 + 1> places{};
  bool everywhere = true;  // every word stands somewhere
  for (std::size_t i = 0; i < words.n; ++i)
    everywhere = ix.places_of(words.w[i], places[i]) && everywhere;
  // Each word of the query, or another form of it, in the name: "herbal"
  // finds HERB-LIKE.
  if (everywhere && words.n > 0) {
    NodeSet named = places[0].name;
    for (std::size_t i = 1; i < words.n; ++i) named.intersect(places[i].name);
    named.each([&](std::size_t node) { add(node, Match::name_form); });
  }
  // Each word of the query starts a word of the definition: first those
  // whose names hold a word of the query, then by how early the definition
  // has said them all.
  if (q.size() >= 2) {
    NodeSet defined = ix.defined;
    for (std::size_t i = 0; i < words.n; ++i) defined.intersect(ix.defined_with_word(words.w[i]));
    Ranked ranked;
    defined.each([&](std::size_t node) {
      bool named = false;
      std::size_t said = 0;
      for (std::size_t i = 0; i < words.n; ++i) {
        named = named || places[i].name.has(node);
        said = std::max(said, ix.first_at(node, words.w[i]));
      }
      ranked.add(node, (named ? 0 : 64) + static_cast<int>(std::min<std::size_t>(said, 63)));
    });
    ranked.each([&](std::size_t node) { add(node, Match::definition); });
  }
  // An everyday word found by its start, or a longer one that the query goes
  // on from ("smoked salmon" finds "smoke").
  // A one-word query also finds a one-word note of its stem.
  std::array<bool, max_everyday> everyday{};
  ix.everyday.each_occurrence(q, [&](std::size_t k, std::size_t at) {
    if (at == 0 || ix.everyday.text(k)[at - 1] == ' ') everyday[k] = true;
  });
  std::array<char, max_word> stem_buffer{};
  const std::string_view stem =
      words.n == 1 && q.size() <= max_word
          ? std::string_view(stem_buffer.data(), word_form(q, stem_buffer.data(), max_word))
          : std::string_view();
  for (std::size_t k = 0; k < ix.everyday.size(); ++k) {
    const std::string_view text = ix.everyday.text(k);
    if (everyday[k] || (text.size() >= 4 && q.starts_with(text)) ||
        (!stem.empty() && ix.everyday_stems[k] == stem))
      add(ix.everyday.node(k), Match::everyday,
          {nullptr, Match::everyday, ix.everyday_words(k), ix.everyday_reason[k],
           ix.everyday_spoken[k]});
  }
  // Every word somewhere in the node's texts, or another form of it: one
  // word in its name or definition; several anywhere, its path and everyday
  // words too. Ranked by how many stand in the name, then in the definition.
  if (everywhere && words.n > 0) {
    NodeSet all;
    for (std::size_t i = 0; i < words.n; ++i) {
      NodeSet here = places[i].name;
      here.unite(places[i].definition);
      if (words.n > 1) {
        here.unite(places[i].path);
        here.unite(places[i].everyday);
      }
      if (i == 0)
        all = here;
      else
        all.intersect(here);
    }
    Ranked ranked;
    all.each([&](std::size_t node) {
      int named = 0, defined = 0;
      for (std::size_t i = 0; i < words.n; ++i) {
        named += places[i].name.has(node);
        defined += places[i].definition.has(node);
      }
      ranked.add(node, -(named * 64 + defined));
    });
    ranked.each([&](std::size_t node) { add(node, Match::words); });
  }
  return count;
}

}  // namespace

std::size_t find(std::string_view query, std::span<Result> out, Correction* corrected) {
  if (corrected) corrected->size = 0;
  std::array<char, max_query> buffer{};
  const std::string_view q(buffer.data(),
                           fold(query.substr(0, max_query), buffer.data(), buffer.size()));
  if (q.empty() || out.empty()) return 0;
  if (const std::size_t n = find_folded(q, out); n > 0) return n;
  // Nothing: each word of four letters or more that starts no word of the
  // lexicon, in any form, is taken as its nearest word.
  const Index& ix = index();
  Correction fixed;
  bool changed = false;
  const Words words(q);
  for (std::size_t i = 0; i < words.n; ++i) {
    std::string_view w = words.w[i];
    Index::Places unused;
    if (w.size() >= 4 && !ix.places_of(w, unused)) {
      const std::string_view near = ix.nearest(w, w.size() >= 8 ? 2 : 1);
      if (near.empty()) return 0;
      w = near;
      changed = true;
    }
    if (fixed.size + w.size() + (i > 0) > fixed.text.size()) return 0;
    if (i > 0) fixed.text[fixed.size++] = ' ';
    std::copy(w.begin(), w.end(), fixed.text.begin() + static_cast<std::ptrdiff_t>(fixed.size));
    fixed.size += w.size();
  }
  if (!changed) return 0;
  const std::size_t n = find_folded(fixed.view(), out);
  if (n > 0 && corrected) *corrected = fixed;
  return n;
}

}  // namespace search

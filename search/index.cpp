#include "search/index.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <map>
#include <memory>

#include "lexicon/everyday_words.h"
#include "lexicon/language.h"
#include "lexicon/texts.h"
#include "runtime/check.h"
#include "search/find.h"
#include "search/word_forms.h"

namespace search {

namespace {

std::string folded(std::string_view text) {
  std::string out(text.size() * 2 + 1, '\0');
  out.resize(fold(text, out.data(), out.size()));
  return out;
}

std::string stem(std::string_view word) {
  std::string out(word.size(), '\0');
  out.resize(word_form(word, out.data(), out.size()));
  return out;
}

// Each word of folded text.
template <class F>
void each_word(std::string_view text, F f) {
  for (std::size_t at = 0; at < text.size();) {
    const std::size_t end = std::min(text.find(' ', at), text.size());
    f(text.substr(at, end - at));
    at = end + 1;
  }
}

// The words of the terms that start with start.
template <class F>
void each_start(const std::vector<Index::Term>& terms, std::string_view start, F f) {
  auto t =
      std::lower_bound(terms.begin(), terms.end(), start,
                       [](const Index::Term& term, std::string_view s) { return term.text < s; });
  for (; t != terms.end() && t->text.starts_with(start); ++t) f(*t);
}

// The fewest edits from a to some start of b no more than edits letters
// longer or shorter, and from a to the whole of b (a letter put in, left
// out, changed, or two neighbours swapped), each edits + 1 if more.
struct Distance {
  int to_start, to_whole;
};
Distance distance(std::string_view a, std::string_view b, int edits) {
  constexpr int size = static_cast<int>(max_word) + 4;
  const int n = static_cast<int>(a.size());
  const int m = std::min(static_cast<int>(b.size()), n + edits);
  const int far = edits + 1;
  if (n >= size || m >= size) return {far, far};
  std::array<std::array<int, size>, size> d{};
  for (int i = 0; i <= n; ++i)
    for (int j = 0; j <= m; ++j) {
      if (std::abs(i - j) > edits) {
        d[i][j] = far;
        continue;
      }
      if (i == 0 || j == 0) {
        d[i][j] = std::max(i, j);
        continue;
      }
      const int change = a[i - 1] == b[j - 1] ? 0 : 1;
      int best = std::min({d[i - 1][j] + 1, d[i][j - 1] + 1, d[i - 1][j - 1] + change});
      if (i > 1 && j > 1 && a[i - 1] == b[j - 2] && a[i - 2] == b[j - 1])
        best = std::min(best, d[i - 2][j - 2] + 1);
      d[i][j] = std::min(best, far);
    }
  Distance out{far, far};
  for (int j = std::max(0, n - edits); j <= m; ++j) out.to_start = std::min(out.to_start, d[n][j]);
  if (static_cast<int>(b.size()) == m) out.to_whole = d[n][m];
  return out;
}

}  // namespace

void Texts::add(std::size_t node, std::string_view folded) {
  // Taken before the append: "tea" then "rose" start at 0 and 4, and end_of finds the bar at 3.
  begin_.push_back(all_.size());
  node_.push_back(node);
  all_.append(folded);
  all_.push_back('|');
}

NodeSet Index::defined_with_word(std::string_view start) const {
  if (start.empty()) return defined;
  NodeSet found;
  const auto first = std::lower_bound(words.begin(), words.end(), start,
                                      [](const Word& w, std::string_view s) { return w.text < s; });
  // Sorted order keeps words sharing a start together, so the first mismatch ends the run.
  for (auto w = first; w != words.end() && w->text.starts_with(start); ++w) found.unite(w->nodes);
  return found;
}

bool Index::places_of(std::string_view start, Places& out) const {
  bool any = false;
  const auto take = [&](const Term& t) {
    out.unite(t.places);
    any = true;
  };
  each_start(terms, start, take);
  std::array<char, max_word> buf{};
  if (start.size() <= max_word) {
    const std::string_view stem(buf.data(), word_form(start, buf.data(), buf.size()));
    const auto f = std::lower_bound(forms.begin(), forms.end(), stem,
                                    [](const Term& t, std::string_view s) { return t.text < s; });
    if (f != forms.end() && f->text == stem) take(*f);
  }
  return any;
}

std::size_t Index::first_at(std::size_t node, std::string_view start) const {
  const std::vector<std::string>& text = definition_words[node];
  std::size_t at = 0;
  while (at < text.size() && !text[at].starts_with(start)) ++at;
  return at;
}

std::string_view Index::nearest(std::string_view start, int edits) const {
  const Term* best = nullptr;
  Distance best_d{edits + 1, edits + 1};
  for (const Term& t : terms) {
    // Short words are taken only as a flavour's words ("mint" is not "hint").
    if (start.size() < 6 && !t.flavour) continue;
    Distance d = distance(start, t.text, edits);
    // A short word is corrected to a whole word only: "body" is no slip for
    // "boysenberry".
    if (start.size() < 6) d.to_start = d.to_whole;
    if (d.to_start > edits) continue;
    // Fewest edits, then a flavour's word over one only a definition uses,
    // then a whole word over a start, then the shorter.
    const auto key = [&](const Term& term, const Distance& e) {
      return std::array<std::size_t, 4>{static_cast<std::size_t>(e.to_start),
                                        term.flavour ? 0u : 1u,
                                        static_cast<std::size_t>(e.to_whole), term.text.size()};
    };
    if (!best || key(t, d) < key(*best, best_d)) {
      best = &t;
      best_d = d;
    }
  }
  return best ? std::string_view(best->text) : std::string_view();
}

namespace {

// The index of a language: its names and English's (a name in either finds
// the node), its definitions, and its everyday words with English's.
Index make_index(const lexicon::Language* language) {
  Index ix;
  const auto label = [&](std::size_t i) -> std::string_view {
    return language ? std::string_view(language->labels[i]) : lexicon::nodes[i].label;
  };
  const auto definition = [&](std::size_t i) -> std::string_view {
    return language ? std::string_view(language->definitions[i]) : lexicon::nodes[i].definition;
  };
  // The language's names first, then the English ones it does not share:
  // a name matched as well in both is the language's first.
  if (language)
    for (std::size_t i = 0; i < lexicon::nodes.size(); ++i)
      if (lexicon::nodes[i].id != lexicon::root_id && !label(i).empty())
        ix.names.add(i, folded(label(i)));
  for (std::size_t i = 0; i < lexicon::nodes.size(); ++i) {
    const lexicon::Node& n = lexicon::nodes[i];
    if (n.id != lexicon::root_id && (!language || folded(label(i)) != folded(n.label)))
      ix.names.add(i, folded(n.label));
  }
  std::map<std::string, NodeSet, std::less<>> words;
  for (std::size_t i = 0; i < lexicon::nodes.size(); ++i) {
    const lexicon::Node& n = lexicon::nodes[i];
    if (n.id == lexicon::root_id) continue;
    if (n.definition.empty()) continue;
    ix.defined.add(i);
    // Folded text has single spaces and none at either end.
    const std::string text = folded(definition(i));
    for (std::size_t at = 0; at < text.size();) {
      const std::size_t end = std::min(text.find(' ', at), text.size());
      words[text.substr(at, end - at)].add(i);
      at = end + 1;
    }
  }
  for (auto& [text, nodes] : words) ix.words.push_back({text, nodes});

  // Every word of every text, where it stands, and the same by stems.
  std::map<std::string, Index::Places, std::less<>> terms;
  const auto each_label = [&](std::size_t i, auto f) {
    each_word(folded(lexicon::nodes[i].label), f);
    if (language) each_word(folded(label(i)), f);
  };
  for (std::size_t i = 0; i < lexicon::nodes.size(); ++i) {
    const lexicon::Node& n = lexicon::nodes[i];
    if (n.id == lexicon::root_id) continue;
    each_label(i, [&](std::string_view w) { terms[std::string(w)].name.add(i); });
    for (const lexicon::Node* up = lexicon::find_node(n.parent); up && up->id != lexicon::root_id;
         up = lexicon::find_node(up->parent))
      each_label(static_cast<std::size_t>(up - lexicon::nodes.data()),
                 [&](std::string_view w) { terms[std::string(w)].path.add(i); });
    each_word(folded(definition(i)),
              [&](std::string_view w) { terms[std::string(w)].definition.add(i); });
    each_word(folded(definition(i)),
              [&](std::string_view w) { ix.definition_words[i].emplace_back(w); });
  }
  // The everyday words: English's, then the language's, each with its node.
  struct Everyday {
    std::string_view words;
    std::size_t node;
  };
  std::vector<Everyday> everyday;
  for (const lexicon::EverydayWord& e : lexicon::everyday_words())
    for (std::size_t i = 0; i < lexicon::nodes.size(); ++i)
      if (lexicon::nodes[i].label == e.label) everyday.push_back({e.words, i});
  if (language)
    for (const lexicon::LanguageWord& w : language->words)
      for (const int id : w.nodes)
        if (const lexicon::Node* n = lexicon::find_node(id))
          everyday.push_back({w.words, static_cast<std::size_t>(n - lexicon::nodes.data())});
  for (const Everyday& e : everyday)
    each_word(folded(e.words),
              [&](std::string_view w) { terms[std::string(w)].everyday.add(e.node); });
  std::map<std::string, Index::Places, std::less<>> forms;
  for (const auto& [text, places] : terms) {
    const bool flavour = !places.name.empty() || !places.path.empty() || !places.everyday.empty();
    ix.terms.push_back({text, places, flavour});
    forms[stem(text)].unite(places);
  }
  for (const auto& [text, places] : forms) ix.forms.push_back({text, places});
  for (const Everyday& e : everyday) {
    ix.everyday.add(e.node, folded(e.words));
    ix.everyday_as_written.push_back(e.words);
    ix.everyday_reason.push_back(lexicon::fill(lexicon::text(lexicon::Text::like), e.words));
    ix.everyday_spoken.push_back(lexicon::fill(lexicon::text(lexicon::Text::result_like),
                                               lexicon::shown(lexicon::nodes[e.node].label),
                                               e.words));
    const std::string note = folded(e.words);
    ix.everyday_stems.push_back(note.find(' ') == std::string::npos ? stem(note) : "");
  }
  FT_CHECK(ix.everyday.size() <= max_everyday, "more everyday words than a search can mark");
  return ix;
}

}  // namespace

// Made the first time a language searches, and kept: the languages outlive
// the app's screens, and so do their indexes.
const Index& index() {
  static std::array<std::unique_ptr<Index>, lexicon::languages.size()> built;
  const lexicon::Language* language = lexicon::language();
  std::unique_ptr<Index>& slot = built[static_cast<std::size_t>(language ? language->index : 0)];
  if (!slot) slot = std::make_unique<Index>(make_index(language));
  return *slot;
}

}  // namespace search

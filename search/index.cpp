#include "search/index.h"

#include <algorithm>
#include <map>

#include "lexicon/everyday_words.h"
#include "runtime/check.h"
#include "search/find.h"

namespace search {

namespace {

std::string folded(std::string_view text) {
  std::string out(text.size() * 2 + 1, '\0');
  out.resize(fold(text, out.data(), out.size()));
  return out;
}

}  // namespace

void Texts::add(std::size_t node, std::string_view folded) {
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
  for (auto w = first; w != words.end() && w->text.starts_with(start); ++w) found.unite(w->nodes);
  return found;
}

const Index& index() {
  static const Index built = [] {
    Index ix;
    std::map<std::string, NodeSet, std::less<>> words;
    for (std::size_t i = 0; i < lexicon::nodes.size(); ++i) {
      const lexicon::Node& n = lexicon::nodes[i];
      if (n.id == lexicon::root_id) continue;
      ix.names.add(i, folded(n.label));
      if (n.definition.empty()) continue;
      ix.defined.add(i);
      // Folded text has single spaces and none at either end.
      const std::string text = folded(n.definition);
      for (std::size_t at = 0; at < text.size();) {
        const std::size_t end = std::min(text.find(' ', at), text.size());
        words[text.substr(at, end - at)].add(i);
        at = end + 1;
      }
    }
    for (auto& [text, nodes] : words) ix.words.push_back({text, nodes});
    for (const lexicon::EverydayWord& e : lexicon::everyday_words())
      for (std::size_t i = 0; i < lexicon::nodes.size(); ++i)
        if (lexicon::nodes[i].label == e.label) ix.everyday.add(i, folded(e.words));
    FT_CHECK(ix.everyday.size() <= max_everyday, "more everyday words than a search can mark");
    return ix;
  }();
  return built;
}

}  // namespace search

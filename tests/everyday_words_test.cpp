// The everyday tasting notes: a taster's note finds its nearest attribute
// first among the everyday words' results, and most notes in the table are
// ones that neither a name nor a definition finds.
#include "lexicon/everyday_words.h"

#include <gtest/gtest.h>

#include <array>
#include <set>
#include <string_view>
#include <vector>

#include "search/find.h"

namespace {

// The labels a query finds by the everyday words, in the order found.
std::vector<std::string_view> by_everyday_words(std::string_view query) {
  std::array<search::Result, search::max_results> r;
  const std::size_t n = search::find(query, r);
  std::vector<std::string_view> out;
  for (std::size_t i = 0; i < n; ++i)
    if (r[i].match == search::Match::everyday) out.push_back(r[i].node->label);
  return out;
}

TEST(EverydayWords, NotesFindTheirNearestAttributeFirst) {
  struct Case {
    std::string_view note, first;
    std::string_view then = {};  // the next everyday result, where it matters
  };
  const Case cases[] = {
      {"apricot", "PEACH", "CHERRY"},
      {"Apricots", "PEACH", "CHERRY"},  // goes on from the note
      {"passion-fruit", "PINEAPPLE"},
      {"kiwi", "PINEAPPLE"},
      {"cranberry", "RASPBERRY", "POMEGRANATE"},
      {"currant", "RAISIN"},  // the dried one, before the berries' currants
      {"tangerine", "ORANGE"},
      {"walnut", "HAZELNUT"},
      {"cacao", "COCOA"},
      {"panela", "BROWN SUGAR"},
      {"cotton candy", "SWEET AROMATICS"},
      {"cardamom", "BROWN SPICE"},
      {"mint", "HERB-LIKE", "MEDICINAL"},
      {"peppermint", "MEDICINAL", "HERB-LIKE"},
      {"earl grey", "BLACK TEA"},
      {"brandy", "WHISKEY", "WINEY"},
      {"yogurt", "SOUR AROMATICS"},
      {"bell pepper", "VEGETATIVE"},
      {"charred", "ACRID", "BURNT"},
      {"basement", "MOLDY/DAMP"},
      {"beetroot", "MUSTY/EARTHY"},
      {"sulfur", "SKUNKY"},
      {"kerosene", "PETROLEUM"},
  };
  for (const Case& c : cases) {
    const std::vector<std::string_view> got = by_everyday_words(c.note);
    ASSERT_GE(got.size(), c.then.empty() ? 1u : 2u) << c.note;
    EXPECT_EQ(got[0], c.first) << c.note;
    if (!c.then.empty()) {
      EXPECT_EQ(got[1], c.then) << c.note;
    }
  }
}

// A note is new to the search when neither a name nor a definition finds it
// and its first result is its own first row's attribute.
TEST(EverydayWords, AtLeast150NotesAreNewToTheSearch) {
  std::set<std::string_view> seen;
  int fresh = 0;
  std::array<search::Result, search::max_results> r;
  for (const lexicon::EverydayWord& e : lexicon::everyday_words()) {
    if (!seen.insert(e.words).second) continue;  // its first row is its nearest
    const std::size_t n = search::find(e.words, r);
    bool only_everyday = n > 0;
    for (std::size_t i = 0; i < n; ++i) only_everyday &= r[i].match == search::Match::everyday;
    if (only_everyday && r[0].node->label == e.label) ++fresh;
  }
  EXPECT_GE(fresh, 150);
}

}  // namespace

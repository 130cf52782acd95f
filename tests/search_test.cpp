// Finding attributes by name: the order of what a query finds, every node
// opened from the search as browsing there opens it, and the search screen's
// keys, taps and closing, in the lists and over the wheel.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "browse.h"
#include "common/art.h"
#include "fixture.h"
#include "lexicon/content.h"
#include "lexicon/everyday_words.h"
#include "notices/disclaimer.h"
#include "notices/whats_new.h"
#include "search/button_search.h"
#include "search/find.h"
#include "search/search_screen.h"
#include "search/word_forms.h"
#include "tree/textbox.h"
#include "wheel/controller_flavour_wheel_classic.h"

namespace {

using search::search_screen;

std::vector<std::string> found(std::string_view query) {
  std::array<search::Result, search::max_results> r;
  const std::size_t n = search::find(query, r);
  std::vector<std::string> out;
  for (std::size_t i = 0; i < n; ++i) out.emplace_back(r[i].node->label);
  return out;
}

// What each query finds first, and after it where the order matters.
TEST(Search, QueriesFindTheirAttributesInOrder) {
  struct Case {
    const char* query;
    std::vector<std::string> first;  // the results it starts with; none: it finds nothing
  };
  const std::vector<Case> cases = {
      {"vanil", {"VANILLA", "VANILLIN"}},
      {"lem", {"LEMON"}},
      {"LEMON", {"LEMON"}},
      {"  lEmOn ", {"LEMON"}},
      {"BERRY", {"BERRY", "BLACKBERRY", "RASPBERRY", "BLUEBERRY", "STRAWBERRY"}},
      {"café", {"CHOCOLATE"}},  // "cafe mocha", by its plain letters
      {"CAFÉ", {"CHOCOLATE"}},
      {"rosé", {"ROSE"}},
      {"under ripe", {"UNDER-RIPE"}},
      {"under-ripe", {"UNDER-RIPE"}},
      {"acid", {"ACETIC ACID", "BUTYRIC ACID", "ISOVALERIC ACID", "CITRIC ACID", "MALIC ACID"}},
      {"sugar", {"BROWN SUGAR"}},  // the start of a word of its name
      {"nut", {"NUTMEG", "NUTTY/COCOA", "NUTTY", "COCONUT", "PEANUTS", "HAZELNUT"}},
      {"dark", {"DARK GREEN", "DARK CHOCOLATE"}},
      // a word's start, though the same letters come first inside "brown"
      {"ro", {"ROSE", "ROASTED", "BROWN, ROAST", "SOUR AROMATICS"}},
      {"musty", {"MUSTY/DUSTY", "MUSTY/EARTHY", "PAPERY/MUSTY"}},
      {"floral", {"FLORAL", "FLORAL"}},  // the category and its sub-group
      {"spinach", {"DARK GREEN"}},       // a word of its definition
      {"parmesan", {"BUTYRIC ACID"}},
      {"smoke", {"SMOKY"}},
      {"wine", {"WINEY"}},
      {"chocolate milk", {"CHOCOLATE", "COCOA"}},  // its name's start, then the everyday words
      {"toffee", {"CARAMELIZED"}},
      {"smoked salmon", {"SMOKY"}},  // goes on from an everyday word
      {"petrol", {"PETROLEUM"}},
      {"zzz", {}},
      {"", {}},
      {"   ", {}},
      {"!?", {}},
  };
  for (const Case& c : cases) {
    const std::vector<std::string> got = found(c.query);
    ASSERT_GE(got.size(), c.first.size()) << c.query;
    if (c.first.empty()) {
      EXPECT_TRUE(got.empty()) << c.query << " found " << (got.empty() ? "" : got.front());
    }
    for (std::size_t i = 0; i < c.first.size(); ++i)
      EXPECT_EQ(got[i], c.first[i]) << c.query << " #" << i;
  }
}

// What a taster may type that no name holds as typed: a typo, several
// words of one attribute, another form of a word, a note the lexicon does
// not name; and the order of what definitions find. first: the results it
// starts with; taken_as: the query as corrected, if it was; not_first: what
// must not lead.
TEST(Search, ForgivesWhatATasterTypes) {
  struct Case {
    const char* query;
    std::vector<std::string> first;
    const char* taken_as = "";
    const char* not_first = "";
  };
  const std::vector<Case> cases = {
      // Typos: one edit, two from eight letters; a flavour's word before
      // another, a whole word before a start.
      {"vanila", {"VANILLA"}, "vanilla"},
      {"cinammon", {"CINNAMON"}, "cinnamon"},
      {"bluberry", {"BLUEBERRY"}, "blueberry"},
      {"choclate", {"CHOCOLATE", "DARK CHOCOLATE"}, "chocolate"},
      {"rasberry", {"RASPBERRY"}, "raspberry"},
      {"grapefriut", {"GRAPEFRUIT"}, "grapefruit"},
      {"parmesian", {"BUTYRIC ACID"}, "parmesan"},
      {"dark choclate", {"DARK CHOCOLATE"}, "dark chocolate"},
      {"lemn", {"LEMON"}, "lemon"},
      {"xyzzy", {}},
      {"body", {}},  // no slip for the start of "boysenberry"
      {"qqqqqqqq", {}},
      // Several words, each somewhere in the node's texts.
      {"lemon zest", {"LEMON"}},
      {"orange zest", {"ORANGE"}},
      {"sweet dark", {"MOLASSES"}},
      {"stone fruit", {"CHERRY", "PEACH"}},
      {"jasmine tea", {"JASMINE"}},
      // Other forms of words.
      {"herbal", {"HERB-LIKE"}},
      {"caramelised", {"CARAMELIZED"}},
      {"caramelized", {"CARAMELIZED"}},
      {"chocolatey", {"CHOCOLATE", "DARK CHOCOLATE"}},
      {"flowery", {"FLORAL", "FLORAL"}},
      {"flowers", {"FLORAL", "FLORAL"}},
      {"berries", {"BERRY"}},
      {"peaches", {"PEACH"}},
      {"nuts", {"PEANUTS", "NUTTY/COCOA", "NUTTY"}},
      {"spicy", {"SPICES", "BROWN SPICE"}},
      {"honeyed", {"HONEY"}},
      {"citrusy", {"CITRUS FRUIT"}},
      // Notes the lexicon does not name, by everyday words.
      {"apricot", {"PEACH", "CHERRY"}},
      {"kiwi", {"PINEAPPLE"}},
      {"mint", {"HERB-LIKE"}},
      {"figs", {"PRUNE", "RAISIN"}},  // the note "fig", by its stem
      // Definitions: a node named by the word first, then the earlier said.
      {"butter", {"HAZELNUT"}, "", "BUTYRIC ACID"},
      {"roast", {"ROASTED", "BROWN, ROAST", "PEANUTS"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.query);
    std::array<search::Result, search::max_results> r;
    search::Correction corrected;
    const std::size_t n = search::find(c.query, r, &corrected);
    EXPECT_EQ(corrected.view(), c.taken_as);
    ASSERT_GE(n, c.first.size());
    if (c.first.empty()) {
      EXPECT_EQ(n, 0u);
    }
    for (std::size_t i = 0; i < c.first.size(); ++i) EXPECT_EQ(r[i].node->label, c.first[i]) << i;
    if (n > 0) {
      EXPECT_NE(r[0].node->label, c.not_first);
    }
  }
}

// Forms of one word share a stem; words that only look alike do not.
TEST(Search, FormsOfAWordShareItsStem) {
  const auto stem = [](std::string_view w) {
    std::string out(w.size(), '\0');
    out.resize(search::word_form(w, out.data(), out.size()));
    return out;
  };
  const std::vector<std::vector<std::string_view>> same = {
      {"herb", "herbs", "herbal"},
      {"chocolate", "chocolatey", "chocolates"},
      {"caramelized", "caramelised", "caramelize", "caramelise"},
      {"flavour", "flavor", "flavours", "flavors"},
      {"floral", "flower", "flowers", "flowery"},
      {"berry", "berries"},
      {"peach", "peaches"},
      {"nut", "nuts", "nutty", "nuttiness"},
      {"spice", "spices", "spicy", "spiced"},
      {"smoke", "smoky", "smoked", "smoking"},
      {"fruit", "fruity", "fruits", "fruitiness"},
      {"sweet", "sweetish", "sweetness"},
      {"citrus", "citrusy"},
      {"wine", "winey", "winy"},
  };
  for (const auto& forms : same)
    for (std::string_view w : forms) EXPECT_EQ(stem(w), stem(forms[0])) << w;
  const std::vector<std::pair<std::string_view, std::string_view>> apart = {
      {"sour", "sor"},   {"glass", "glas"}, {"nutmeg", "nut"},
      {"rose", "roast"}, {"tea", "teal"},   {"citrus", "citru"},
  };
  for (const auto& [a, b] : apart) EXPECT_NE(stem(a), stem(b)) << a << " " << b;
}

TEST(Search, EachNodeOnceAndNoMoreThanTheListHolds) {
  const std::vector<std::string> all = found("e");  // in nearly every name
  EXPECT_EQ(all.size(), search::max_results);
  std::array<search::Result, search::max_results> r;
  const std::size_t n = search::find("a", r);
  for (std::size_t i = 0; i < n; ++i)
    for (std::size_t k = i + 1; k < n; ++k) EXPECT_NE(r[i].node, r[k].node);
  // Every everyday word points at one node of its label, and finds it.
  for (const lexicon::EverydayWord& e : lexicon::everyday_words()) {
    int with_label = 0;
    for (const lexicon::Node& node : lexicon::nodes) with_label += node.label == e.label;
    EXPECT_EQ(with_label, 1) << e.label;
    const std::vector<std::string> got = found(e.words);
    EXPECT_NE(std::find(got.begin(), got.end(), e.label), got.end()) << e.words;
  }
}

// What the search must find, read the slow plain way: every folded text
// scanned in full for each kind of match, in order.
std::vector<search::Result> plain_scan(std::string_view query) {
  const auto folded = [](std::string_view t) {
    std::string out(t.size() * 2 + 1, '\0');
    out.resize(search::fold(t, out.data(), out.size()));
    return out;
  };
  const auto split = [](const std::string& text) {
    std::vector<std::string> words;
    for (std::size_t at = 0; at < text.size();) {
      const std::size_t end = std::min(text.find(' ', at), text.size());
      words.push_back(text.substr(at, end - at));
      at = end + 1;
    }
    return words;
  };
  const auto stem = [](std::string_view w) {
    std::string out(w.size(), '\0');
    out.resize(search::word_form(w, out.data(), out.size()));
    return out;
  };
  const std::string q = folded(query.substr(0, search::max_query));
  std::vector<search::Result> out;
  if (q.empty()) return out;
  const auto add = [&](const lexicon::Node& n, search::Match m, std::string_view everyday = {}) {
    for (const search::Result& r : out)
      if (r.node == &n) return;
    if (out.size() < search::max_results) out.push_back({&n, m, everyday});
  };
  // Whether the query's start word begins some word of text.
  const auto word_start = [](const std::string& text, std::string_view start) {
    for (std::size_t at = 0; at <= text.size(); at = text.find(' ', at) + 1) {
      if (text.compare(at, start.size(), start) == 0) return true;
      if (text.find(' ', at) == std::string::npos) return false;
    }
    return false;
  };
  // Whether a word of the query starts a word of text, or has its stem.
  const auto matches = [&](const std::string& text, const std::string& w) {
    for (const std::string& t : split(text))
      if (t.starts_with(w) || stem(t) == stem(w)) return true;
    return false;
  };
  const auto path = [&](const lexicon::Node& n) {
    std::string p;
    for (const lexicon::Node* up = lexicon::find_node(n.parent); up && up->id != lexicon::root_id;
         up = lexicon::find_node(up->parent))
      p.append(" ").append(folded(up->label));
    return p;
  };
  const auto everyday_of = [&](const lexicon::Node& n) {
    std::string words;
    for (const lexicon::EverydayWord& e : lexicon::everyday_words())
      if (e.label == n.label) words.append(" ").append(folded(e.words));
    return words;
  };
  const std::vector<std::string> qw = split(q);
  using M = search::Match;
  for (const M m : {M::name, M::name_start, M::word_start, M::within_name})
    for (const lexicon::Node& n : lexicon::nodes) {
      if (n.id == lexicon::root_id) continue;
      const std::string name = folded(n.label);
      if ((m == M::name && name == q) || (m == M::name_start && name.starts_with(q)) ||
          (m == M::word_start && word_start(name, q)) ||
          (m == M::within_name && name.find(q) != std::string::npos))
        add(n, m);
    }
  // Every word in the name, or another form of it.
  for (const lexicon::Node& n : lexicon::nodes) {
    if (n.id == lexicon::root_id) continue;
    bool all = true;
    for (const std::string& w : qw) all = all && matches(folded(n.label), w);
    if (all) add(n, M::name_form);
  }
  // Definitions that hold every word, those whose names hold one first,
  // then by the place of the word where the definition has said them all.
  if (q.size() >= 2) {
    std::vector<std::pair<std::size_t, const lexicon::Node*>> defined;
    for (const lexicon::Node& n : lexicon::nodes) {
      if (n.definition.empty()) continue;
      const std::vector<std::string> text = split(folded(n.definition));
      bool named = false;
      std::size_t said = 0;
      for (const std::string& w : qw) {
        named = named || matches(folded(n.label), w);
        std::size_t at = 0;
        while (at < text.size() && !text[at].starts_with(w)) ++at;
        said = std::max(said, at);
      }
      if (said < text.size())
        defined.emplace_back((named ? 0 : 64) + std::min<std::size_t>(said, 63), &n);
    }
    std::sort(defined.begin(), defined.end());  // by rank, then the lexicon's order
    for (const auto& [rank, n] : defined) add(*n, M::definition);
  }
  const bool one_word = qw.size() == 1 && q.size() <= search::max_word;
  for (const lexicon::EverydayWord& e : lexicon::everyday_words()) {
    const std::string words = folded(e.words);
    const bool same_stem =
        one_word && words.find(' ') == std::string::npos && stem(words) == stem(q);
    if (word_start(words, q) || (words.size() >= 4 && q.starts_with(words)) || same_stem)
      for (const lexicon::Node& n : lexicon::nodes)
        if (n.label == e.label) add(n, M::everyday, e.words);
  }
  // Every word somewhere: one in the name or definition, several anywhere;
  // the most in the name first, then the most in the definition.
  std::vector<std::pair<int, const lexicon::Node*>> anywhere;
  for (const lexicon::Node& n : lexicon::nodes) {
    if (n.id == lexicon::root_id) continue;
    const std::string name = folded(n.label), definition = folded(n.definition);
    const std::string elsewhere = qw.size() > 1 ? path(n) + everyday_of(n) : "";
    int named = 0, defined = 0;
    bool all = true;
    for (const std::string& w : qw) {
      const bool in_name = matches(name, w), in_definition = matches(definition, w);
      named += in_name;
      defined += in_definition;
      all = all && (in_name || in_definition || matches(elsewhere, w));
    }
    if (all) anywhere.emplace_back(-(named * 64 + defined), &n);
  }
  std::sort(anywhere.begin(), anywhere.end());  // by rank, then the lexicon's order
  for (const auto& [rank, n] : anywhere) add(*n, M::words);
  return out;
}

// Every start of every name, definition word and everyday word, two words
// of a definition together, words from far apart, and runs of letters no
// text has: the search finds exactly what the plain scan finds, in its order
// and with its kinds of match.
TEST(Search, FindsWhatAPlainScanFinds) {
  std::vector<std::string> queries = {"a b", "e e", "xq", "ac", "an an", "1", "the", "qz ber"};
  const auto starts = [&](std::string_view text) {
    for (std::size_t len = 1; len <= text.size(); ++len) queries.emplace_back(text.substr(0, len));
  };
  for (const lexicon::Node& n : lexicon::nodes) {
    starts(n.label);
    starts(n.definition.substr(0, 40));
    const std::size_t space = n.definition.find(' ', 20);
    if (space != std::string_view::npos) starts(n.definition.substr(space + 1, 30));
    queries.push_back(std::string(n.label.substr(0, 3)) + " " +
                      std::string(n.definition.substr(0, 2)));
  }
  for (const lexicon::EverydayWord& e : lexicon::everyday_words()) {
    starts(e.words);
    queries.push_back(std::string(e.words) + " more");
  }
  std::array<search::Result, search::max_results> r;
  for (const std::string& q : queries) {
    search::Correction corrected;
    const std::size_t n = search::find(q, r, &corrected);
    // What it finds once a word is corrected is what the corrected query finds.
    const std::vector<search::Result> want =
        plain_scan(corrected.size > 0 ? std::string(corrected.view()) : q);
    if (corrected.size > 0) {
      EXPECT_TRUE(plain_scan(q).empty()) << q;
    }
    ASSERT_EQ(n, want.size()) << q;
    for (std::size_t i = 0; i < n; ++i) {
      EXPECT_EQ(r[i].node, want[i].node) << q << " #" << i;
      EXPECT_EQ(r[i].match, want[i].match) << q << " #" << i;
      EXPECT_EQ(r[i].everyday, want[i].everyday) << q << " #" << i;
    }
  }
}

// The path of list slots from the root to a node.
std::vector<int> slots_to(const lexicon::Node& n) {
  std::vector<int> path;
  for (const lexicon::Node* at = &n; at->id != lexicon::root_id;) {
    const lexicon::Node* up = lexicon::find_node(at->parent);
    for (int i = 0; i < up->child_count; ++i)
      if (up->children[i] == at->id) path.insert(path.begin(), i);
    at = up;
  }
  return path;
}

// Typed a character at a time, as the hosts pass on what the keyboard made.
void type(fixture::App& p, std::u32string_view text) {
  for (char32_t c : text) p.input({rt::InputEvent::text, 0, 0, 0, static_cast<int>(c)});
}
void type(fixture::App& p, std::string_view ascii) {
  for (char c : ascii) p.input({rt::InputEvent::text, 0, 0, 0, static_cast<unsigned char>(c)});
}

search_screen* open_search(fixture::App& p) {
  p.tap(692, search::tab_y);
  p.step(browse::slide);
  return p.world().first<search_screen>();
}

// What a screen shows: its breadcrumb, its list or its card.
std::vector<std::string> screen(fixture::App& p) {
  std::vector<std::string> out = browse::history(p);
  out.emplace_back("|");
  for (const std::string& l : browse::labels(p)) out.push_back(l);
  p.world().with<tree::textbox>([&](tree::textbox& t) { out.emplace_back(t.v_textbox_header); });
  return out;
}

// Every node, found by its name and tapped, opens the screen that browsing
// from the root opens, with the same breadcrumb; back climbs from it alike.
TEST(Search, EveryNodeOpensAsBrowsingThereDoes) {
  for (const lexicon::Node& n : lexicon::nodes) {
    if (n.id == lexicon::root_id) continue;
    SCOPED_TRACE(std::string(n.label) + " " + std::string(n.name));
    fixture::App browsed;
    browse::open_path(browsed, slots_to(n));

    fixture::App searched;
    searched.step(browse::slide);
    search_screen* s = open_search(searched);
    ASSERT_NE(s, nullptr);
    type(searched, n.label);
    searched.step();
    std::size_t at = s->result_count();
    for (std::size_t i = 0; i < s->result_count(); ++i)
      if (s->result(i).node == &n) at = i;
    ASSERT_LT(at, 7u) << "among the first results";
    searched.tap(360, search::first_row + static_cast<double>(at) * search::row_gap);
    searched.step(3 * browse::slide);
    ASSERT_EQ(searched.world().first<search_screen>(), nullptr);
    EXPECT_EQ(screen(searched), screen(browsed));
    while (browsed.globals().history->size() > 1) {
      browsed.key(rt::key_back);
      searched.key(rt::key_back);
      browsed.step(3 * browse::slide);
      searched.step(3 * browse::slide);
      EXPECT_EQ(screen(searched), screen(browsed));
    }
  }
}

// Back takes the last character back, and closes the search on an empty
// field; Escape closes it at once; either way the screen beneath is as it
// was. Enter opens the first result, and with none does nothing.
TEST(Search, TheKeysEditCloseAndOpen) {
  fixture::App p;
  browse::open_path(p, {1});  // FRUITY
  const std::vector<std::string> before = screen(p);
  search_screen* s = open_search(p);
  ASSERT_NE(s, nullptr);
  EXPECT_TRUE(browse::labels(p).empty()) << "the list waits, set aside";
  type(p, U"lé");
  p.step();
  EXPECT_EQ(s->query(), "lé");
  p.key(rt::key_back);
  p.step();
  EXPECT_EQ(s->query(), "l") << "both bytes of the last character";
  p.key(rt::key_back);
  p.step();
  EXPECT_EQ(s->query(), "");
  ASSERT_EQ(p.world().first<search_screen>(), s);
  p.key(rt::key_back);
  p.step(browse::slide + 1);
  EXPECT_EQ(p.world().first<search_screen>(), nullptr);
  EXPECT_EQ(screen(p), before);
  EXPECT_FALSE(p.game().ended());

  s = open_search(p);
  type(p, "zzz");
  p.step();
  p.key(rt::key_enter);
  p.step(browse::slide + 1);
  EXPECT_EQ(p.world().first<search_screen>(), s) << "nothing to open";
  const std::vector<std::string> nothing = browse::labels(p.game().semantics(), rt::Role::text);
  EXPECT_EQ(nothing, std::vector<std::string>{"No flavour matches that."});
  p.key(rt::key_escape);
  p.step(browse::slide + 1);
  EXPECT_EQ(screen(p), before);

  s = open_search(p);
  p.input({rt::InputEvent::text_clear});
  type(p, "rasp");
  p.step();
  p.key(rt::key_enter);
  p.step(3 * browse::slide);
  EXPECT_EQ(browse::history(p),
            (std::vector<std::string>{"START", "FRUITY", "BERRY", "RASPBERRY"}));
  EXPECT_FALSE(p.game().focus_shown()) << "Enter was the field's, not the keyboard's way round";
}

// On a list, typing a letter opens the search with it; + (the wheel's zoom)
// and Space do not. The description is a search box and a list of results.
TEST(Search, TypingOnAListOpensItAndReadersHearABoxAndAList) {
  fixture::App p;
  p.step(browse::slide);
  type(p, "+ ");
  p.step(2);
  EXPECT_EQ(p.world().first<search_screen>(), nullptr);
  type(p, "lim");
  p.step(browse::slide);
  search_screen* s = p.world().first<search_screen>();
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->query(), "lim");
  const rt::Semantics& d = p.game().semantics();
  EXPECT_EQ(d.title, "Search");
  EXPECT_EQ(browse::labels(d, rt::Role::search_box), std::vector<std::string>{"Find a flavour"});
  ASSERT_EQ(browse::labels(d, rt::Role::list).size(), 1u);
  const std::vector<std::string> results = browse::labels(d, rt::Role::button);
  ASSERT_FALSE(results.empty());
  EXPECT_EQ(results.front(), "LIME \u2014 FRUITY ~ CITRUS FRUIT");
  EXPECT_EQ(results.back(), "Close the search");
  for (const rt::SemanticNode& n : d.nodes)
    if (n.role == rt::Role::button && n.leads != rt::Leads::screen) {
      EXPECT_EQ(d.nodes[static_cast<std::size_t>(n.parent)].role, rt::Role::list);
    }
  // The close button closes it.
  const rt::SemanticNode close = d.nodes.back();
  p.tap((close.x0 + close.x1) / 2, (close.y0 + close.y1) / 2);
  p.step(browse::slide + 1);
  EXPECT_EQ(p.world().first<search_screen>(), nullptr);
  EXPECT_EQ(browse::labels(p).size(), 9u);
}

// A corrected query says how it was taken, on the screen and to readers; a
// note's results say what found them, in their second line and aloud.
TEST(Search, SaysWhatItCorrectedAndWhatANoteFound) {
  fixture::App p;
  p.step(browse::slide);
  type(p, "vanila");
  p.step(browse::slide);
  // The line between the field and the first result, in the breadcrumb's letters.
  const auto line_drawn = [&] {
    for (const rt::DrawCmd& c : p.draw_list().cmds)
      if (c.type == rt::CmdType::glyphs && c.resource == common::font_history &&
          c.y > search::field_y && c.y < search::first_row - 52)
        return true;
    return false;
  };
  const auto has = [](const std::vector<std::string>& v, std::string_view s) {
    return std::find(v.begin(), v.end(), s) != v.end();
  };
  EXPECT_TRUE(line_drawn());
  EXPECT_TRUE(
      has(browse::labels(p.game().semantics(), rt::Role::text), "Showing results for vanilla"));
  EXPECT_EQ(browse::labels(p.game().semantics(), rt::Role::button).front(), "VANILLA \u2014 SWEET");
  for (int i = 0; i < 6; ++i) {
    p.key(rt::key_back);
    p.step();
  }
  type(p, "apricot");
  p.step(2);
  ASSERT_EQ(p.world().first<search_screen>()->query(), "apricot");
  EXPECT_FALSE(line_drawn());
  EXPECT_FALSE(
      has(browse::labels(p.game().semantics(), rt::Role::text), "Showing results for vanilla"));
  const std::vector<std::string> heard = browse::labels(p.game().semantics(), rt::Role::button);
  ASSERT_GE(heard.size(), 3u);
  EXPECT_EQ(heard[0], "PEACH \u2014 like apricot");
  EXPECT_EQ(heard[1], "CHERRY \u2014 like apricot");
}

// Over the wheel, the wheel waits as it was; a result takes the lists there
// by the mode switch, the breadcrumb from "Home".
TEST(Search, FromTheWheelAResultSwitchesToTheLists) {
  fixture::App p;
  p.step(browse::slide);
  p.tap(24, p.globals().H / 2);
  p.step(3 * browse::slide);
  auto* wheel = p.world().first<wheel::controller_flavour_wheel_classic>();
  ASSERT_NE(wheel, nullptr);
  wheel->v_angle = wheel->v_anglecurrent = 30;
  ASSERT_NE(open_search(p), nullptr);
  p.key(rt::key_escape);
  p.step(browse::slide + 1);
  EXPECT_EQ(wheel->v_anglecurrent, 30) << "as it was";
  ASSERT_NE(open_search(p), nullptr);
  type(p, "lemon");
  p.step();
  p.key(rt::key_enter);
  p.step(6 * browse::slide);
  EXPECT_EQ(p.world().scene().name, "rm_main");
  EXPECT_EQ(browse::history(p),
            (std::vector<std::string>{"Home", "FRUITY", "CITRUS FRUIT", "LEMON"}));
  p.key(rt::key_back);
  p.step(3 * browse::slide);
  EXPECT_EQ(browse::history(p), (std::vector<std::string>{"Home", "FRUITY", "CITRUS FRUIT"}));
}

// The text a frame draws: every glyph command with its quads.
std::vector<float> drawn_text(const fixture::App& p) {
  std::vector<float> out;
  const rt::DrawList& list = p.draw_list();
  for (const rt::DrawCmd& c : list.cmds) {
    if (c.type != rt::CmdType::glyphs) continue;
    out.insert(out.end(), {static_cast<float>(c.resource), c.x, c.y, static_cast<float>(c.count)});
    for (int i = c.first; i < c.first + c.count; ++i) {
      const rt::GlyphQuad& q = list.quads[static_cast<std::size_t>(i)];
      out.insert(out.end(), {q.x0, q.y0, q.x1, q.y1, q.u0, q.v0});
    }
  }
  return out;
}

// Results that change under the rows, and the field's text, draw as the
// same results typed afresh do: no row keeps the words it showed before.
TEST(Search, ChangedResultsDrawAsFreshOnes) {
  const struct {
    const char *before, *after;
  } cases[] = {{"a", "l"},     {"lem", "l"},   {"l", "lem"},  {"ber", "rub"},
               {"zzz", "ber"}, {"ber", "zzz"}, {"rasp", "ap"}};
  for (const auto& c : cases) {
    fixture::App changed, fresh;
    for (fixture::App* p : {&changed, &fresh}) {
      p->step(browse::slide);
      ASSERT_NE(open_search(*p), nullptr);
    }
    for (const char* ch = c.before; *ch; ++ch) {
      changed.input({rt::InputEvent::text, 0, 0, 0, *ch});
      changed.step();
    }
    changed.input({rt::InputEvent::text_clear});
    type(changed, c.after);
    type(fresh, c.after);
    changed.step();
    fresh.step();
    EXPECT_EQ(drawn_text(changed), drawn_text(fresh)) << c.before << " then " << c.after;
  }
}

// A notice that opens over the search gives back the search, and the
// search gives back the list: each set-aside returns what it took.
TEST(Search, ANoticeOverTheSearchGivesItBack) {
  fixture::Launch launch;
  launch.notices = true;
  fixture::App p(launch);
  p.world().with<notices::whats_new>([](notices::whats_new& n) { n.remove(); });
  p.step(browse::slide);  // the disclaimer waits for a second
  ASSERT_NE(open_search(p), nullptr);
  p.step(40);
  auto* notice = p.world().first<notices::disclaimer>();
  ASSERT_NE(notice, nullptr);
  p.key(rt::key_escape);  // put the notice away
  p.step(30);
  search_screen* s = p.world().first<search_screen>();
  ASSERT_NE(s, nullptr) << "the search is back";
  EXPECT_TRUE(browse::labels(p).empty()) << "and the list still waits under it";
  p.key(rt::key_escape);
  p.step(browse::slide + 1);
  EXPECT_EQ(browse::labels(p).size(), 9u);
}

}  // namespace

// The app's languages: each one's text complete and well formed, every
// character it uses in its fonts, its labels and cards fitting as the
// screens draw them; the reader's preferred languages choosing one; a
// language's text that is not one refused with where and why.
#include "lexicon/language.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "app/art_decoder.h"
#include "app/assets.h"
#include "app/embedded_language.h"
#include "app/font_table.h"
#include "lexicon/content.h"
#include "lexicon/texts.h"
#include "platform/headless/headless.h"
#include "runtime/settings.h"
#include "runtime/utf8.h"
#include "search/find.h"
#include "wheel/wheel_labels.h"

namespace {

using lexicon::Language;

// The language on for a test's span, English again after.
struct LanguageOn {
  explicit LanguageOn(const Language* l) { lexicon::set_language(l); }
  ~LanguageOn() { lexicon::set_language(nullptr); }
};

std::vector<std::string> characters_of(std::string_view s) {
  std::vector<std::string> out;
  for (std::size_t i = 0; i < s.size();) {
    const std::size_t from = i;
    rt::utf8_next(s, i);
    out.emplace_back(s.substr(from, i - from));
  }
  return out;
}

TEST(Languages, EachIsCompleteAndEveryCharacterIsInItsFonts) {
  for (int i = 1; i < static_cast<int>(lexicon::languages.size()); ++i) {
    const lexicon::LanguageInfo& info = lexicon::languages[static_cast<std::size_t>(i)];
    SCOPED_TRACE(std::string(info.code));
    std::string why;
    const Language* l = app::embedded_language(i, &why);
    ASSERT_NE(l, nullptr) << why;
    LanguageOn on(l);
    EXPECT_EQ(l->own_name, info.own_name);
    for (std::size_t n = 0; n < lexicon::nodes.size(); ++n) {
      const lexicon::Node& node = lexicon::nodes[n];
      if (node.id == lexicon::root_id) continue;
      EXPECT_FALSE(l->labels[n].empty()) << node.name << " has no label";
      EXPECT_EQ(l->definitions[n].empty(), node.kind == lexicon::NodeKind::branch) << node.name;
      // The screens translate by the English: one English label, one translation.
      EXPECT_EQ(lexicon::shown(node.label), l->labels[n]) << node.name;
    }
    for (int t = 0; t < lexicon::text_count; ++t) {
      const std::string& text = l->texts[static_cast<std::size_t>(t)];
      const lexicon::TextDef& def = lexicon::texts[static_cast<std::size_t>(t)];
      EXPECT_FALSE(text.empty()) << def.key << " is missing";
      const auto holes = [](std::string_view s) {
        int n = 0;
        for (std::size_t at = s.find("{}"); at != std::string_view::npos; at = s.find("{}", at + 2))
          ++n;
        return n;
      };
      EXPECT_EQ(holes(text), holes(def.english)) << def.key;
    }
    EXPECT_NE(l->texts[static_cast<int>(lexicon::Text::disclaimer_body)].find("privacy.html"),
              std::string::npos)
        << "the disclaimer's link is found by its text";
    EXPECT_GE(l->words.size(), 40u);

    // Every character of its texts drawn as itself by every font, the
    // wheel's fonts those of its labels, and the languages' own names by
    // theirs.
    std::vector<rt::Font> fonts(app::font_count);
    const char* failed = nullptr;
    ASSERT_TRUE(app::plain_decoder().load_fonts(fonts, 0, app::font_count, &failed, true))
        << failed;
    // What each font draws in this language.
    const auto text = [&](lexicon::Text t) { return std::string(lexicon::text(t)); };
    std::string labels, words, definitions;
    for (const std::string& x : l->labels) labels += x;
    for (const lexicon::LanguageWord& w : l->words) words += w.words;
    for (const std::string& x : l->definitions) definitions += x;
    const std::string headers = text(lexicon::Text::disclaimer_header) +
                                text(lexicon::Text::whats_new_header) +
                                text(lexicon::Text::wheel_unavailable_header);
    const auto drawn = [&](const app::FontDef& def) -> std::string {
      switch (def.id) {
        case common::font_button:
          return labels + words + text(lexicon::Text::find_a_flavour);
        case common::font_textbox_header:
          return labels + headers;
        case common::font_textbox_body:
          return definitions + text(lexicon::Text::disclaimer_body) +
                 text(lexicon::Text::whats_new_body) + text(lexicon::Text::wheel_unavailable_body) +
                 text(lexicon::Text::search_hint) + text(lexicon::Text::no_match);
        case common::font_history:
          return labels + words + text(lexicon::Text::start) + text(lexicon::Text::home) +
                 text(lexicon::Text::like) + text(lexicon::Text::language) +
                 text(lexicon::Text::showing_results_for);
        case common::font_language:
          return std::string(lexicon::language_names());
        default:
          return labels;  // the wheel's names
      }
    };
    for (const app::FontDef& def : app::font_table) {
      const std::string chars = drawn(def);
      std::string missing;
      for (const std::string& c : characters_of(chars)) {
        std::size_t at = 0;
        if (!fonts[def.id].has(rt::utf8_next(c, at))) missing += c;
      }
      EXPECT_EQ(missing, "") << def.name << " lacks these";
    }
  }
}

TEST(Languages, LabelsAndCardsFitAsTheScreensDrawThem) {
  const rt::Assets& shared = headless::shared_assets();
  const rt::Sprite& bar = shared.sprites[common::spr_button];
  const rt::Sprite& card = shared.sprites[common::spr_textbox];
  for (int i = 1; i < static_cast<int>(lexicon::languages.size()); ++i) {
    SCOPED_TRACE(std::string(lexicon::languages[static_cast<std::size_t>(i)].code));
    const Language* l = app::embedded_language(i);
    ASSERT_NE(l, nullptr);
    LanguageOn on(l);
    std::vector<rt::Font> fonts(app::font_count);
    ASSERT_TRUE(app::plain_decoder().load_fonts(fonts, 0, app::font_count, nullptr, true));
    const rt::Font &button = fonts[common::font_button],
                   &header = fonts[common::font_textbox_header],
                   &body = fonts[common::font_textbox_body];
    const double body_top = 8 * body.size, body_room = card.height - 24 - body_top;
    const double bar_room = bar.width - 48, header_room = card.width - 32;
    for (std::size_t n = 0; n < lexicon::nodes.size(); ++n) {
      const std::string& label = l->labels[n];
      if (label.empty()) continue;
      // A list button narrows its label to two thirds at most, then wraps
      // it: two lines at most, each within the bar.
      const double fit = 2.0 / 3.0;
      const double wide = button.line_width(label);
      if (wide * fit > bar_room) {
        EXPECT_LE(rt::text_line_count(button, label, bar_room / fit), 2) << label;
      }
      EXPECT_LE(rt::text_width(button, label, bar_room / fit) * fit, bar_room + 0.5) << label;
      // A card's header narrows to the card; no more than by a quarter.
      EXPECT_GE(header_room / header.line_width(label), 0.75) << label;
      const std::string& definition = l->definitions[n];
      if (!definition.empty()) {
        EXPECT_LE(rt::text_height(body, definition, card.width * 0.75), body_room) << definition;
      }
    }
    for (lexicon::Text t : {lexicon::Text::disclaimer_body, lexicon::Text::whats_new_body,
                            lexicon::Text::wheel_unavailable_body})
      EXPECT_LE(rt::text_height(body, lexicon::text(t), card.width * 0.75 / 0.75) * 0.75, body_room)
          << "a notice's body, set three quarters of its size at most: "
          << lexicon::texts[static_cast<std::size_t>(t)].key;
  }
}

TEST(Languages, TheWheelsNamesFitTheirSegments) {
  for (int i = 0; i < static_cast<int>(lexicon::languages.size()); ++i) {
    SCOPED_TRACE(std::string(lexicon::languages[static_cast<std::size_t>(i)].code));
    LanguageOn on(app::embedded_language(i));
    std::vector<rt::Font> fonts(app::font_count);
    ASSERT_TRUE(app::plain_decoder().load_fonts(fonts, 0, app::font_count, nullptr, true));
    constexpr int top = common::label_font_levels - 1;
    const std::vector<wheel::Segment> segments = wheel::wheel_segments();  // the labels point in
    const auto labels =
        wheel::wheel_labels(segments, [&](wheel::LabelFace f, std::string_view text, double size) {
          const int id =
              f == wheel::LabelFace::bold ? common::font_wheel_bold : common::font_wheel_semibold;
          return fonts[id + top].line_width(text) * size / common::label_font_sizes[top];
        });
    for (const wheel::Label& l : labels) {
      EXPECT_TRUE(l.fits) << lexicon::shown(l.segment->node->label);
      // Every character once, but the space a name breaks at.
      std::string shown, name(lexicon::shown(l.segment->node->label));
      for (int k = 0; k < l.line_count; ++k) shown += l.lines[k].text;
      if (l.line_count == 2 && shown.size() < name.size())
        shown.insert(l.lines[0].text.size(), " ");
      EXPECT_EQ(shown, name);
    }
  }
}

TEST(Languages, TheSearchFindsInTheLanguageAndInEnglish) {
  // Every label, typed as written, finds its node as a whole name (first
  // but where two names fold alike: French NOISETTE and NOISETTÉ); so does
  // the English; and each language's own everyday words find their nodes
  // (a short one may have a full screen of names before it).
  for (int i = 1; i < static_cast<int>(lexicon::languages.size()); ++i) {
    SCOPED_TRACE(std::string(lexicon::languages[static_cast<std::size_t>(i)].code));
    const Language* l = app::embedded_language(i);
    ASSERT_NE(l, nullptr);
    LanguageOn on(l);
    std::array<search::Result, search::max_results> found{};
    for (std::size_t n = 0; n < lexicon::nodes.size(); ++n) {
      if (l->labels[n].empty()) continue;
      const auto named = [&](std::string_view typed, const lexicon::Node& want) {
        const std::size_t count = search::find(typed, found);
        for (std::size_t k = 0; k < count && found[k].match == search::Match::name; ++k)
          if (found[k].node == &want) return true;
        return false;
      };
      EXPECT_TRUE(named(l->labels[n], lexicon::nodes[n])) << l->labels[n];
      EXPECT_TRUE(named(lexicon::nodes[n].label, lexicon::nodes[n])) << lexicon::nodes[n].label;
    }
    for (const lexicon::LanguageWord& w : l->words) {
      const std::size_t count = search::find(w.words, found);
      bool has = false;
      for (std::size_t k = 0; k < count; ++k) has = has || found[k].node->id == w.nodes[0];
      EXPECT_TRUE(has || count == found.size()) << w.words;
    }
  }
  // Each language's folding: accents and stacked marks, full-width and
  // half-width forms, and Chinese and Japanese found within words.
  struct Case {
    std::string_view code, typed, finds;  // finds: the English label of the first result
  };
  const Case cases[] = {
      {"vi", "mam xoi den", "BLACKBERRY"}, {"vi", "MÂM XÔI ĐEN", "BLACKBERRY"},
      {"de", "brombeere", "BLACKBERRY"},   {"ja", "ブラックベリー", "BLACKBERRY"},
      {"ja", "ﾌﾞﾗｯｸﾍﾞﾘｰ", "BLACKBERRY"},   {"ja", "ＬＥＭＯＮ", "LEMON"},
      {"zh-Hans", "莓", "BERRY"},          {"zh-Hans", "柠檬", "LEMON"},
      {"ko", "블랙베리", "BLACKBERRY"},    {"fr", "MURE", "BLACKBERRY"},
  };
  for (const Case& c : cases) {
    LanguageOn on(app::embedded_language(lexicon::language_index(c.code)));
    std::array<search::Result, search::max_results> found{};
    ASSERT_GT(search::find(c.typed, found), 0u) << c.code << " " << c.typed;
    EXPECT_EQ(found[0].node->label, c.finds) << c.code << " " << c.typed;
  }
}

TEST(Languages, TheReadersPreferredLanguagesChooseOne) {
  struct Case {
    std::vector<std::string_view> preferred;
    std::string_view chosen;
  };
  const Case cases[] = {
      {{}, "en"},
      {{"de-AT", "en-GB"}, "de"},
      {{"nl-NL", "fr-CA"}, "fr"},  // the first the app speaks
      {{"pt-PT"}, "pt-BR"},
      {{"PT_br"}, "pt-BR"},
      {{"zh-CN"}, "zh-Hans"},
      {{"zh-Hans-SG"}, "zh-Hans"},
      {{"zh-TW", "ja-JP"}, "ja"},  // traditional Chinese is not the simplified script's
      {{"zh-Hant"}, "en"},
      {{"in-ID"}, "id"},
      {{"ko-KR"}, "ko"},
      {{"vi"}, "vi"},
      {{"x", "", "-"}, "en"},
  };
  for (const Case& c : cases) {
    const int i = lexicon::pick_language(c.preferred);
    EXPECT_EQ(lexicon::languages[static_cast<std::size_t>(i)].code, c.chosen)
        << (c.preferred.empty() ? "none" : c.preferred[0]);
  }
}

TEST(Languages, ATextThatIsNoLanguageIsRefusedSayingWhereAndWhy) {
  struct Case {
    std::string_view code, text, says;
  };
  const Case cases[] = {
      {"xx", "[language]\nname = X\n", "not a language the app has"},
      {"es", "[language]\nname = Español\n[labels]\ntree_9 = X\n", "line 4: tree_9 is no node"},
      {"es", "[language]\nname = E\n[definitions]\ntree_0_1 = X\n", "line 4: tree_0_1 is a list"},
      {"es", "[language]\nname = E\n[texts]\nnope = X\n", "line 4: nope is no text"},
      {"es", "[language]\nname = E\n[labels]\ntree_0_1 = A\ntree_0_1 = B\n",
       "line 5: tree_0_1 is given twice"},
      {"es", "[language]\nname = E\n[words]\nmango = tree_0_1 tree_x\n",
       "line 4: tree_x is no node"},
      {"es", "[language]\nname = E\n[labels]\n999 = X\n", "line 4: 999 is no node"},
      {"es", "[language]\nname = E\n[labels]\n107 = A\ntree_0_1 = B\n",
       "line 5: tree_0_1 is given twice"},  // a node by its id is the node by its name
      {"es", "name = E\n", "line 1: not a 'key = value' line of a section"},
      {"es", "[language\n", "line 1: a section's name ends with ']'"},
      {"es", "[language]\nname =\n", "line 2: no text after '='"},
  };
  for (const Case& c : cases) {
    std::string error;
    EXPECT_FALSE(lexicon::read_language(c.code, c.text, &error).has_value()) << c.text;
    EXPECT_NE(error.find(c.says), std::string::npos) << error;
  }
  // What it leaves out stays English; a --help of several lines keeps them.
  const auto l = lexicon::read_language(
      "es", "\xEF\xBB\xBF[language]\r\nname = Español\r\n[texts]\r\ndesktop_help = a\\nb\r\n");
  ASSERT_TRUE(l.has_value());
  LanguageOn on(&*l);
  EXPECT_EQ(lexicon::shown("FRUITY"), "FRUITY");
  EXPECT_EQ(lexicon::text(lexicon::Text::start), "START");
  EXPECT_EQ(lexicon::text(lexicon::Text::desktop_help), "a\nb");
}

TEST(Languages, TheChoiceIsKeptBesideTheReleaseMarker) {
  // The marker reads as before, for this release and an older one alike.
  struct Memory : rt::SettingsStore {
    std::string text;
    bool stored = false;
    rt::SettingsBytes load() override {
      return {stored ? rt::SettingsBytes::Status::ok : rt::SettingsBytes::Status::missing, text};
    }
    bool save(std::string_view bytes) override {
      text = bytes;
      stored = true;
      return true;
    }
    bool set_aside() override { return false; }
  } memory;
  rt::Settings settings(&memory);
  settings.write_number("version", "number", 120);
  settings.write_text("language", "code", "ja");
  EXPECT_EQ(settings.read_number("version", "number", -1), 120);
  EXPECT_EQ(settings.read_text("language", "code", "en"), "ja");
  EXPECT_EQ(memory.text, "[version]\nnumber=120\n[language]\ncode=ja\n");
  settings.write_text("language", "code", "pt-BR");
  EXPECT_EQ(settings.read_text("language", "code", "en"), "pt-BR");
  EXPECT_EQ(settings.read_number("version", "number", -1), 120);
}

}  // namespace

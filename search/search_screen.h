// The search screen: a text field at the top and, below it, the attributes
// the text finds as list buttons in their own colours, each with its path.
// It sets the screen beneath aside while it is open (the lists or the wheel
// wait exactly as they were) and slides in over the live backdrop, a copy of
// that screen sliding out before it (and back in when it closes). Typing
// searches at every character; Backspace takes the last one back, and on an
// empty field closes the search, as do Escape and the close button. Enter
// or a tap opens a result where browsing would have led: in the lists at
// its screen with its breadcrumb, from the wheel by the mode switch.
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "runtime/element.h"
#include "runtime/text_cache.h"
#include "search/find.h"

namespace search {

// Where the screen's parts lie, px from the top of the screen.
inline constexpr double field_y = 96;     // the field's middle
inline constexpr double first_row = 240;  // the first result's middle
inline constexpr double row_gap = 128;    // from one result to the next
// The language button's middle, under the hint while the field is empty.
inline constexpr double language_row = first_row + 2 * row_gap;

class search_screen : public rt::Element {
 public:
  void on_create() override;
  void on_update() override;
  void on_draw(rt::Canvas& canvas) override;
  void on_describe(rt::Semantics& out) const override;
  void on_key(int code) override;

  // One typed character; the results follow at once.
  void type(char32_t c);
  // The text typed so far, as UTF-8.
  std::string_view query() const { return v_query; }
  std::size_t result_count() const { return v_count; }
  const Result& result(std::size_t i) const { return v_results[i]; }

  int v_state = 0;         // a slide state
  double v_sin_angle = 0;  // slide angle, degrees
  double v_sin_angle_speed = 0;
  int v_side = +1;      // +1 enters from and leaves to the right
  int v_chosen = -1;    // the node to open once it has left; -1 none
  std::string v_query;  // reserved once, so typing allocates nothing
  std::array<Result, max_results> v_results{};
  std::size_t v_count = 0;
  Correction v_corrected;   // how the query was taken, if a word was corrected
  double v_scroll = 0;      // how far the results are scrolled up, px
  bool v_dragging = false;  // the press has moved: no tap at its release
  double v_press_y = 0, v_press_scroll = 0;
  int v_blink = 0;           // frames, for the caret
  std::uint64_t v_born = 0;  // the frame that opened it
  int v_surface = -1;        // the screen as it was when the search opened, -1 none
  bool v_choosing = false;   // the languages are listed, in place of the hint

 private:
  void erase();
  void search();
  void close();
  void leave(int side);
  void choose(int index);
  void finish();
  void take_pointer();
  double left() const;  // the screen's left edge in the scene, as it slides
  double row_y(std::size_t i) const;
  // The languages are listed: the field is empty and the list was opened.
  bool choosing() const { return v_choosing && v_query.empty(); }
  std::size_t row_count() const;
  void tap_language(double sx, double sy);
  void draw_languages(rt::Canvas& canvas, double l, double W, double H);
  void describe_languages(rt::Semantics& out, double l, double W, double H) const;

  // The texts as last laid out; a row's in the slot of its place on the
  // screen, so a screen of results at rest is not laid out again.
  static constexpr std::size_t row_slots = 16;
  std::array<rt::TextCache, row_slots> label_text_, path_text_;
  rt::TextCache field_text_, note_text_, corrected_text_, language_text_, language_note_;
  // The correction's line, made with each search, and as said in the last
  // two descriptions.
  std::string corrected_line_;
  mutable std::array<std::string, 2> corrected_said_;
  mutable int said_ = 0;
  // The second line of result i: its path, or what found it.
  std::string_view second_line(std::size_t i) const;
  std::string_view spoken(std::size_t i) const;
};

}  // namespace search

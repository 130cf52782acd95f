// The breadcrumb bar: the path from the top of the tree to the current screen
// along the bottom edge of the view. It dips out of sight while the screen
// changes, ends the app on the back key at the root, and frees the breadcrumb
// list when the app ends. A tap on one of its entries but the last goes up to
// that level, as the back key pressed that many times would, in one change.
#pragma once
#include <array>
#include <string>

#include "common/taps.h"
#include "runtime/element.h"
#include "runtime/text_cache.h"

namespace tree {

// The least height and width, px, that an entry takes taps over: 24 CSS px
// on a phone 320 CSS px wide, whose 720 px it shows.
inline constexpr double breadcrumb_target = 54;

class history : public rt::Element {
 public:
  void on_create() override;
  void on_update() override;
  void on_draw(rt::Canvas& canvas) override;
  void on_key(int code) override;
  void on_app_end() override;
  void on_describe(rt::Semantics& out) const override;
  // Presses on an entry that goes up are the bar's: the list buttons beneath
  // leave them alone.
  bool on_claim(double px, double py) const override;
  void on_leave(rt::LeaveSide side) override;

  int v_button_state = 0;  // a slide state: entering rises, leaving sinks
  double v_sin_angle = 0;  // 90: fully shown; 0: just below the bottom edge
  double v_sin_angle_speed = 0;

  // The text of the last draw.
  const std::string& breadcrumb() const { return text_; }
  // How many entries a tap at (px, py), scene px, takes off the breadcrumb:
  // 0 when it is on none that goes up, or the bar is not at rest.
  int levels_at(double px, double py) const;

 private:
  void take_tap_if_any();
  // Where each entry but the last lies as drawn, line by line.
  void place_targets(const rt::Font& font, double left, double top, double wrap,
                     std::size_t entries);

  std::string text_;  // the breadcrumb text, rebuilt each draw in place
  rt::TextCache drawn_;
  // An entry's tap area on one line of the text (an entry that wraps has two).
  struct Target {
    int levels = 0;  // entries its tap takes off the breadcrumb
    std::size_t entry = 0;
    common::Box box;
  };
  static constexpr std::size_t max_entries = 8;
  std::array<Target, 2 * max_entries> targets_{};
  std::size_t target_count_ = 0;
};

// Every entry followed by this, the last one too.
inline constexpr char breadcrumb_separator[] = " ~ ";

}  // namespace tree

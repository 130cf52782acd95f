// The breadcrumb bar: the path from the top of the tree to the current screen
// along the bottom edge of the view. It dips out of sight while the screen
// changes, ends the app on the back key at the root, and frees the breadcrumb
// list when the app ends.
#pragma once
#include <string>

#include "runtime/element.h"
#include "runtime/text_cache.h"

namespace tree {

class history : public rt::Element {
 public:
  void on_create() override;
  void on_update() override;
  void on_draw(rt::Canvas& canvas) override;
  void on_key(int code) override;
  void on_app_end() override;
  void on_describe(rt::Semantics& out) const override;

  int v_button_state = 0;  // a slide state: entering rises, leaving sinks
  double v_sin_angle = 0;  // 90: fully shown; 0: just below the bottom edge
  double v_sin_angle_speed = 0;

  // The text of the last draw.
  const std::string& breadcrumb() const { return text_; }

 private:
  std::string text_;  // the breadcrumb text, rebuilt each draw in place
  rt::TextCache drawn_;
};

// Every entry followed by this, the last one too.
inline constexpr char breadcrumb_separator[] = " ~ ";

}  // namespace tree

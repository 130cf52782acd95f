// Where each node's name is set on the wheel: the largest size at which it
// fits its segment on one line, or on two split after a '/' or at a space,
// reading outward along the segment's middle. The art tool sets the names
// into the wheel image from this, and the zoomed wheel draws them as text
// from it, so the two agree.
#pragma once
#include <functional>
#include <string_view>
#include <vector>

#include "wheel/wheel_layout.h"

namespace wheel {

// The names' faces: bold for the categories, semibold below them.
enum class LabelFace { bold, semibold };

inline constexpr double label_cap_height = 0.727;  // Inter's capitals, in em
inline constexpr double cjk_cap_height = 0.88;     // Noto Sans CJK's characters, in em
inline constexpr double label_line_gap = 1.08;     // between a label's two lines, in em

struct LabelLine {
  std::string_view text;  // part of the node's label
  // Where its baseline starts in the label's own frame: x out from the
  // wheel's centre along the segment's middle, y across it (down when that
  // middle points right), art px.
  double x = 0, baseline = 0;
};

struct Label {
  const Segment* segment = nullptr;
  LabelFace face = LabelFace::semibold;
  double size = 0;  // the em, art px
  int line_count = 0;
  LabelLine lines[2];
  bool fits = false;  // within its segment; set at the smallest size otherwise
};

// How wide a line is in a face at a size, art px.
using MeasureLine = std::function<double(LabelFace, std::string_view, double)>;

// Every character the names use, for a font of just those.
std::string_view label_characters();

// One label per segment, in the segments' order.
std::vector<Label> wheel_labels(const std::vector<Segment>& segments, const MeasureLine& width);

}  // namespace wheel

/*
 * Picks the line split and em size for the name on each wheel segment and works out where its
 * lines start, in a frame not yet turned with the segment. For each segment in order, fit takes a
 * face and size range from style_of, gathers the possible splits and tries them at falling sizes,
 * measuring through the caller's callback. The resulting labels point into the segment vector and
 * the name text they were given, so both must outlive them.
 */
#include "wheel/wheel_labels.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "lexicon/language.h"
#include "runtime/font.h"
#include "runtime/math.h"

namespace wheel {

namespace {

struct Style {
  LabelFace face;
  double size, min_size;
  bool centred;  // centred along the radius, or set from the inner edge
};

constexpr double pad = 9;  // clear at each end of a name, art px

Style style_of(const Segment& s) {
  if (s.depth == 1) return {LabelFace::bold, 23, 12, true};
  if (s.depth == 2 && s.outer == ring2_radius) return {LabelFace::semibold, 18, 10, true};
  return {LabelFace::semibold, 17, 10, false};
}

struct Option {
  int count = 1;
  std::string_view lines[2];
};

Label fit(const Segment& s, const MeasureLine& width) {
  const Style st = style_of(s);
  // Every attribute's name starts at the outer ring, also where the attribute
  // sits right below a category and its segment spans both rings.
  const double inner = st.centred ? s.inner : std::max(s.inner, ring2_radius);
  // For an attribute, 596 - 410 - 18 leaves 168 px.
  const double length = s.outer - inner - 2 * pad;
  // The chord at the name's inner end, where the segment is narrowest, less 6 px.
  const double across = 2 * (inner + pad) * rt::dsin((s.to - s.from) / 2) - 6;

  const std::string_view name = lexicon::shown(s.node->label);
  // The unsplit name stands first, so at equal size one line wins over two.
  std::vector<Option> options{{1, {name, {}}}};
  for (std::size_t i = 0; i < name.size(); ++i) {
    if (name[i] == '/') options.push_back({2, {name.substr(0, i + 1), name.substr(i + 1)}});
    if (name[i] == ' ') options.push_back({2, {name.substr(0, i), name.substr(i + 1)}});
  }
  // Chinese and Japanese break between characters where a line may.
  for (std::size_t i = 1; i < name.size(); ++i)
    if ((static_cast<unsigned char>(name[i]) & 0xC0) != 0x80 && name[i - 1] != '/' &&
        name[i] != '/' && name[i] != ' ' && name[i - 1] != ' ' && rt::may_break_before(name, i))
      options.push_back({2, {name.substr(0, i), name.substr(i)}});
  // Their characters stand taller than Inter's capitals.
  const double cap =
      lexicon::language() &&
              lexicon::languages[static_cast<std::size_t>(lexicon::language()->index)].script !=
                  lexicon::Script::latin
          ? cjk_cap_height
          : label_cap_height;
  Option chosen = options.front();
  double size = st.min_size;
  bool found = false;
  // The first fit ends the search, so two lines at a larger size beat one line at a smaller. If
  // nothing fits, the unsplit name stays at min_size.
  for (double z = st.size; z >= st.min_size && !found; z -= 0.25)
    for (const Option& o : options) {
      double w = 0;
      for (int i = 0; i < o.count; ++i) w = std::max(w, width(st.face, o.lines[i], z));
      // Two lines at size 18 with the Latin cap height need 19.44 + 13.09, about 32.5 px.
      const double h = (o.count - 1) * label_line_gap * z + cap * z;
      if (w <= length && h <= across) {
        chosen = o;
        size = z;
        found = true;
        break;
      }
    }

  Label out;
  out.segment = &s;
  out.face = st.face;
  out.size = size;
  out.line_count = chosen.count;
  out.fits = found;
  const double block = (chosen.count - 1) * label_line_gap * size + cap * size;
  for (int i = 0; i < chosen.count; ++i) {
    const double w = width(st.face, chosen.lines[i], size);
    out.lines[i].text = chosen.lines[i];
    out.lines[i].x = st.centred ? (s.inner + s.outer) / 2 - w / 2 : inner + pad;
    // Centres the block across the segment's middle: a single line's baseline lies half a cap
    // height below it.
    out.lines[i].baseline = -block / 2 + cap * size + i * label_line_gap * size;
  }
  return out;
}

}  // namespace

std::string_view label_characters() {
  // Built once, on the first call; being static, it keeps the returned view valid.
  static const std::string chars = [] {
    std::string all;
    for (const Segment& s : wheel_segments())
      for (char c : s.node->label)
        if (all.find(c) == std::string::npos) all += c;
    return all;
  }();
  return chars;
}

std::vector<Label> wheel_labels(const std::vector<Segment>& segments, const MeasureLine& width) {
  std::vector<Label> out;
  out.reserve(segments.size());
  for (const Segment& s : segments) out.push_back(fit(s, width));
  return out;
}

}  // namespace wheel

/*
 * Turns the lexicon tree into ring segments and finds the one under a point. The walk from the
 * root gives each node a slice in proportion to the leaves beneath it, with angles falling from 90
 * as it goes. segment_at brings a direction into that same range before comparing.
 */
#include "wheel/wheel_layout.h"

#include <cmath>

namespace wheel {

namespace {

int leaf_count(const lexicon::Node& n) {
  if (n.kind == lexicon::NodeKind::leaf) return 1;
  int count = 0;
  for (int i = 0; i < n.child_count; ++i) count += leaf_count(*lexicon::find_node(n.children[i]));
  return count;
}

// Lays out n's children clockwise from the angle `start`, each leaf taking `step`.
void place_children(const lexicon::Node& n, int depth, double start, double step,
                    std::vector<Segment>& out) {
  double cursor = start;
  for (int i = 0; i < n.child_count; ++i) {
    const lexicon::Node& child = *lexicon::find_node(n.children[i]);
    const double span = leaf_count(child) * step;
    const bool leaf = child.kind == lexicon::NodeKind::leaf;
    // With a step of 4, a child of three leaves starting at 90 runs from 78 to 90.
    Segment s{&child, depth, cursor - span, cursor, 0, 0};
    if (depth == 1) {
      s.inner = hub_radius;
      s.outer = ring1_radius;
    } else if (depth == 2) {
      s.inner = ring1_radius;
      s.outer = leaf ? rim_radius : ring2_radius;  // an attribute right below a category spans both
    } else {
      s.inner = ring2_radius;
      s.outer = rim_radius;
    }
    out.push_back(s);
    // Children start at their parent's own leading edge, so they fill its slice further out.
    if (!leaf) place_children(child, depth + 1, cursor, step, out);
    cursor -= span;
  }
}

}  // namespace

double attribute_share() { return 360.0 / leaf_count(*lexicon::find_node(lexicon::root_id)); }

std::vector<Segment> wheel_segments() {
  const lexicon::Node& root = *lexicon::find_node(lexicon::root_id);
  std::vector<Segment> out;
  place_children(root, 1, 90, attribute_share(), out);
  return out;
}

const Segment* segment_at(const std::vector<Segment>& segments, double radius, double direction) {
  // Negated so that a NaN radius gives null too.
  if (!(radius >= hub_radius && radius < rim_radius)) return nullptr;
  // The segments run clockwise from the top: from 90 down to 90 - 360.
  double a = std::fmod(direction - 90, 360.0);
  // fmod keeps its operand's sign: direction 100 gives 10, then -350, and ends at -260.
  if (a > 0) a -= 360;
  a += 90;  // now in (-270, 90]
  // Borders are half open, so neighbours never both match: radius 250 belongs to the second ring.
  for (const Segment& s : segments)
    if (radius >= s.inner && radius < s.outer && a > s.from && a <= s.to) return &s;
  return nullptr;
}

}  // namespace wheel

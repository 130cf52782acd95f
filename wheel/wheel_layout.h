// Where each node of the lexicon lies on the classic wheel image: the nine
// categories round the hub, their sub-groups and attributes outward, every
// attribute taking the same share of the turn. The art is drawn from this and
// the tests check the art against it, so wheel and table always agree.
#pragma once
#include <vector>

#include "lexicon/content.h"

namespace wheel {

// The image is art_size px square with the wheel's centre in its middle.
inline constexpr int art_size = 1200;
inline constexpr double hub_radius = 64;     // a plain white hub
inline constexpr double ring1_radius = 250;  // the categories end here
inline constexpr double ring2_radius = 410;  // the sub-groups end here
inline constexpr double rim_radius = 596;    // the attributes end here; clear beyond

struct Segment {
  const lexicon::Node* node;
  int depth;            // 1 for a category, 2 below it, 3 for an attribute of a sub-group
  double from, to;      // degrees, counterclockwise from pointing right; from < to
  double inner, outer;  // radii, px
  double mid() const { return (from + to) / 2; }
};

// Every node below the root. The first category starts at the top and the
// wheel runs clockwise in the lists' order, so the wheel at rest shows the
// categories top to bottom as the root list does.
std::vector<Segment> wheel_segments();

// The share of the turn each attribute takes, degrees.
double attribute_share();

// The segment under a point of the art, given as its distance from the
// centre in art px and its direction in degrees counterclockwise from
// pointing right (any whole turn added or taken away); null on the hub and
// beyond the rim.
const Segment* segment_at(const std::vector<Segment>& segments, double radius, double direction);

}  // namespace wheel

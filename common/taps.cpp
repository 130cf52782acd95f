/*
 * Turns a sprite's origin and inclusive bounding box into a half-open box in scene px, and tests a
 * release against a sprite placed at an element's own x and y.
 */
#include "common/taps.h"

namespace common {

Box box_over(const rt::Sprite& s, double x, double y) {
  const double left = x - s.xorigin, top = y - s.yorigin;
  // The sprite's right and bottom bounds name the last px inside, so 1 is added to get edges that
  // lie outside. With xorigin 10, bbox_left 0, bbox_right 19 and x 100, the box runs from 90 to
  // 110, twenty px wide.
  return {left + s.bbox_left, top + s.bbox_top, left + s.bbox_right + 1, top + s.bbox_bottom + 1};
}

bool tapped_on(const rt::Element& e, int sprite) {
  const rt::World& w = e.world();
  const rt::PointerSample& p = w.pointer();
  // The two cheap tests on the gesture come first, so the sprite is looked up only on a frame with
  // a tap this element may take. The sprite number is used as an index as it stands, so the caller
  // must pass a valid one.
  return p.tapped() && !w.pointer_owned_by_other(e) &&
         rt::point_in_bbox(w.assets().sprites[sprite], e.x, e.y, p.x, p.y);
}

}  // namespace common

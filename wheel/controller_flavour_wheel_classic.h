// The classic flavour wheel: one large disc centred on the left screen edge
// that slides in from the left, turns with a dragging finger, coasts after a
// flick and slows at a constant rate; the back key ends the app here. A tap
// on a segment reads it: an attribute's card opens over the wheel (the back
// key, Escape or a tap on the card closes it), a category or sub-group opens
// the lists there. Two fingers, the mouse wheel or + and - zoom it up to 3x,
// its names then set as text so they stay sharp; it still turns about its
// own centre.
#pragma once
#include <vector>

#include "lexicon/content.h"
#include "runtime/element.h"
#include "wheel/wheel_labels.h"
#include "wheel/wheel_turn.h"
#include "wheel/wheel_zoom.h"

namespace wheel {

// Its turn is a base, so the angles and the speed read as its own fields.
class controller_flavour_wheel_classic : public rt::Element, public WheelTurn {
 public:
  void on_create() override;
  void on_update() override;
  void on_draw(rt::Canvas& canvas) override;
  void on_describe(rt::Semantics& out) const override;
  void on_key(int code) override;
  // It slides back out the way it came, whichever side the rest makes for.
  void on_leave(rt::LeaveSide side) override;

  // What the fingers are doing with the wheel. A coast is no hold: the
  // wheel coasts whenever its speed is not 0 and no finger holds it.
  enum class Hold {
    none,
    // One finger down on the disc that can still be a tap: it stopped no
    // coast and has moved less than a tap may.
    pressed,
    turning,   // one finger turning it
    pinching,  // from a second finger down until both are up: nothing turns it
  };

  int sprite_index = 0;  // the wheel image, also its collision mask
  Hold v_hold = Hold::none;
  int v_flicking = 0;  // 1 while one finger holds it, pressed or turning; set with v_hold
  double v_scale = 0;  // draw scale: the drawn radius is 5/6 of the screen width
  double mask_scale = 0;
  double v_xmove_sin = 0;  // slide angle, 0 to 90
  double v_xmove_sin_speed = 0;
  int v_state = 0;                  // a slide state; it leaves back the way it came
  double v_xoffset = 0;             // centre x when fully out, left of the screen
  double mask_angle = 0;            // the mask's rotation: the angle drawn last frame
  double v_tap_x = 0, v_tap_y = 0;  // where the hold went down

  // The zoom and the part of the screen it shows; the mask as drawn last
  // frame goes with it: its centre and zoom (x, y and 1 unzoomed).
  WheelZoom zoom{0, 0};
  double mask_x = 0, mask_y = 0, mask_zoom = 1;
  // The zoom the keys and the mouse wheel ask for, which the wheel eases to
  // about a point that stays where it is.
  double v_zoom_goal = 1;
  double v_zoom_focus_x = 0, v_zoom_focus_y = 0;
  // The pinch keeps the point first between the fingers between them,
  // zoomed by how far they have spread.
  double v_pinch_distance = 0, v_pinch_zoom = 1;
  double v_pinch_x = 0, v_pinch_y = 0;  // that point, unzoomed

  // The node whose segment lies under a scene point as the wheel was drawn
  // last frame; null off the segments.
  const lexicon::Node* node_at(double px, double py) const;

 private:
  void slide();
  void spin();
  void zoom_input();
  void draw_labels(rt::Canvas& canvas, double cx, double cy, double scale);
  void set_hold(Hold hold);
  bool held() const { return v_hold == Hold::pressed || v_hold == Hold::turning; }
  void read(const lexicon::Node& node);

  std::vector<Label> labels_;              // laid out when first zoomed
  const void* labels_language_ = nullptr;  // the language they were laid out in
  struct Direction {
    double c, s;  // cosine and sine
  };
  std::vector<Direction> label_middles_;  // each label's segment's middle, unturned
};

}  // namespace wheel

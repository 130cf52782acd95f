#include "ambience/controller_background.h"

#include "common/globals.h"
#include "runtime/math.h"
#include "runtime/world.h"

namespace ambience {

void controller_background::on_create() {
  rt::Random& r = world().random();
  const rt::Rect& v = world().view().view;
  v_hue_sin = r.irandom(360);
  v_hue_sinspd = 0.025;
  v_hue_current = 255 * rt::dsin(v_hue_sin);
  set_colours();
  v_bubble_count = bubble_slots;
  for (int i = 0; i < v_bubble_count; ++i) {
    v_bubblex[i] = r.irandom(static_cast<int>(v.w));
    v_bubbley[i] = r.irandom(static_cast<int>(v.h));
    fresh_bubble(i);
  }
  persistent = true;
  depth = 1000;  // beneath everything: its fill is opaque
}

// Drawn in this order at creation and at every respawn.
void controller_background::fresh_bubble(int i) {
  rt::Random& r = world().random();
  v_bubblesin[i] = r.irandom(360);
  v_bubblesinspd[i] = (1 + r.irandom(9)) / 5.0;
  v_bubblespd[i] = (1 + r.irandom(3)) / 2.0;
  v_bubblesize[i] = 8 + r.irandom(24);
  v_bubble_alpha[i] = 0.25 + r.random(0.25);
}

// Hues below 0 wrap round the colour circle, so the drift stays continuous.
void controller_background::set_colours() {
  v_background_color = rt::make_colour_hsv(v_hue_current, 100, 250);
  v_bubblecol = rt::make_colour_hsv(v_hue_current, 200, 200);
}

void controller_background::on_update() {
  if (common::globals(world()).reduced_motion) return;  // still bubbles on a still hue
  const rt::Rect& v = world().view().view;
  for (int i = 0; i < v_bubble_count; ++i) {
    v_bubbley[i] -= v_bubblespd[i];
    if (v_bubbley[i] < -v_bubblesize[i]) {
      // Gone past the top: a new bubble in this slot, just below the bottom.
      v_bubblex[i] = world().random().irandom(static_cast<int>(v.w));
      fresh_bubble(i);
      v_bubbley[i] = v.h + v_bubblesize[i];
    }
    v_bubblesin[i] += v_bubblesinspd[i];
    if (v_bubblesin[i] > 359) v_bubblesin[i] -= 360;
  }
  // The sways' sines all at once, after every respawn has drawn its numbers.
  std::array<double, bubble_slots> sway;
  rt::dsin_each(v_bubblesin.data(), sway.data(), static_cast<std::size_t>(v_bubble_count));
  for (int i = 0; i < v_bubble_count; ++i) v_bubblex[i] += sway[i] * v_bubblespd[i];
  v_hue_sin += v_hue_sinspd;
  if (v_hue_sin > 359) v_hue_sin -= 360;
  v_hue_current = 255 * rt::dsin(v_hue_sin);
  set_colours();
}

void controller_background::on_draw(rt::Canvas& canvas) {
  const rt::Rect& v = world().view().view;
  canvas.rect(v.x, v.y, v.x + v.w, v.y + v.h, v_background_color);
  for (int i = 0; i < v_bubble_count; ++i)
    canvas.circle(v.x + v_bubblex[i], v.y + v_bubbley[i], v_bubblesize[i], v_bubblecol,
                  v_bubble_alpha[i]);
}

}  // namespace ambience

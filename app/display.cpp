/*
 * Fits a fixed-width logical screen to the display's shape and writes it to the globals, the
 * scenes' views and the display request. The scenes must be in the world beforehand, since only
 * those present are sized.
 */
#include "app/display.h"

#include "common/globals.h"

namespace app {

void init_display(rt::World& world) {
  const double W = logical_width;
  const double scale = 1;
  const double aspect = world.display_width() / world.display_height();
  // A 1080 by 2160 display has aspect 0.5, which makes H 720 / 0.5 = 1440.
  const double H = W / aspect;

  common::Globals& g = common::globals(world);
  g.W = W;
  g.H = H;

  for (rt::Scene& s : world.scenes()) {
    s.views_enabled = true;
    s.view0.visible = true;
    s.view0.view = {0, 0, W, H};
    s.view0.port = {0, 0, W, H};
    s.view0.hborder = s.view0.vborder = 0;
    s.view0.hspeed = s.view0.vspeed = 0;
    s.width = W;
    s.height = H;
  }
  // The scene being set up takes the new view at once.
  world.view() = world.scene().view0;

  rt::DisplayRequest& d = world.display_request();
  d.surface_w = W * scale;
  d.surface_h = H * scale;
  d.gui_w = W * scale;
  d.gui_h = H * scale;
  d.window_w = W * scale;
  d.window_h = H * scale;
  d.window_x = (world.display_width() - W * scale) / 2;
  d.window_y = (world.display_height() - H * scale) / 2;
  d.system_ui_flags = 1;  // low profile: the phone's bars dimmed
}

}  // namespace app

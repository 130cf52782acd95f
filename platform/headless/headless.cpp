/*
 * Drives the game one frame at a time and mirrors its render targets as plain records. Input is
 * handed to the game and takes effect when step runs a frame, after which that frame's surface
 * operations are applied to the map.
 */
#include "platform/headless/headless.h"

#include <cstdio>
#include <cstdlib>

#include "platform/desktop_art/desktop_art.h"

namespace headless {

const rt::Assets& shared_assets() {
  static const rt::Assets assets = [] {
    rt::Assets a;
    const char* error = nullptr;
    if (!desktop_art::load_assets(a, &error)) {
      std::fprintf(stderr, "cannot load the asset %s\n", error ? error : "?");
      std::abort();
    }
    return a;
  }();
  return assets;
}

// own_settings_ is declared before game_, so it already exists when the game receives its address.
Platform::Platform(const Launch& launch)
    : game_(launch.assets ? *launch.assets : shared_assets(),
            {launch.display_w, launch.display_h, launch.seed,
             launch.settings ? launch.settings : &own_settings_, launch.reduced_motion,
             launch.open}) {
  // Recording is attached before start, so the session covers the launch itself.
  if (launch.record) game_.record(*launch.record);
  game_.start();
}

void Platform::step(int n) {
  for (int i = 0; i < n && !game_.ended(); ++i) {
    game_.frame();
    ++frames_;
    apply_surface_ops();
  }
}

void Platform::tap(double x, double y) {
  press(x, y);
  step();
  release(x, y);
  step();
}

void Platform::stroke(std::span<const Point> path) {
  for (std::size_t i = 0; i < path.size(); ++i) {
    // Three points give down, move, up; a single point would give a down with no up.
    const rt::InputEvent::Kind kind = i == 0                 ? rt::InputEvent::down
                                      : i + 1 == path.size() ? rt::InputEvent::up
                                                             : rt::InputEvent::move;
    input({kind, 0, path[i].x, path[i].y});
    step();
  }
}

// The last frame drawn is the one before the current frame's commands; a copy
// made now holds it.
void Platform::apply_surface_ops() {
  const rt::DrawList& list = game_.draw_list();
  for (const rt::SurfaceOp& op : list.surface_ops) {
    switch (op.kind) {
      case rt::SurfaceOp::create:
        // Creating an id again replaces its entry, which then holds no copied frame.
        targets_[op.id] = {op.width, op.height, 0};
        break;
      case rt::SurfaceOp::copy_last_frame:
        // A copy into an id that is not in the map is ignored. During frame 7 the copy is marked
        // as holding frame 6.
        if (auto it = targets_.find(op.id); it != targets_.end())
          it->second.copied_frame = list.frame - 1;
        break;
      case rt::SurfaceOp::destroy:
        targets_.erase(op.id);
        break;
    }
  }
}

void Platform::discard_render_targets() {
  targets_.clear();
  game_.surfaces_lost();
}

}  // namespace headless

#include "notices/check_latest.h"

#include "notices/whats_new.h"

namespace notices {

// The marker is written at once, before the notes appear, so a launch that
// ends before they open still counts as having shown them.
void check_latest(rt::World& world) {
  rt::Settings& settings = world.settings();
  if (settings.read_number("version", "number", -1) == release_number) return;
  const rt::Scene& scene = world.scene();
  world.create<whats_new>(scene.width / 2, scene.height / 2);
  settings.write_number("version", "number", release_number);
}

}  // namespace notices

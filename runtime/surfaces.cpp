/*
 * Hands out ids for render targets and queues their pixel work on the shared draw list; the live
 * flags change at once, the pixels when the platform runs the ops.
 */
#include "runtime/surfaces.h"

namespace rt {

int Surfaces::create(int width, int height) {
  int id = -1;
  // The first dead slot is reused, so an id freed earlier can name a new target.
  for (std::size_t i = 0; i < entries_.size(); ++i)
    if (!entries_[i].live) {
      id = static_cast<int>(i);
      break;
    }
  if (id < 0) {
    id = static_cast<int>(entries_.size());
    entries_.push_back({});
  }
  entries_[id] = {width, height, true};
  list_.surface_ops.push_back({SurfaceOp::create, id, width, height});
  return id;
}

bool Surfaces::exists(int id) const {
  return id >= 0 && id < static_cast<int>(entries_.size()) && entries_[id].live;
}

void Surfaces::copy_last_frame(int id) {
  if (exists(id)) list_.surface_ops.push_back({SurfaceOp::copy_last_frame, id, 0, 0});
}

void Surfaces::free(int id) {
  if (!exists(id)) return;
  entries_[id].live = false;
  list_.surface_ops.push_back({SurfaceOp::destroy, id, 0, 0});
}

void Surfaces::lose_all() {
  for (Entry& e : entries_) e.live = false;
}

}  // namespace rt

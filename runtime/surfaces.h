// Off-screen render targets as the core sees them: ids with a size and an
// "exists" flag. The platform does the pixel work through SurfaceOps and
// reports targets it has lost (a reset GPU device) with lose_all().
#pragma once
#include <vector>

#include "runtime/draw_list.h"

namespace rt {

class Surfaces {
 public:
  explicit Surfaces(DrawList& list) : list_(list) {}
  int create(int width, int height);
  bool exists(int id) const;
  // Copies the frame most recently drawn (the whole logical screen) into id.
  void copy_last_frame(int id);
  void free(int id);
  // Called by the platform when it has discarded every render target.
  void lose_all();

 private:
  struct Entry {
    int width = 0, height = 0;
    bool live = false;
  };
  DrawList& list_;
  std::vector<Entry> entries_;
};

}  // namespace rt

#include "runtime/input.h"

namespace rt {

void InputQueue::add(const InputEvent& e) {
  if (e.kind == InputEvent::lost) return;
  if (e.kind != InputEvent::key && e.device != 0) return;
  pending_.push_back(e);
}

FrameInput InputQueue::take_frame() {
  FrameInput f;
  std::size_t i = 0;
  for (; i < pending_.size(); ++i) {
    const InputEvent& e = pending_[i];
    if (e.kind == InputEvent::down && f.released) break;  // a new gesture after a lift
    switch (e.kind) {
      case InputEvent::down:
        x_ = e.x;
        y_ = e.y;
        f.pressed = true;
        held_ = true;
        break;
      case InputEvent::move:
        x_ = e.x;
        y_ = e.y;
        break;
      case InputEvent::up:
        x_ = e.x;
        y_ = e.y;
        [[fallthrough]];
      case InputEvent::cancel:
        if (held_) {
          f.released = true;
          f.cancelled = e.kind == InputEvent::cancel;
        }
        held_ = false;
        break;
      case InputEvent::key:
        if (e.code >= 0 && e.code < key_count) f.keys.set(static_cast<std::size_t>(e.code));
        break;
      case InputEvent::focus:
        f.focus = e.code;
        break;
      case InputEvent::lost:
        break;
    }
  }
  pending_.erase(pending_.begin(), pending_.begin() + static_cast<std::ptrdiff_t>(i));
  f.held = held_;
  f.x = x_;
  f.y = y_;
  return f;
}

}  // namespace rt

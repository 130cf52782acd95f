#include "runtime/input.h"

namespace rt {

void InputQueue::add(const InputEvent& e) {
  if (e.kind == InputEvent::lost) return;
  const bool pointer = e.kind == InputEvent::down || e.kind == InputEvent::move ||
                       e.kind == InputEvent::up || e.kind == InputEvent::cancel;
  if (pointer && e.device != 0 && e.device != 1) return;
  pending_.push_back(e);
}

FrameInput InputQueue::take_frame() {
  FrameInput f;
  std::size_t i = 0;
  for (; i < pending_.size(); ++i) {
    const InputEvent& e = pending_[i];
    // A new gesture after a lift waits for the next frame.
    if (e.kind == InputEvent::down && e.device == 0 && f.released) break;
    // Typing keeps its order: a clear after characters, or more characters
    // than a frame holds, wait for the next frame.
    if (e.kind == InputEvent::text_clear && f.text_count > 0) break;
    if (e.kind == InputEvent::text && f.text_count == text_per_frame) break;
    const bool pointer = e.kind == InputEvent::down || e.kind == InputEvent::move ||
                         e.kind == InputEvent::up || e.kind == InputEvent::cancel;
    if (pointer && e.device == 1) {
      // The second finger has no taps: only where it is and whether it is down.
      if (e.kind == InputEvent::down && !second_held_) f.second_pressed = true;
      if (e.kind == InputEvent::down && held_) two_fingers_ = true;
      if (e.kind != InputEvent::cancel) {
        second_x_ = e.x;
        second_y_ = e.y;
      }
      if (e.kind == InputEvent::down) second_held_ = true;
      if (e.kind == InputEvent::up || e.kind == InputEvent::cancel) second_held_ = false;
      continue;
    }
    switch (e.kind) {
      case InputEvent::down:
        x_ = e.x;
        y_ = e.y;
        f.pressed = true;
        held_ = true;
        two_fingers_ = second_held_;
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
          // A touch a second finger joined was a gesture of two: no tap.
          f.cancelled = e.kind == InputEvent::cancel || two_fingers_;
        }
        held_ = false;
        two_fingers_ = false;
        break;
      case InputEvent::key:
        if (e.code >= 0 && e.code < key_count) f.keys.set(static_cast<std::size_t>(e.code));
        break;
      case InputEvent::focus:
        f.focus = e.code;
        break;
      case InputEvent::zoom:
        if (e.code >= zoom_min_permille && e.code <= zoom_max_permille) {
          f.zoom *= e.code / 1000.0;
          f.zoom_x = e.x;
          f.zoom_y = e.y;
        }
        break;
      case InputEvent::text:
        if (typable(e.code))
          f.text[static_cast<std::size_t>(f.text_count++)] = static_cast<char32_t>(e.code);
        break;
      case InputEvent::text_clear:
        f.text_cleared = true;
        break;
      case InputEvent::lost:
        break;
    }
  }
  pending_.erase(pending_.begin(), pending_.begin() + static_cast<std::ptrdiff_t>(i));
  f.held = held_;
  f.x = x_;
  f.y = y_;
  f.second_held = second_held_;
  f.second_x = second_x_;
  f.second_y = second_y_;
  return f;
}

}  // namespace rt

#include "runtime/input.h"

namespace rt {

void InputQueue::pointer_down(double x, double y) {
  x_ = x;
  y_ = y;
  pending_.pressed = true;
  held_ = true;
}

void InputQueue::pointer_move(double x, double y) {
  x_ = x;
  y_ = y;
}

void InputQueue::pointer_up(double x, double y) {
  x_ = x;
  y_ = y;
  if (held_) pending_.released = true;
  held_ = false;
}

void InputQueue::pointer_cancel() { pointer_up(x_, y_); }

void InputQueue::add(const InputEvent& e) {
  if (e.kind != InputEvent::key && e.device != 0) return;
  switch (e.kind) {
    case InputEvent::down:
      pointer_down(e.x, e.y);
      break;
    case InputEvent::move:
      pointer_move(e.x, e.y);
      break;
    case InputEvent::up:
      pointer_up(e.x, e.y);
      break;
    case InputEvent::cancel:
      pointer_cancel();
      break;
    case InputEvent::key:
      key_down(e.code);
      break;
  }
}

void InputQueue::key_down(int code) {
  if (code == key_back) pending_.key_back = true;
  if (code == key_escape) pending_.key_escape = true;
}

FrameInput InputQueue::take_frame() {
  FrameInput f = pending_;
  f.held = held_;
  f.x = x_;
  f.y = y_;
  pending_ = {};
  return f;
}

}  // namespace rt

// Input as the platform queues it, and the one sample per frame the core reads.
#pragma once
#include <array>
#include <bitset>
#include <cstdint>
#include <vector>

namespace rt {

// Key codes, 0 to 255: the browser's key numbers where it has one.
inline constexpr int key_back = 8;     // Backspace, the phone's back button
inline constexpr int key_tab = 9;      // Tab: the focus moves on
inline constexpr int key_enter = 13;   // Enter: the focused button acts
inline constexpr int key_escape = 27;  // Escape
inline constexpr int key_space = 32;   // Space: as Enter
inline constexpr int key_home = 36;    // Home: the wheel back at rest
inline constexpr int key_left = 37;
inline constexpr int key_up = 38;
inline constexpr int key_right = 39;
inline constexpr int key_down = 40;
inline constexpr int key_zoom_in = 187;   // + (or =): the wheel zooms in
inline constexpr int key_zoom_out = 189;  // -: the wheel zooms out
inline constexpr int key_tab_back = 137;  // Shift+Tab (128 + Tab): the focus moves back
inline constexpr int key_count = 256;

// One input event as a host hands it to the core, in logical screen
// coordinates. Pointer device 0 is the primary touch or the left mouse
// button, the one the app follows; device 1 is a second finger while the
// first is down, for two-finger gestures. Other devices are ignored.
struct InputEvent {
  enum Kind : std::uint8_t {
    down,        // the pointer went down at (x, y)
    move,        // it moved to (x, y), held or not
    up,          // it went up at (x, y)
    cancel,      // the system took it away (a browser or phone gesture): it is
                 // released where it last was
    key,         // key code went down
    lost,        // not input: the host lost every render target (a GPU reset), so
                 // that a recorded session replays it too
    focus,       // a screen reader moved its focus to node `code` of the screen's
                 // description as the host last read it
    zoom,        // the mouse wheel or a trackpad pinch asks to zoom by `code`
                 // thousandths (1250: in by a quarter) about (x, y)
    text,        // a character typed: `code` is its Unicode code point
    text_clear,  // the text typed so far is to be forgotten (a host that keeps
                 // the text itself then types it again whole)
  };
  Kind kind = move;
  int device = 0;
  double x = 0, y = 0;
  int code = 0;  // key: the key (key_back...); focus: the node; zoom: the factor in thousandths
};

inline constexpr int zoom_min_permille = 100, zoom_max_permille = 10000;

// A character a text event may carry: printable, not a surrogate.
constexpr bool typable(int code) {
  return code >= 0x20 && code <= 0x10FFFF && code != 0x7F && !(code >= 0x80 && code < 0xA0) &&
         !(code >= 0xD800 && code <= 0xDFFF);
}
inline constexpr int text_per_frame = 64;  // characters a frame takes; more wait for the next

// The raw state of one frame, in logical screen coordinates (0..W, 0..H).
struct FrameInput {
  bool pressed = false;         // pointer device 0 went down during the frame
  bool released = false;        // it went up during the frame
  bool cancelled = false;       // that release was the system's, or two fingers': no tap
  bool held = false;            // it is down at the end of the frame
  double x = 0, y = 0;          // its last known position on the logical screen
  std::bitset<key_count> keys;  // the keys that went down during the frame
  int focus = -1;               // the last focus event's node, -1 none
  // The second finger (device 1): down during the frame, down at its end,
  // and where it last was.
  bool second_pressed = false, second_held = false;
  double second_x = 0, second_y = 0;
  // What was typed during the frame: first whether the text so far is to be
  // forgotten, then the characters after that, in order.
  bool text_cleared = false;
  int text_count = 0;
  std::array<char32_t, text_per_frame> text{};
  double zoom = 1;                // the frame's zoom events, multiplied; 1 none
  double zoom_x = 0, zoom_y = 0;  // about where, the last one's point

  bool key(int code) const { return code >= 0 && code < key_count && keys.test(code); }
};

// The frame's pointer sample in scene coordinates, converted once with the
// view as it stood when the frame began.
struct PointerSample {
  bool pressed = false, held = false, released = false;
  bool cancelled = false;  // released by the system: nothing takes it as a tap
  double x = 0, y = 0;
  // A release that can be a tap: released, and not by the system.
  bool tapped() const { return released && !cancelled; }
};

// Collects the host's events between frames and hands out one FrameInput
// per logical frame. A press and a release inside one frame set both flags;
// a press that comes after a release in the same frame starts a new gesture,
// so it and everything after it wait for the next frame.
class InputQueue {
 public:
  InputQueue() { pending_.reserve(64); }

  // Any input event; pointer events of devices other than 0 and 1 are ignored.
  void add(const InputEvent& e);
  void pointer_down(double x, double y) { add({InputEvent::down, 0, x, y}); }
  void pointer_move(double x, double y) { add({InputEvent::move, 0, x, y}); }
  void pointer_up(double x, double y) { add({InputEvent::up, 0, x, y}); }
  void pointer_cancel() { add({InputEvent::cancel}); }
  void key_down(int code) { add({InputEvent::key, 0, 0, 0, code}); }

  // The input of the next frame; its events are consumed, the held state
  // and the position carry on.
  FrameInput take_frame();
  bool held() const { return held_; }

 private:
  std::vector<InputEvent> pending_;  // in the order they came
  bool held_ = false;
  double x_ = 0, y_ = 0;
  bool second_held_ = false;
  double second_x_ = 0, second_y_ = 0;
  bool two_fingers_ = false;  // a second finger joined the first's touch
};

}  // namespace rt

// A recorded session: how the app was launched and every input event with
// the frame it reached, as a line-based text a person can read and edit.
// Replaying it runs the same frames; tools take it to draw, dump or hash
// them. The format (docs/sessions.md has it with an example):
//
//   flavour-tree-session 1        first line: the format and its version
//   display 1080 1920             the display's size in px (320 to 16384)
//   seed 1                        the random generator's seed
//   settings [version]\nnumber=120\n
//                                 the stored settings text at the launch,
//                                 \n and \\ escaped; no line: nothing stored
//   reduced-motion                the user asked for less motion (no line: not)
//   open /fruity/berry/blackberry the address the app opened at (no line: the root)
//   40 down 0 312 288             FRAME down|move|up DEVICE X Y
//   52 cancel 0                   FRAME cancel DEVICE
//   60 key 27                     FRAME key CODE
//   70 lost                       FRAME lost: the host lost its render targets
//   60 mark fruity                FRAME mark NAME: a name for the frame, for tools
//                                 (letters, digits, - and _: tools name files after it)
//   end 600                       the last frame of the session
//
// Frames count from 1, the first frame after the start; an event listed at
// frame N is queued before frame N runs, in the order of the lines. Frames
// never go down from one event line to the next. Blank lines and lines
// starting with # are comments; a UTF-8 byte-order mark at the very start is
// passed over. Positions are logical px (720 wide).
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/input.h"

namespace rt {

struct TimedEvent {
  std::uint64_t frame = 1;
  InputEvent event;
};

struct Mark {
  std::uint64_t frame = 1;
  std::string name;
};

struct Session {
  double display_w = 1080, display_h = 1920;
  std::uint64_t seed = 1;
  std::optional<std::string> settings;  // nullopt: nothing stored
  bool reduced_motion = false;          // the user asked for less motion
  std::string open;                     // the address opened at; empty: the root
  std::vector<TimedEvent> events;       // in frame order
  std::vector<Mark> marks;              // in frame order
  std::uint64_t end = 0;                // the last frame
};

// Limits a session file is held to.
inline constexpr std::size_t session_size_limit = 16 << 20;              // bytes
inline constexpr std::uint64_t session_frame_limit = 60 * 60 * 60 * 24;  // a day of frames
inline constexpr double session_display_min = 320, session_display_max = 16384;
inline constexpr double session_position_limit = 1e6;    // |x|, |y| in px
inline constexpr int session_device_limit = 16;          // devices 0 to 15
inline constexpr int session_focus_limit = 4096;         // focus nodes 0 to 4095
inline constexpr std::size_t session_open_limit = 4096;  // bytes of an address opened at

// Reads a session. On failure returns false with error saying which line and
// why ("line 7: ..."); out is then unspecified.
bool parse_session(std::string_view text, Session& out, std::string* error = nullptr);
// The session as text, which parse_session reads back to the same session.
std::string format_session(const Session& session);

}  // namespace rt

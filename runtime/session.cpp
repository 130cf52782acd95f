/*
 * Turns the text of a recorded session into a Session and back. parse_session hands the text to a
 * Reader, which walks it line by line: read checks the header, line_of takes the settings that
 * stand for the whole session and the closing line, and event_of takes what happens at a frame.
 * The first line refused ends the parse, with its number and the reason in the error string when
 * one is given. format_session writes the same line forms, merging events and marks, which Session
 * holds in separate lists, into one run of frames.
 */
#include "runtime/session.h"

#include <cmath>

#include "runtime/number_text.h"

namespace rt {

namespace {

constexpr std::string_view magic = "flavour-tree-session";
// The carriage return counts as a space, so a file with CRLF line ends splits into the same words
// as one with LF.
constexpr std::string_view spaces = " \t\r";

// The line's words, split at spaces and tabs.
std::vector<std::string_view> words_of(std::string_view line) {
  std::vector<std::string_view> words;
  std::size_t i = 0;
  while (true) {
    i = line.find_first_not_of(spaces, i);
    if (i == std::string_view::npos) break;
    // The last word has no space after it: find_first_of then gives npos, which min cuts to the
    // line's size.
    const std::size_t end = std::min(line.find_first_of(spaces, i), line.size());
    words.push_back(line.substr(i, end - i));
    i = end;
  }
  return words;
}

// Digits only, so no sign, and out keeps its old value on refusal. limit itself is accepted, which
// is why callers with an exclusive bound pass it less 1.
bool whole_number(std::string_view w, std::uint64_t limit, std::uint64_t& out) {
  if (w.empty() || w.size() > 20) return false;
  std::uint64_t v = 0;
  for (char c : w) {
    if (c < '0' || c > '9') return false;
    const auto digit = static_cast<std::uint64_t>(c - '0');
    // Tests before multiplying, so v never wraps. With UINT64_MAX at 18446744073709551615, v =
    // 1844674407370955161 may still take a 5, since (UINT64_MAX - 5) / 10 equals v, but a 6 makes
    // the right side one smaller and is refused.
    if (v > (UINT64_MAX - digit) / 10) return false;
    v = v * 10 + digit;
  }
  if (v > limit) return false;
  out = v;
  return true;
}

// Tools name files after marks: letters, digits, - and _ only.
bool mark_name(std::string_view w) {
  if (w.empty() || w.size() > 64) return false;
  for (char c : w)
    if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
          c == '_'))
      return false;
  return true;
}

// Undoes the escaping that format_session gives the settings text: backslash and n become a
// newline, two backslashes become one. Any other escape, or a lone backslash at the end, clears
// ok, and the caller must then refuse the result.
std::string unescape(std::string_view s, bool& ok) {
  std::string out;
  ok = true;
  for (std::size_t i = 0; i < s.size(); ++i) {
    if (s[i] != '\\') {
      out += s[i];
      continue;
    }
    if (++i == s.size()) {
      ok = false;
      break;
    }
    if (s[i] == 'n')
      out += '\n';
    else if (s[i] == '\\')
      out += '\\';
    else
      ok = false;
  }
  return out;
}

// 'word' followed by the rest of a message.
std::string quoted(std::string_view word, std::string_view rest) {
  std::string out;
  out.reserve(word.size() + rest.size() + 2);
  out += '\'';
  // A long word is cut to its first 40 bytes, so that a damaged file cannot fill the message.
  out.append(word.substr(0, 40));
  out += '\'';
  out.append(rest);
  return out;
}

// number_to_text writes the shortest digits that read back as the same double, so a formatted
// position parses to the identical value. A value that is not finite has length 0 and adds
// nothing.
void append_number(std::string& out, double v) {
  char buf[40];
  const std::size_t n = number_to_text(v, buf, sizeof buf);
  out.append(buf, n);
}

class Reader {
 public:
  Reader(Session& s, std::string* error) : s_(s), error_(error) {}

  // A line refused for a number too near 0 says so rather than the line's
  // usual reason, which speaks of its range.
  bool fail(std::size_t line, std::string_view why) {
    // Returns false whatever happens, so that a check can report and refuse in one return
    // statement; a caller that passed no error string gets only the false.
    if (error_) {
      *error_ = "line " + std::to_string(line) + ": ";
      if (tiny_.empty())
        error_->append(why);
      else
        *error_ += quoted(tiny_, " is nearer 0 than a number can be: write 0 if 0 is meant");
    }
    return false;
  }

  bool read(std::string_view text) {
    // Whatever the Session held is dropped before the first check. A refused text therefore leaves
    // the defaults plus the lines read before the fault, not the caller's old session.
    s_ = {};
    if (text.size() > session_size_limit) return fail(1, "the file is larger than 16 MiB");
    // The byte-order mark some editors begin a UTF-8 file with.
    if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
    std::size_t number = 0, start = 0;
    bool header = false, ended = false;
    // Starts at 1, the lowest frame an event or mark can have, and line_of raises it.
    std::uint64_t last_frame = 1;
    while (start < text.size()) {
      std::size_t end = text.find('\n', start);
      if (end == std::string_view::npos) end = text.size();
      const std::string_view line = text.substr(start, end - start);
      start = end + 1;
      // Blank and comment lines are counted too, so the number in a message is the one an editor
      // shows.
      ++number;
      const auto w = words_of(line);
      // Comes before the header and end checks, so blank lines and # comments may stand ahead of
      // the header and after the 'end' line.
      if (w.empty() || w[0][0] == '#') continue;
      if (!header) {
        if (w.size() != 2 || w[0] != magic)
          return fail(number,
                      "not a session: it must begin "
                      "with 'flavour-tree-session 1'");
        if (w[1] != "1")
          return fail(number, quoted(w[1],
                                     " is a version of sessions this app cannot read "
                                     "(it reads 1)"));
        header = true;
        continue;
      }
      // Checked here rather than in line_of, so it holds for every kind of line.
      if (ended) return fail(number, "nothing may follow the 'end' line");
      if (!line_of(number, line, w, last_frame, ended)) return false;
    }
    if (!header) return fail(number == 0 ? 1 : number, "empty: no 'flavour-tree-session 1' line");
    if (!ended) return fail(number, "no 'end FRAME' line");
    return true;
  }

 private:
  bool line_of(std::size_t n, std::string_view line, const std::vector<std::string_view>& w,
               std::uint64_t& last_frame, bool& ended) {
    // The header words are tried before a frame number. They are not tied to the top of the file:
    // one may come between events, and a repeated one replaces the earlier value.
    if (w[0] == "display") {
      if (w.size() != 3 || !decimal(w[1], session_display_max, s_.display_w) ||
          !decimal(w[2], session_display_max, s_.display_h) || s_.display_w < session_display_min ||
          s_.display_h < session_display_min)
        return fail(n, "'display WIDTH HEIGHT' takes two sizes from 320 to 16384 px");
      return true;
    }
    if (w[0] == "seed") {
      if (w.size() != 2 || !whole_number(w[1], UINT64_MAX, s_.seed))
        return fail(n, "'seed N' takes a whole number");
      return true;
    }
    if (w[0] == "reduced-motion") {
      if (w.size() != 1) return fail(n, "'reduced-motion' takes nothing more");
      s_.reduced_motion = true;
      return true;
    }
    if (w[0] == "open") {
      // One word: the app writes its addresses without spaces.
      if (w.size() != 2 || w[1].size() > session_open_limit)
        return fail(n, "'open ADDRESS' takes one address of up to 4096 bytes");
      s_.open = std::string(w[1]);
      return true;
    }
    // Works on the raw line, since the split words would lose runs of spaces inside the text.
    if (w[0] == "settings") {
      // The rest of the line after one separating space, as it stands.
      const std::size_t at = line.find("settings") + 8;
      // A bare 'settings' has nothing after it, and min keeps substr within the line. The result
      // is then an empty text, which is still distinct from no settings at all.
      std::string_view rest = line.substr(std::min(at + 1, line.size()));
      while (!rest.empty() && rest.back() == '\r') rest.remove_suffix(1);
      bool ok = true;
      s_.settings = unescape(rest, ok);
      if (!ok) return fail(n, "the settings text may escape only \\n and \\\\");
      return true;
    }
    if (w[0] == "end") {
      std::uint64_t f = 0;
      if (w.size() != 2 || !whole_number(w[1], session_frame_limit, f))
        return fail(n, "'end FRAME' takes a frame number up to a day of frames");
      // An end on the last event's own frame is fine. With no events or marks even 'end 0' passes,
      // although 0 is below the starting last_frame of 1.
      if (f < last_frame && !(s_.events.empty() && s_.marks.empty()))
        return fail(n, "the session ends before its last event");
      s_.end = f;
      ended = true;
      return true;
    }
    std::uint64_t frame = 0;
    if (!whole_number(w[0], session_frame_limit, frame) || frame == 0)
      return fail(
          n,
          quoted(w[0],
                 " is neither a header (display, seed, settings, reduced-motion, open, end) nor a "
                 "frame number from 1"));
    // Equal frames are allowed, as several events can fall in one frame. This keeps both lists in
    // frame order, which the merge in format_session relies on.
    if (frame < last_frame) return fail(n, "frames must not go down from one line to the next");
    last_frame = frame;
    if (w.size() < 2) return fail(n, "a frame number with no event");
    return event_of(n, frame, w);
  }

  // Decimal numbers as people write them: digits, one point, a sign, an
  // exponent; no hex, inf or nan, which strtod would also take.
  bool decimal(std::string_view w, double limit, double& out) {
    if (w.empty() || w.size() > 40) return false;
    for (char c : w)
      if (!((c >= '0' && c <= '9') || c == '.' || c == '-' || c == '+' || c == 'e' || c == 'E'))
        return false;
    NumberFault fault = NumberFault::not_a_number;
    const auto v = number_from_text(w, &fault);
    // Kept for fail, which then names this number instead of the line's general reason. It cannot
    // go stale: decimal returns false here, and each caller refuses the line, which ends the
    // parse.
    if (!v && fault == NumberFault::too_small) tiny_ = w;
    // The limit applies to the size of the number either side of 0; a caller with a lower bound,
    // such as display, checks it itself.
    if (!v || std::fabs(*v) > limit) return false;
    out = *v;
    return true;
  }

  bool event_of(std::size_t n, std::uint64_t frame, const std::vector<std::string_view>& w) {
    const std::string_view kind = w[1];
    if (kind == "mark") {
      if (w.size() != 3 || !mark_name(w[2]))
        return fail(n, "'FRAME mark NAME' takes one name of letters, digits, - and _ (up to 64)");
      s_.marks.push_back({frame, std::string(w[2])});
      return true;
    }
    InputEvent e;
    if (kind == "lost") {
      if (w.size() != 2) return fail(n, "'FRAME lost' takes nothing more");
      e.kind = InputEvent::lost;
      s_.events.push_back({frame, e});
      return true;
    }
    if (kind == "key" || kind == "focus") {
      std::uint64_t code = 0;
      const bool key = kind == "key";
      if (w.size() != 3 || !whole_number(w[2], key ? 255 : session_focus_limit - 1, code))
        return fail(n, key ? "'FRAME key CODE' takes a key code from 0 to 255 (8 back, 27 Escape)"
                           : "'FRAME focus NODE' takes a node number from 0 to 4095");
      e.kind = key ? InputEvent::key : InputEvent::focus;
      e.code = static_cast<int>(code);
      s_.events.push_back({frame, e});
      return true;
    }
    if (kind == "text") {
      std::uint64_t code = 0;
      // The limit is the last Unicode code point, tested first so that the cast to int that
      // typable receives cannot overflow.
      if (w.size() != 3 || !whole_number(w[2], 0x10FFFF, code) || !typable(static_cast<int>(code)))
        return fail(n, "'FRAME text CHARACTER' takes a printable character's code point");
      e.kind = InputEvent::text;
      e.code = static_cast<int>(code);
      s_.events.push_back({frame, e});
      return true;
    }
    if (kind == "text-clear") {
      if (w.size() != 2) return fail(n, "'FRAME text-clear' takes nothing more");
      e.kind = InputEvent::text_clear;
      s_.events.push_back({frame, e});
      return true;
    }
    if (kind == "zoom") {
      std::uint64_t factor = 0;
      if (w.size() != 5 || !decimal(w[2], session_position_limit, e.x) ||
          !decimal(w[3], session_position_limit, e.y) ||
          !whole_number(w[4], zoom_max_permille, factor) || factor < zoom_min_permille)
        return fail(n,
                    "'FRAME zoom X Y FACTOR' takes a position and a factor in thousandths "
                    "from 100 to 10000");
      e.kind = InputEvent::zoom;
      // The factor stays in thousandths, a whole number in code: 1500 stands for 1.5.
      e.code = static_cast<int>(factor);
      s_.events.push_back({frame, e});
      return true;
    }
    if (kind == "down" || kind == "move" || kind == "up")
      e.kind = kind == "down"   ? InputEvent::down
               : kind == "move" ? InputEvent::move
                                : InputEvent::up;
    else if (kind == "cancel")
      e.kind = InputEvent::cancel;
    else
      return fail(
          n,
          quoted(
              kind,
              " is not an event (down, move, up, cancel, key, focus, zoom, text, text-clear, lost, "
              "mark)"));
    // Words in the line, frame number included: cancel has a device and no position, the others
    // add X and Y.
    const std::size_t want = e.kind == InputEvent::cancel ? 3 : 5;
    std::uint64_t device = 0;
    if (w.size() != want || !whole_number(w[2], session_device_limit - 1, device))
      return fail(n, e.kind == InputEvent::cancel
                         ? "'FRAME cancel DEVICE' takes a device from 0 to 15"
                         : "'FRAME down|move|up DEVICE X Y' takes a device from 0 to 15 and a "
                           "position");
    e.device = static_cast<int>(device);
    if (want == 5 && (!decimal(w[3], session_position_limit, e.x) ||
                      !decimal(w[4], session_position_limit, e.y)))
      return fail(n, "a position is two numbers within a million px");
    s_.events.push_back({frame, e});
    return true;
  }

  Session& s_;
  std::string* error_;
  // A view into the text being read, so it is good only while read runs.
  std::string_view tiny_;  // a number that underflowed, refusing its line
};

}  // namespace

bool parse_session(std::string_view text, Session& out, std::string* error) {
  return Reader(out, error).read(text);
}

// Checks nothing: the result reads back only if the Session keeps the parser's rules, such as an
// address without spaces and frames in order from 1.
std::string format_session(const Session& s) {
  std::string out = "flavour-tree-session 1\ndisplay ";
  append_number(out, s.display_w);
  out += ' ';
  append_number(out, s.display_h);
  out += "\nseed " + std::to_string(s.seed) + '\n';
  if (s.reduced_motion) out += "reduced-motion\n";
  // An empty address is left out, because the parser refuses 'open' with no word after it.
  if (!s.open.empty()) out += "open " + s.open + '\n';
  if (s.settings) {
    out += "settings ";
    for (char c : *s.settings) {
      // A raw newline would end the settings line early, and a raw backslash would be read as the
      // start of an escape.
      if (c == '\n')
        out += "\\n";
      else if (c == '\\')
        out += "\\\\";
      else
        out += c;
    }
    out += '\n';
  }
  // Events and marks, merged in frame order, marks after the frame's events.
  std::size_t m = 0;
  // m carries on from call to call, so each mark is written once.
  const auto marks_up_to = [&](std::uint64_t frame) {
    for (; m < s.marks.size() && s.marks[m].frame <= frame; ++m)
      out += std::to_string(s.marks[m].frame) + " mark " + s.marks[m].name + '\n';
  };
  // Indexed by the event's kind, so the order must match InputEvent's enumerators, and the words
  // must be those event_of accepts.
  static constexpr const char* names[] = {"down", "move",  "up",   "cancel", "key",
                                          "lost", "focus", "zoom", "text",   "text-clear"};
  for (const TimedEvent& t : s.events) {
    // Stops one frame short, so a mark on this event's frame waits until the frame's events are
    // out. With marks at 3 and 5 and two events at 5, the order is mark 3, both events, mark 5.
    marks_up_to(t.frame - 1);
    const InputEvent& e = t.event;
    out += std::to_string(t.frame) + ' ' + names[e.kind];
    if (e.kind == InputEvent::key || e.kind == InputEvent::focus || e.kind == InputEvent::text) {
      out += ' ' + std::to_string(e.code);
    } else if (e.kind == InputEvent::zoom) {
      out += ' ';
      append_number(out, e.x);
      out += ' ';
      append_number(out, e.y);
      out += ' ' + std::to_string(e.code);
    } else if (e.kind != InputEvent::lost && e.kind != InputEvent::text_clear) {
      out += ' ' + std::to_string(e.device);
      if (e.kind != InputEvent::cancel) {
        out += ' ';
        append_number(out, e.x);
        out += ' ';
        append_number(out, e.y);
      }
    }
    out += '\n';
  }
  // Writes the marks left over, on or after the last event's frame, or all of them when there are
  // no events.
  marks_up_to(UINT64_MAX);
  out += "end " + std::to_string(s.end) + '\n';
  return out;
}

}  // namespace rt

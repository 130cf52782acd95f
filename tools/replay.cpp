// Replays a recorded session on the headless platform and prints a hash of
// every frame's draw list, so that two builds, or one build before and after
// a change, can be checked for the same frames.
//
//   ft_replay SESSION [--dump | --dump-all]
//
// Prints "hash H frames N". With --dump it first prints the draw list of
// every frame the session marks, one JSON line each: {"mark", "frame",
// "view" (x, y, w, h), "backdrop", "ops", "cmds", "quads"}, the surface ops,
// commands and quads as arrays of their fields in the order the draw list
// declares them; up to dump_limit bytes, --dump-all without a limit.
#include "platform/headless/replay.h"

#include <cstdarg>
#include <cstdio>
#include <string>
#include <string_view>

#include "platform/files/session_file.h"
#include "tools/stop_signal.h"

namespace {

constexpr const char* usage =
    "usage: ft_replay SESSION [--dump | --dump-all]\n"
    "\n"
    "Runs a recorded session of Flavour Tree without a window and prints the\n"
    "hash of its draw lists and its frame count; --dump also prints the draw\n"
    "list of each marked frame as a JSON line, up to 64 MiB in all (a session\n"
    "can mark enough frames to fill a disk); --dump-all prints every one.\n"
    "docs/sessions.md has the format.\n";

// What --dump prints at most: a little over a thousand marks of a busy screen.
constexpr std::size_t dump_limit = std::size_t{64} << 20;

// printf onto the end of out.
[[gnu::format(printf, 2, 3)]] void append(std::string& out, const char* format, ...) {
  va_list args, again;
  va_start(args, format);
  va_copy(again, args);
  char buf[256];
  const int n = std::vsnprintf(buf, sizeof buf, format, args);
  if (n > 0 && static_cast<std::size_t>(n) < sizeof buf) {
    out.append(buf, static_cast<std::size_t>(n));
  } else if (n > 0) {
    const std::size_t at = out.size();
    out.resize(at + static_cast<std::size_t>(n) + 1);
    std::vsnprintf(out.data() + at, static_cast<std::size_t>(n) + 1, format, again);
    out.resize(at + static_cast<std::size_t>(n));
  }
  va_end(again);
  va_end(args);
}

// One mark's line, into out (emptied first).
void dump(std::string& out, std::string_view mark, const rt::DrawList& list) {
  out.clear();
  append(out,
         "{\"mark\":\"%.*s\",\"frame\":%llu,\"view\":[%.9g,%.9g,%.9g,%.9g],"
         "\"backdrop\":[%d,%d,%d],\"ops\":[",
         static_cast<int>(mark.size()), mark.data(), static_cast<unsigned long long>(list.frame),
         list.view_x, list.view_y, list.view_w, list.view_h, list.backdrop.r, list.backdrop.g,
         list.backdrop.b);
  for (std::size_t i = 0; i < list.surface_ops.size(); ++i) {
    const rt::SurfaceOp& o = list.surface_ops[i];
    append(out, "%s[%d,%d,%d,%d]", i ? "," : "", static_cast<int>(o.kind), o.id, o.width, o.height);
  }
  out += "],\"cmds\":[";
  for (std::size_t i = 0; i < list.cmds.size(); ++i) {
    const rt::DrawCmd& c = list.cmds[i];
    append(out, "%s[%d,%d,%d,%.9g,%.9g,%.9g,%.9g,%.9g,%.9g,%.9g,%d,%d,%d,%.9g,%d,%d]", i ? "," : "",
           static_cast<int>(c.type), c.resource, c.frame, c.x, c.y, c.x2, c.y2, c.xscale, c.yscale,
           c.rotation, c.colour.r, c.colour.g, c.colour.b, c.alpha, c.first, c.count);
  }
  out += "],\"quads\":[";
  for (std::size_t i = 0; i < list.quads.size(); ++i) {
    const rt::GlyphQuad& q = list.quads[i];
    append(out, "%s[%.9g,%.9g,%.9g,%.9g,%.9g,%.9g,%.9g,%.9g]", i ? "," : "", q.x0, q.y0, q.x1, q.y1,
           q.u0, q.v0, q.u1, q.v1);
  }
  out += "]}\n";
}

}  // namespace

int main(int argc, char** argv) {
  tools::catch_stop_signals();
  std::string path;
  bool dumping = false, all = false;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (arg == "--help" || arg == "-h") {
      std::fputs(usage, stdout);
      return 0;
    }
    if (arg == "--dump" || arg == "--dump-all") {
      dumping = true;
      all = all || arg == "--dump-all";
    } else if (!arg.empty() && arg[0] != '-' && path.empty()) {
      path = arg;
    } else {
      std::fprintf(stderr, "ft_replay: unknown argument '%s'\n\n%s", argv[i], usage);
      return 2;
    }
  }
  if (path.empty()) {
    std::fputs(usage, stderr);
    return 2;
  }
  rt::Session session;
  std::string error;
  if (!files::read_session(path, session, error)) {
    std::fprintf(stderr, "ft_replay: %s\n", error.c_str());
    return 1;
  }
  headless::Replay replay(session);
  std::size_t mark = 0, printed = 0;
  std::string line;
  while (replay.step()) {
    if (tools::stop_signal()) return tools::stopped("ft_replay", replay.frame());
    for (; mark < session.marks.size() && session.marks[mark].frame <= replay.frame(); ++mark) {
      if (!dumping || session.marks[mark].frame != replay.frame()) continue;
      dump(line, session.marks[mark].name, replay.platform().draw_list());
      if (!all && printed + line.size() > dump_limit) {
        std::fprintf(stderr,
                     "ft_replay: the dump stops before the mark '%s' at frame %llu, which would "
                     "take it past 64 MiB; --dump-all prints it all\n",
                     session.marks[mark].name.c_str(),
                     static_cast<unsigned long long>(replay.frame()));
        return 1;
      }
      std::fwrite(line.data(), 1, line.size(), stdout);
      printed += line.size();
    }
  }
  std::printf("hash %s frames %llu\n", rt::hash_text(replay.hash()).c_str(),
              static_cast<unsigned long long>(replay.frame()));
  return 0;
}

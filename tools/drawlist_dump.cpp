// Runs the core on the headless platform through a scripted session and
// prints the draw lists asked for as JSON lines, so that another build of the
// same core (the browser's) can be checked against this one.
//
//   ft_drawlist_dump STEP ...
//     f:N     run N frames          d:X,Y   pointer down
//     m:X,Y   pointer moves         u:X,Y   pointer up
//     k:C     key C (8 back, 27 Escape)
//     p       print the last frame's draw list
// The launch: a 1080 x 1920 display, seed 1, this release's notes already seen.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/headless/headless.h"

namespace {

bool parse_xy(const char* s, double& x, double& y) {
  char* end = nullptr;
  x = std::strtod(s, &end);
  if (end == s || *end != ',') return false;
  const char* rest = end + 1;
  y = std::strtod(rest, &end);
  return end != rest && *end == '\0';
}

void print(headless::Platform& p) {
  const rt::DrawList& list = p.draw_list();
  std::printf("{\"frame\":%llu,\"view\":[%.6g,%.6g,%.6g,%.6g],\"backdrop\":[%d,%d,%d],\"ops\":[",
              static_cast<unsigned long long>(list.frame), list.view_x, list.view_y, list.view_w,
              list.view_h, list.backdrop.r, list.backdrop.g, list.backdrop.b);
  for (std::size_t i = 0; i < list.surface_ops.size(); ++i) {
    const rt::SurfaceOp& o = list.surface_ops[i];
    std::printf("%s[%d,%d,%d,%d]", i ? "," : "", static_cast<int>(o.kind), o.id, o.width, o.height);
  }
  std::printf("],\"cmds\":[");
  for (std::size_t i = 0; i < list.cmds.size(); ++i) {
    const rt::DrawCmd& c = list.cmds[i];
    std::printf("%s[%d,%d,%d,%.9g,%.9g,%.9g,%.9g,%.9g,%.9g,%.9g,%d,%d,%d,%.9g,%d,%d]", i ? "," : "",
                static_cast<int>(c.type), c.resource, c.frame, c.x, c.y, c.x2, c.y2, c.xscale,
                c.yscale, c.rotation, c.colour.r, c.colour.g, c.colour.b, c.alpha, c.first,
                c.count);
  }
  std::printf("],\"quads\":[");
  for (std::size_t i = 0; i < list.quads.size(); ++i) {
    const rt::GlyphQuad& q = list.quads[i];
    std::printf("%s[%.9g,%.9g,%.9g,%.9g,%.9g,%.9g,%.9g,%.9g]", i ? "," : "", q.x0, q.y0, q.x1, q.y1,
                q.u0, q.v0, q.u1, q.v1);
  }
  std::printf("]}\n");
}

}  // namespace

int main(int argc, char** argv) {
  headless::MemorySettings seen("[version]\nnumber=120\n");
  headless::Launch launch;
  launch.notices = true;
  launch.settings = &seen;
  headless::Platform p(launch);
  for (int i = 1; i < argc; ++i) {
    const std::string step = argv[i];
    double x = 0, y = 0;
    const bool has_xy = step.size() > 2 && parse_xy(step.c_str() + 2, x, y);
    if (step == "p") {
      print(p);
    } else if (step.rfind("f:", 0) == 0) {
      p.step(std::atoi(step.c_str() + 2));
    } else if (step.rfind("k:", 0) == 0) {
      p.key(std::atoi(step.c_str() + 2));
    } else if (step.rfind("d:", 0) == 0 && has_xy) {
      p.press(x, y);
    } else if (step.rfind("m:", 0) == 0 && has_xy) {
      p.move(x, y);
    } else if (step.rfind("u:", 0) == 0 && has_xy) {
      p.release(x, y);
    } else {
      std::fprintf(stderr, "%s: '%s' is not a step\n", argv[0], argv[i]);
      return 2;
    }
  }
  return 0;
}

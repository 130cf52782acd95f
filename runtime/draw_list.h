// A frame's drawing as plain data: commands in scene coordinates, glyph quads,
// and render-target operations. Reused every frame, so steady frames allocate
// nothing. Platforms turn it into GPU work; the tests read it directly.
#pragma once
#include <cstdint>
#include <vector>

#include "runtime/colour.h"

namespace rt {

enum class CmdType : std::uint8_t { sprite, rect, circle, glyphs, surface };

struct DrawCmd {
  CmdType type = CmdType::sprite;
  int resource = -1;  // sprite, font or surface id
  int frame = 0;      // sprite frame
  // sprite: anchor; rect: top-left; circle: centre; surface: top-left;
  // glyphs: what they turn about.
  float x = 0, y = 0;
  // rect: bottom-right corner; circle: x2 is the radius.
  float x2 = 0, y2 = 0;
  // Degrees, counterclockwise: a sprite about its anchor, glyphs about (x, y).
  float xscale = 1, yscale = 1, rotation = 0;  // scales: sprite only
  Colour colour = c_white;
  float alpha = 1;
  int first = 0, count = 0;  // glyphs: range in DrawList::quads
};

struct GlyphQuad {
  float x0, y0, x1, y1;  // scene coordinates
  float u0, v0, u1, v1;  // atlas coordinates
  // For hosts that rasterise the font again at their own pixels: where the
  // glyph's origin on its baseline lies (scene coordinates, before the quad
  // was put on whole pixels), its scale from font px, and which glyph it is
  // (its place in the font's glyphs).
  float pen_x = 0, pen_y = 0;
  float xscale = 1, yscale = 1;
  std::int32_t glyph = 0;
};

// Render-target work the platform does before it draws the frame's commands.
struct SurfaceOp {
  enum Kind : std::uint8_t { create, copy_last_frame, destroy } kind = create;
  int id = -1;
  int width = 0, height = 0;
};

// A sprite whose art holds text (the wheel's names) as a host that shows the
// screen at more pixels than the art has may draw it instead: cmds[at] with
// `sprite`, the same art without the text, then finer_cmds[first, first +
// count), the text set as glyphs, whose quads are in finer_quads. The same
// picture, sharper: no frame's hash covers it.
struct FinerDraw {
  int at = -1;
  int sprite = -1;
  int first = 0, count = 0;
};

struct DrawList {
  std::vector<DrawCmd> cmds;
  std::vector<GlyphQuad> quads;
  std::vector<SurfaceOp> surface_ops;
  // Made only when a host sets finer_wanted.
  bool finer_wanted = false;
  std::vector<FinerDraw> finer;
  std::vector<DrawCmd> finer_cmds;
  std::vector<GlyphQuad> finer_quads;
  // The view the frame was drawn through: scene coordinates minus (view_x,
  // view_y) are positions on the logical screen.
  double view_x = 0, view_y = 0, view_w = 0, view_h = 0;
  std::uint64_t frame = 0;
  // What the frame starts from before the first command: a plain, pale paper.
  Colour backdrop{246, 243, 238};
};

}  // namespace rt

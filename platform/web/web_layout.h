// The structs the browser host reads straight out of the module's memory:
// the module's own views of the frame's draw list, the sprites and the fonts,
// and the runtime's commands, quads and surface ops as they are. The host
// takes every size, offset and enum value from ft_layout() (web_layout.cpp),
// not from numbers of its own; the asserts below keep the numbers that
// web_api.h gives as documentation true.
#pragma once
#include <cstddef>
#include <cstdint>

#include "runtime/draw_list.h"

static_assert(sizeof(void*) == 4, "the host reads 4-byte pointers: build for wasm32");

namespace web {

// Pointers are offsets into the module's memory.
struct DrawListView {
  std::uint32_t cmds, cmd_count;
  std::uint32_t quads, quad_count;
  std::uint32_t surface_ops, surface_op_count;
  float view_x, view_y, view_w, view_h;
  std::uint8_t backdrop_r, backdrop_g, backdrop_b, pad;
  // What a host drawing finer than the art draws instead (rt::FinerDraw).
  std::uint32_t finer, finer_count;
  std::uint32_t finer_cmds, finer_quads;
};

struct SpriteInfo {
  std::int32_t width, height, frame_count;  // one frame's size; frames stacked downward
  float xorigin, yorigin;
  std::uint32_t rgba;  // straight alpha, width x height * frame_count
};

struct FontInfo {
  std::int32_t atlas_width, atlas_height;
  std::uint32_t atlas;  // one byte of coverage a pixel
};

// A font rasterised again for the screen's own pixels (ft_font_at): its
// atlas and its glyphs' boxes in device px, rt::Font::glyphs as they are.
struct DeviceFontInfo {
  std::int32_t atlas_width, atlas_height;
  std::uint32_t atlas;
  std::uint32_t glyphs, glyph_count;  // rt::Glyph
};

// One node of the screen's description (runtime/semantics.h), its label as
// UTF-8 bytes in the module's memory.
struct NodeView {
  std::uint32_t label, label_length;
  float x0, y0, x1, y1;  // logical screen coordinates
  std::int32_t parent;   // -1 for none
  std::uint8_t role, leads, activatable, arrows;
};

// The description of the screen after the last frame, and the keyboard's
// focus on it. version moves (its low 32 bits) when the nodes or the title do.
struct SemanticsView {
  std::uint32_t version;
  std::uint32_t title, title_length;
  std::uint32_t nodes, node_count;
  std::int32_t focused;  // the node the focus is on, -1 none
  std::uint8_t focus_shown, pad[3];
};

}  // namespace web

static_assert(sizeof(web::DrawListView) == 60);
static_assert(offsetof(web::DrawListView, cmds) == 0 &&
              offsetof(web::DrawListView, cmd_count) == 4);
static_assert(offsetof(web::DrawListView, quads) == 8 &&
              offsetof(web::DrawListView, quad_count) == 12);
static_assert(offsetof(web::DrawListView, surface_ops) == 16);
static_assert(offsetof(web::DrawListView, surface_op_count) == 20);
static_assert(offsetof(web::DrawListView, view_x) == 24 &&
              offsetof(web::DrawListView, view_y) == 28);
static_assert(offsetof(web::DrawListView, view_w) == 32 &&
              offsetof(web::DrawListView, view_h) == 36);
static_assert(offsetof(web::DrawListView, backdrop_r) == 40 &&
              offsetof(web::DrawListView, backdrop_b) == 42);

static_assert(sizeof(rt::DrawCmd) == 56);
static_assert(offsetof(rt::DrawCmd, type) == 0 && sizeof(rt::CmdType) == 1);
static_assert(offsetof(rt::DrawCmd, resource) == 4 && offsetof(rt::DrawCmd, frame) == 8);
static_assert(offsetof(rt::DrawCmd, x) == 12 && offsetof(rt::DrawCmd, y) == 16);
static_assert(offsetof(rt::DrawCmd, x2) == 20 && offsetof(rt::DrawCmd, y2) == 24);
static_assert(offsetof(rt::DrawCmd, xscale) == 28 && offsetof(rt::DrawCmd, yscale) == 32);
static_assert(offsetof(rt::DrawCmd, rotation) == 36);
static_assert(offsetof(rt::DrawCmd, colour) == 40 && sizeof(rt::Colour) == 3);
// The host reads a colour as three bytes in this order.
static_assert(offsetof(rt::Colour, r) == 0 && offsetof(rt::Colour, g) == 1 &&
              offsetof(rt::Colour, b) == 2);
static_assert(offsetof(rt::DrawCmd, alpha) == 44);
static_assert(offsetof(rt::DrawCmd, first) == 48 && offsetof(rt::DrawCmd, count) == 52);
static_assert(static_cast<int>(rt::CmdType::sprite) == 0 &&
              static_cast<int>(rt::CmdType::rect) == 1 &&
              static_cast<int>(rt::CmdType::circle) == 2 &&
              static_cast<int>(rt::CmdType::glyphs) == 3 &&
              static_cast<int>(rt::CmdType::surface) == 4);

static_assert(sizeof(rt::GlyphQuad) == 52);
static_assert(offsetof(rt::GlyphQuad, x0) == 0 && offsetof(rt::GlyphQuad, y1) == 12);
static_assert(offsetof(rt::GlyphQuad, u0) == 16 && offsetof(rt::GlyphQuad, v1) == 28);

static_assert(sizeof(rt::SurfaceOp) == 16);
static_assert(offsetof(rt::SurfaceOp, kind) == 0 && sizeof(rt::SurfaceOp::Kind) == 1);
static_assert(offsetof(rt::SurfaceOp, id) == 4 && offsetof(rt::SurfaceOp, width) == 8 &&
              offsetof(rt::SurfaceOp, height) == 12);
static_assert(rt::SurfaceOp::create == 0 && rt::SurfaceOp::copy_last_frame == 1 &&
              rt::SurfaceOp::destroy == 2);

static_assert(sizeof(web::SpriteInfo) == 24);
static_assert(offsetof(web::SpriteInfo, width) == 0 && offsetof(web::SpriteInfo, height) == 4 &&
              offsetof(web::SpriteInfo, frame_count) == 8);
static_assert(offsetof(web::SpriteInfo, xorigin) == 12 &&
              offsetof(web::SpriteInfo, yorigin) == 16 && offsetof(web::SpriteInfo, rgba) == 20);

static_assert(sizeof(web::FontInfo) == 12);
static_assert(offsetof(web::FontInfo, atlas_width) == 0 &&
              offsetof(web::FontInfo, atlas_height) == 4 && offsetof(web::FontInfo, atlas) == 8);

static_assert(sizeof(web::NodeView) == 32);
static_assert(offsetof(web::NodeView, label_length) == 4 && offsetof(web::NodeView, x0) == 8);
static_assert(offsetof(web::NodeView, y1) == 20 && offsetof(web::NodeView, parent) == 24);
static_assert(offsetof(web::NodeView, role) == 28 && offsetof(web::NodeView, arrows) == 31);
static_assert(sizeof(web::SemanticsView) == 28);
static_assert(offsetof(web::SemanticsView, title) == 4 &&
              offsetof(web::SemanticsView, nodes) == 12);
static_assert(offsetof(web::SemanticsView, focused) == 20 &&
              offsetof(web::SemanticsView, focus_shown) == 24);

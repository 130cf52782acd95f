// ft_layout: where the host finds each field of the structs it reads, taken
// from the structs themselves, so that a change to one reaches the host
// without a number to update in the JavaScript.
#include "platform/web/web_layout.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <span>
#include <string_view>
#include <type_traits>

#include "app/assets.h"
#include "platform/web/web_api.h"
#include "runtime/colour.h"
#include "runtime/draw_list.h"
#include "runtime/font.h"
#include "runtime/semantics.h"

namespace {

// The reader the host uses for a field of type T.
template <class T>
constexpr const char* type_name() {
  // Enums are tested first because is_integral is false for them; the recursion then runs on the
  // underlying type. rt::CmdType, one byte wide, comes out as "u8".
  if constexpr (std::is_enum_v<T>) {
    return type_name<std::underlying_type_t<T>>();
  } else if constexpr (std::is_same_v<T, float>) {
    return "f32";
  } else if constexpr (std::is_same_v<T, rt::Colour>) {
    // A whole colour is one field: web_layout.h asserts that it is three bytes in the order r, g,
    // b, which a single "rgb" read relies on.
    return "rgb";
  } else if constexpr (std::is_integral_v<T> && std::is_unsigned_v<T> && sizeof(T) == 1) {
    return "u8";
  } else if constexpr (std::is_integral_v<T> && sizeof(T) == 4) {
    // The views declare addresses as std::uint32_t, so they are read as "u32"; a field declared as
    // a real pointer is not integral and would fall through to the assert below.
    return std::is_signed_v<T> ? "i32" : "u32";
  } else {
    // The condition depends on T, so it is checked only when this branch is instantiated. sizeof
    // is never 0, so a field type without a reader stops the build.
    static_assert(sizeof(T) == 0, "the host has no reader for this field's type");
  }
}

// One row of the table as it lies in memory. No row describes Entry itself, so its shape is a
// fixed agreement with the host that has to change on both sides at once.
struct Entry {
  const char* name;    // "group.key"
  std::int32_t value;  // a field's byte offset, a struct's size or an enum's value
  const char* type;    // a field's reader; null for sizes and enum values
};
// Holds for 4-byte pointers, with rows 12 bytes apart. A reordered or widened member stops the
// build here.
static_assert(sizeof(Entry) == 12 && offsetof(Entry, value) == 4 && offsetof(Entry, type) == 8);

// One entry each; the names come from the code, so they cannot drift from it.
#define FT_SIZE(group, T) \
  { group ".size", static_cast<std::int32_t>(sizeof(T)), nullptr }
// Adjacent string literals join, so group has to be a literal. FT_FIELD("sprite", web::SpriteInfo,
// xorigin) becomes {"sprite.xorigin", 12, "f32"}: three 4-byte integers come before the field.
// Renaming a field renames its key, which the host's lookups must follow.
#define FT_FIELD(group, T, field)                                    \
  {                                                                  \
    group "." #field, static_cast<std::int32_t>(offsetof(T, field)), \
        type_name<decltype(T::field)>()                              \
  }
#define FT_VALUE(group, E, value) \
  { group "." #value, static_cast<std::int32_t>(E::value), nullptr }

// Only what is listed here reaches the host: a new field or enum value needs its own row, while a
// moved one is followed without an edit.
constexpr Entry structs[] = {
    FT_SIZE("drawList", web::DrawListView),
    FT_FIELD("drawList", web::DrawListView, cmds),
    FT_FIELD("drawList", web::DrawListView, cmd_count),
    FT_FIELD("drawList", web::DrawListView, quads),
    FT_FIELD("drawList", web::DrawListView, quad_count),
    FT_FIELD("drawList", web::DrawListView, surface_ops),
    FT_FIELD("drawList", web::DrawListView, surface_op_count),
    FT_FIELD("drawList", web::DrawListView, view_x),
    FT_FIELD("drawList", web::DrawListView, view_y),
    FT_FIELD("drawList", web::DrawListView, view_w),
    FT_FIELD("drawList", web::DrawListView, view_h),
    FT_FIELD("drawList", web::DrawListView, backdrop_r),
    FT_FIELD("drawList", web::DrawListView, backdrop_g),
    FT_FIELD("drawList", web::DrawListView, backdrop_b),
    FT_FIELD("drawList", web::DrawListView, finer),
    FT_FIELD("drawList", web::DrawListView, finer_count),
    FT_FIELD("drawList", web::DrawListView, finer_cmds),
    FT_FIELD("drawList", web::DrawListView, finer_quads),
    FT_SIZE("finer", rt::FinerDraw),
    FT_FIELD("finer", rt::FinerDraw, at),
    FT_FIELD("finer", rt::FinerDraw, sprite),
    FT_FIELD("finer", rt::FinerDraw, first),
    FT_FIELD("finer", rt::FinerDraw, count),

    FT_SIZE("cmd", rt::DrawCmd),
    FT_FIELD("cmd", rt::DrawCmd, type),
    FT_FIELD("cmd", rt::DrawCmd, resource),
    FT_FIELD("cmd", rt::DrawCmd, frame),
    FT_FIELD("cmd", rt::DrawCmd, x),
    FT_FIELD("cmd", rt::DrawCmd, y),
    FT_FIELD("cmd", rt::DrawCmd, x2),
    FT_FIELD("cmd", rt::DrawCmd, y2),
    FT_FIELD("cmd", rt::DrawCmd, xscale),
    FT_FIELD("cmd", rt::DrawCmd, yscale),
    FT_FIELD("cmd", rt::DrawCmd, rotation),
    FT_FIELD("cmd", rt::DrawCmd, colour),
    FT_FIELD("cmd", rt::DrawCmd, alpha),
    FT_FIELD("cmd", rt::DrawCmd, first),
    FT_FIELD("cmd", rt::DrawCmd, count),
    FT_VALUE("cmdType", rt::CmdType, sprite),
    FT_VALUE("cmdType", rt::CmdType, rect),
    FT_VALUE("cmdType", rt::CmdType, circle),
    FT_VALUE("cmdType", rt::CmdType, glyphs),
    FT_VALUE("cmdType", rt::CmdType, surface),

    FT_SIZE("quad", rt::GlyphQuad),
    FT_FIELD("quad", rt::GlyphQuad, x0),
    FT_FIELD("quad", rt::GlyphQuad, y0),
    FT_FIELD("quad", rt::GlyphQuad, x1),
    FT_FIELD("quad", rt::GlyphQuad, y1),
    FT_FIELD("quad", rt::GlyphQuad, u0),
    FT_FIELD("quad", rt::GlyphQuad, v0),
    FT_FIELD("quad", rt::GlyphQuad, u1),
    FT_FIELD("quad", rt::GlyphQuad, v1),
    FT_FIELD("quad", rt::GlyphQuad, pen_x),
    FT_FIELD("quad", rt::GlyphQuad, pen_y),
    FT_FIELD("quad", rt::GlyphQuad, xscale),
    FT_FIELD("quad", rt::GlyphQuad, yscale),
    FT_FIELD("quad", rt::GlyphQuad, glyph),

    FT_SIZE("surfaceOp", rt::SurfaceOp),
    FT_FIELD("surfaceOp", rt::SurfaceOp, kind),
    FT_FIELD("surfaceOp", rt::SurfaceOp, id),
    FT_FIELD("surfaceOp", rt::SurfaceOp, width),
    FT_FIELD("surfaceOp", rt::SurfaceOp, height),
    FT_VALUE("surfaceOpKind", rt::SurfaceOp::Kind, create),
    FT_VALUE("surfaceOpKind", rt::SurfaceOp::Kind, copy_last_frame),
    FT_VALUE("surfaceOpKind", rt::SurfaceOp::Kind, destroy),

    FT_SIZE("sprite", web::SpriteInfo),
    FT_FIELD("sprite", web::SpriteInfo, width),
    FT_FIELD("sprite", web::SpriteInfo, height),
    FT_FIELD("sprite", web::SpriteInfo, frame_count),
    FT_FIELD("sprite", web::SpriteInfo, xorigin),
    FT_FIELD("sprite", web::SpriteInfo, yorigin),
    FT_FIELD("sprite", web::SpriteInfo, rgba),

    FT_SIZE("node", web::NodeView),
    FT_FIELD("node", web::NodeView, label),
    FT_FIELD("node", web::NodeView, label_length),
    FT_FIELD("node", web::NodeView, x0),
    FT_FIELD("node", web::NodeView, y0),
    FT_FIELD("node", web::NodeView, x1),
    FT_FIELD("node", web::NodeView, y1),
    FT_FIELD("node", web::NodeView, parent),
    FT_FIELD("node", web::NodeView, role),
    FT_FIELD("node", web::NodeView, leads),
    FT_FIELD("node", web::NodeView, activatable),
    FT_FIELD("node", web::NodeView, arrows),
    FT_VALUE("role", rt::Role, button),
    FT_VALUE("role", rt::Role, heading),
    FT_VALUE("role", rt::Role, text),
    FT_VALUE("role", rt::Role, dialog),
    FT_VALUE("role", rt::Role, image),
    FT_VALUE("role", rt::Role, search_box),
    FT_VALUE("role", rt::Role, list),
    FT_VALUE("role", rt::Role, navigation),
    FT_VALUE("leads", rt::Leads, nothing),
    FT_VALUE("leads", rt::Leads, list),
    FT_VALUE("leads", rt::Leads, definition),
    FT_VALUE("leads", rt::Leads, screen),
    FT_VALUE("leads", rt::Leads, page),
    FT_VALUE("leads", rt::Leads, up),

    FT_SIZE("semantics", web::SemanticsView),
    FT_FIELD("semantics", web::SemanticsView, version),
    FT_FIELD("semantics", web::SemanticsView, title),
    FT_FIELD("semantics", web::SemanticsView, title_length),
    FT_FIELD("semantics", web::SemanticsView, nodes),
    FT_FIELD("semantics", web::SemanticsView, node_count),
    FT_FIELD("semantics", web::SemanticsView, focused),
    FT_FIELD("semantics", web::SemanticsView, focus_shown),

    FT_SIZE("deviceFont", web::DeviceFontInfo),
    FT_FIELD("deviceFont", web::DeviceFontInfo, atlas_width),
    FT_FIELD("deviceFont", web::DeviceFontInfo, atlas_height),
    FT_FIELD("deviceFont", web::DeviceFontInfo, atlas),
    FT_FIELD("deviceFont", web::DeviceFontInfo, glyphs),
    FT_FIELD("deviceFont", web::DeviceFontInfo, glyph_count),
    FT_SIZE("glyph", rt::Glyph),
    FT_FIELD("glyph", rt::Glyph, x0),
    FT_FIELD("glyph", rt::Glyph, y0),
    FT_FIELD("glyph", rt::Glyph, x1),
    FT_FIELD("glyph", rt::Glyph, y1),
    FT_FIELD("glyph", rt::Glyph, u0),
    FT_FIELD("glyph", rt::Glyph, v0),
    FT_FIELD("glyph", rt::Glyph, u1),
    FT_FIELD("glyph", rt::Glyph, v1),
    FT_FIELD("glyph", rt::Glyph, advance),
    FT_SIZE("font", web::FontInfo),
    FT_FIELD("font", web::FontInfo, atlas_width),
    FT_FIELD("font", web::FontInfo, atlas_height),
    FT_FIELD("font", web::FontInfo, atlas),
};

#undef FT_SIZE
#undef FT_FIELD
#undef FT_VALUE

// The art's ids by name, "sprites.<name>" and "fonts.<name>" (a font face's
// first size), made from the app's own names (common/art.h): the host uploads the
// wheel's art into the slot the core draws it from, however the ids move.
constexpr std::size_t text_size(std::string_view group, std::span<const app::ArtName> names) {
  // Each name takes the group, a dot, the name and a terminating zero: "fonts" with a four-letter
  // name needs 5 + 1 + 4 + 1 = 11 bytes. The sum has to match what names_text writes.
  std::size_t size = 0;
  for (const app::ArtName& n : names)
    size += group.size() + 1 + std::string_view(n.name).size() + 1;
  return size;
}

// The length is a template argument because an array's size has to be a constant, which a
// function's own parameters are not. If it were too small, the writes would run past the array,
// and the compiler rejects that during constant evaluation.
template <std::size_t N>
constexpr std::array<char, N> names_text(std::string_view group,
                                         std::span<const app::ArtName> names) {
  std::array<char, N> text{};
  std::size_t at = 0;
  for (const app::ArtName& n : names) {
    for (char c : group) text[at++] = c;
    text[at++] = '.';
    for (char c : std::string_view(n.name)) text[at++] = c;
    // The zero ends the key as a C string and marks where the next one starts for the walk that
    // fills entries.
    text[at++] = '\0';
  }
  return text;
}

// These texts need static storage, since the rows in entries keep pointers into them. Group and
// names are given twice in each, and both must agree.
constexpr auto sprite_text =
    names_text<text_size("sprites", app::sprite_names)>("sprites", app::sprite_names);
constexpr auto font_text =
    names_text<text_size("fonts", app::font_names)>("fonts", app::font_names);

constexpr std::size_t entry_count =
    std::size(structs) + std::size(app::sprite_names) + std::size(app::font_names);

// Filled at compile time, so ft_layout has nothing to build at run time. The rows come in the
// order structs, sprites, fonts, and together fill entry_count exactly.
constexpr std::array<Entry, entry_count> entries = [] {
  std::array<Entry, entry_count> all{};
  std::size_t at = 0;
  for (const Entry& e : structs) all[at++] = e;
  // Walks the joined text and the list of names in step, one key to each id, so text has to be the
  // one built from this same list in the same order.
  const auto add = [&](const char* text, std::span<const app::ArtName> names) {
    for (const app::ArtName& n : names) {
      all[at++] = {text, static_cast<std::int32_t>(n.id), nullptr};
      // Steps over the key and its zero: a key of 10 characters moves text by 11. After the last
      // name it points one past the array and is not read again.
      text += std::string_view(text).size() + 1;
    }
  };
  add(sprite_text.data(), app::sprite_names);
  add(font_text.data(), app::font_names);
  return all;
}();

// The root the host starts from: the number of rows, then the address of the first. Like Entry, it
// has no row of its own.
struct Layout {
  std::uint32_t count;
  const Entry* entries;
};
static_assert(sizeof(Layout) == 8 && offsetof(Layout, entries) == 4);

constexpr Layout layout{entries.size(), entries.data()};

}  // namespace

// export_name exports the function from the module under this exact name. The pointer reaches
// JavaScript as an offset into the module's memory and leads to constant data: the same on each
// call, with nothing to release.
extern "C" __attribute__((export_name("ft_layout"))) const void* ft_layout() { return &layout; }

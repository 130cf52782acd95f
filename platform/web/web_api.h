// The core as the browser host sees it: the functions the WebAssembly module
// exports (a WASI reactor; the host calls _initialize once, then these) and
// the memory layouts the host reads straight out of the module's memory.
// Every pointer is an offset into the module's linear memory; all numbers are
// little-endian, ints and floats 4 bytes, wasm32. The host takes every size,
// offset and enum value from ft_layout(); the layouts written out below say
// what it holds today.
//
// A launch, in order:
//   1. ft_alloc a buffer, write the settings.ini text the browser has kept into
//      it, ft_settings_provide(ptr, len, status) (status: 0 ok, 1 nothing kept,
//      2 unusable); ft_free it.
//   2. For every sprite the host draws itself (the wheel image and the plain
//      wheel without its names, rasterised from SVG by the browser): ft_alloc
//      w*h*4 bytes, write straight-alpha RGBA, ft_sprite_provide(id, w, h,
//      ptr), the id by its name in ft_layout(); the core copies it. The
//      wheel image may be left out (it could not be loaded): the app then
//      runs without the wheel, its sprite empty (width 0), and the lists' tab
//      says the wheel is unavailable. Without the plain wheel the zoomed
//      wheel shows the wheel image, names and all.
//      Or, to draw a wheel only once the app runs: ft_sprite_expect(id, w, h)
//      now, which gives the app a blank image of that size, and after
//      ft_start ft_sprite_fill(id, w, h, ptr) with its pixels (0 once taken;
//      1, nothing taken, for a sprite not expected, filled already or of
//      another size), then upload its texture again.
//      Until then the host holds back the user's input, so that no screen
//      can show the blank.
//   3. To open at a screen a link names: ft_alloc, write the address (the
//      page's fragment), ft_set_open(ptr, len), ft_free.
//      ft_start(display_w, display_h, seed): decodes the embedded art and
//      fonts, runs the start-up scene. Returns 0 on success, else the id + 1 of
//      the first asset that could not be made.
//   4. Read ft_layout(), then upload textures from ft_sprite_info /
//      ft_font_info.
// Each animation frame:
//   ft_advance(elapsed_us) says how many logical frames are due (at most 12);
//   for each: ft_step(), then do the frame's surface ops and draw its list.
//   Pointer, key and text events go in between with ft_pointer_* / ft_key /
//   ft_text; they reach the next ft_step.
//   After each ft_step: if ft_settings_dirty(), read ft_settings_text() /
//   ft_settings_length(), store it (failures ignored), ft_settings_clean().
//   ft_settings_aside_* likewise holds bytes set aside (store them under
//   another name) when ft_settings_aside_length() > 0.
//   If ft_page_to_open_length() > 0, open that page of the app's own files
//   (ft_page_to_open(), e.g. "privacy.html": the disclaimer's link) beside
//   the app; unless it was opened ahead: right after handing over a
//   pointer's release, a key or an activation, inside the user's own event,
//   a host opens the page ft_page_due() / ft_page_due_length() name, if
//   any, and the frame that then asks for it again finds it open.
//   If ft_ended(), leave the page.
// Sessions, a developer's switch (docs/sessions.md has the format): before
// ft_start, ft_record() records the launch and every input from then on, and
// ft_session_text() / ft_session_length() give it as text at any time; or
// ft_replay(ptr, len) takes a session's text (-1 if it is not one, with the
// reason in ft_session_error() / ft_session_error_length()), and ft_start then
// launches on the session's display, seed and settings, in memory, and feeds
// its input to its frames, the host's input dropped until ft_replaying() is 0.
// ft_session_hash() is the hash of every frame's draw list while recording,
// and of the session's frames in a replay (16 hex digits, NUL-terminated), as
// ft_replay prints it on the desktop.
#pragma once
#include <cstdint>

extern "C" {

void* ft_alloc(std::uint32_t bytes);
void ft_free(void* p);

void ft_settings_provide(const char* text, std::uint32_t length, int status);
void ft_sprite_provide(int id, int width, int height, const std::uint8_t* rgba);
void ft_sprite_expect(int id, int width, int height);
int ft_sprite_fill(int id, int width, int height, const std::uint8_t* rgba);
int ft_start(double display_w, double display_h, double seed);

// Input in logical screen coordinates (0..720, 0..H): the host maps CSS
// pixels through the canvas's letterbox itself. Key codes (runtime/input.h):
// 8 back, 27 Escape, 9 Tab, 137 Shift+Tab, 13 Enter, 32 Space, 36 Home,
// 37 to 40 the arrows, 187 zoom in (+ or =), 189 zoom out (-). A position
// that is not a number stands for the pointer's last one.
void ft_pointer_down(double x, double y);
void ft_pointer_move(double x, double y);
void ft_pointer_up(double x, double y);
// The system took the pointer away (pointercancel): a release where it last was.
void ft_pointer_cancel();
// The same for a second finger, down only while the first is: the two make
// the wheel's pinch. It stays the second when the first lifts.
void ft_pointer2_down(double x, double y);
void ft_pointer2_move(double x, double y);
void ft_pointer2_up(double x, double y);
void ft_pointer2_cancel();
// The mouse wheel or a trackpad's pinch: zoom by permille thousandths (1250
// in by a quarter, 800 out), rounded and kept within 100..10000, about (x,
// y). Ignored when x or y is not a finite number or permille is NaN.
void ft_zoom(double x, double y, double permille);
void ft_key(int code);
// Typing, for the search (runtime/input.h): one character by its Unicode code
// point, ignored unless it is a whole number the core takes as typed (from
// 32; not 127 to 159, nor a surrogate); ft_text_clear forgets the text so
// far. A host that keeps the text itself (a text field of its own) sends
// ft_text_clear and then the whole text again at every change.
void ft_text(double code_point);
void ft_text_clear();
// 1 while the search screen is open, and what is typed into it: UTF-8
// bytes at ft_search_query(), ft_search_query_length() of them, valid until
// the next ft_step (empty while it is closed). The host's field starts with
// it (the letter that opened the search). The core keeps at most
// ft_search_query_limit() bytes of a query and ignores what comes after.
int ft_search_open();
const char* ft_search_query();
std::uint32_t ft_search_query_length();
std::uint32_t ft_search_query_limit();
// 1 while the screen takes two-finger gestures and the mouse wheel for itself
// (the wheel zooms by them): the host then gives them to the app instead of
// zooming or scrolling the page. It may change with every ft_step.
int ft_wants_gestures();

int ft_advance(double elapsed_us);
void ft_step();
int ft_ended();
const char* ft_page_to_open();
std::uint32_t ft_page_to_open_length();
const char* ft_page_due();
std::uint32_t ft_page_due_length();
// The platform lost every render target (WebGL context loss).
void ft_surfaces_lost();

// The logical screen: 720 x ft_logical_height(), not rounded; the
// framebuffer is ceil(height) rows.
double ft_logical_width();
double ft_logical_height();

// The frame's draw list, valid until the next ft_step:
//   struct DrawListView {            offset
//     uint32 cmds;                    0   pointer to cmd_count DrawCmd
//     uint32 cmd_count;               4
//     uint32 quads;                   8   pointer to GlyphQuad
//     uint32 quad_count;             12
//     uint32 surface_ops;            16   pointer to SurfaceOp
//     uint32 surface_op_count;       20
//     float  view_x, view_y;         24, 28
//     float  view_w, view_h;         32, 36
//     uint8  backdrop_r, g, b, pad;  40..43
//     uint32 finer, finer_count;     44, 48  FinerDraw { int32 at, sprite, first, count }
//     uint32 finer_cmds, finer_quads;  52, 56  their DrawCmds and GlyphQuads
//   };
//   struct DrawCmd { (56 bytes)
//     uint8 type; pad[3];   0   0 sprite, 1 rect, 2 circle, 3 glyphs, 4 surface
//     int32 resource;       4   sprite, font or surface id
//     int32 frame;          8
//     float x, y;          12, 16  sprite anchor, rect top-left, circle centre, surface top-left
//     float x2, y2;        20, 24  rect bottom-right; circle: x2 is the radius
//     float xscale, yscale, rotation;  28, 32, 36  (degrees, counterclockwise on screen)
//     uint8 colour r, g, b; pad;  40..43
//     float alpha;         44
//     int32 first, count;  48, 52  glyphs: range of GlyphQuads
//   };
//   struct GlyphQuad { float x0, y0, x1, y1, u0, v0, u1, v1;   (52 bytes, scene coordinates)
//     float pen_x, pen_y, xscale, yscale; int32 glyph; }  the glyph's origin, scale and index
//   struct SurfaceOp { uint8 kind; pad[3]; int32 id, width, height; }  (16 bytes)
//     kind 0 create (an empty target of width x height), 1 copy the frame most
//     recently drawn into it, 2 destroy. Do them, in order, before drawing the
//     frame's commands.
// Scene coordinates minus (view_x, view_y) are logical screen coordinates.
const void* ft_draw_list();

// For screen readers and the keyboard: what the screen holds after the last
// frame (runtime/semantics.h), in reading order.
//   struct SemanticsView {
//     uint32 version;               0    moves when nodes or title change
//     uint32 title, title_length;   4, 8  UTF-8: the breadcrumb path
//     uint32 nodes, node_count;     12, 16
//     int32 focused;                20   the keyboard's focus, -1 none
//     uint8 focus_shown; pad[3];    24   its ring is drawn
//   };
//   struct NodeView {
//     uint32 label, label_length;   0, 4  UTF-8
//     float x0, y0, x1, y1;         8..20 logical screen coordinates
//     int32 parent;                 24   -1 none: a dialog's text, the wheel's categories
//     uint8 role, leads, activatable, arrows;  28..31
//   };
//     role 0 button, 1 heading, 2 text, 3 dialog, 4 image, 5 search box
//     (where the search's text field lies), 6 list (the search's results:
//     its buttons name it as their parent); leads 0 nothing,
//     1 a list, 2 a definition, 3 another screen, 4 a page beside the app
//     (the disclaimer's link); arrows: the arrow keys
//     turn it.
const void* ft_semantics();
// A screen reader's activation of node i: a tap at its centre, through the
// input record. 1 if it went in.
int ft_activate(int index);
// A screen reader's focus moved to node i (recorded as input).
void ft_focus(int index);

//   struct SpriteInfo {
//     int32 width, height, frame_count;   0, 4, 8   one frame's size; frames stacked downward
//     float xorigin, yorigin;             12, 16
//     uint32 rgba;                        20   pointer, straight alpha, width x height*frames
//   };
int ft_sprite_count();
const void* ft_sprite_info(int id);
//   struct FontInfo { int32 atlas_width, atlas_height; uint32 atlas; }  one byte of coverage a
//   pixel
int ft_font_count();
const void* ft_font_info(int id);
// For a host that draws at the screen's own pixels: font id rasterised again
// at its size times scale (device px per logical px), replacing the last one
// made for it; null when scale is outside 0.25..8 or the font cannot be made.
//   struct DeviceFontInfo { int32 atlas_width, atlas_height; uint32 atlas, glyphs, glyph_count; }
//   glyphs points to glyph_count rt::Glyph { float x0, y0, x1, y1, u0, v0, u1, v1, advance; }:
//   boxes in device px from the glyph's origin on its baseline, one per
//   character from ' ' on (GlyphQuad's glyph). ft_font_at_done lets the
//   atlas's bytes go once the host has them.
const void* ft_font_at(int id, double scale);
void ft_font_at_done(int id);
// On: the draw list also says how to draw finer than the art (DrawListView's
// finer, rt::FinerDraw). Any time; nothing the app does changes with it.
void ft_finer(int on);

// Where every field the host reads lies, made from the structs themselves
// (web_layout.cpp): the host's one source of the numbers in the layouts
// above. Static, readable at any time, even before ft_start:
//   struct { uint32 count; uint32 entries; }   entries points to count of
//   struct { uint32 name; int32 value; uint32 type; }   (12 bytes)
// name points to "group.key" in ASCII, NUL-terminated. A struct's size is
// "group.size" ("cmd.size"); a field's byte offset is "group.field" with its
// reader in type ("u8", "i32", "u32", "f32", "rgb": three bytes r, g, b);
// an enum value has type 0 ("cmdType.glyphs", "surfaceOpKind.destroy"). The
// groups: drawList (DrawListView), cmd (DrawCmd), cmdType, quad (GlyphQuad),
// surfaceOp (SurfaceOp), surfaceOpKind, sprite (SpriteInfo), font (FontInfo),
// node (NodeView), role, leads, semantics (SemanticsView); and the art's ids,
// type 0, by the names common/art.h gives them without their prefix:
// "sprites.flavour_wheel_classic" is spr_flavour_wheel_classic's id, the one
// ft_sprite_provide takes its image at, and "fonts.wheel_bold" the first of
// font_wheel_bold's sizes. Fields are named as in the structs; padding is
// left out.
const void* ft_layout();

int ft_settings_dirty();
const char* ft_settings_text();
std::uint32_t ft_settings_length();
void ft_settings_clean();
const char* ft_settings_aside_text();
std::uint32_t ft_settings_aside_length();

double ft_frames();                  // logical frames run since the start
void ft_set_reduced_motion(int on);  // before ft_start: the backdrop stands still
// Before ft_start: the address of the screen to open at (app/address.h: the
// page's address after its '#', as location.hash gives it); one that names
// no screen opens the root.
void ft_set_open(const char* text, std::uint32_t length);
// The address of the screen after the last ft_step (app/address.h): UTF-8
// at ft_address(), ft_address_length() bytes, valid until the next call;
// empty for the root. Call ft_address first, then ft_address_length.
const char* ft_address();
std::uint32_t ft_address_length();
double ft_release_number();  // this release's number (the release notes')
int ft_record();
int ft_replay(const char* text, std::uint32_t length);
int ft_replaying();
const char* ft_session_text();
std::uint32_t ft_session_length();
const char* ft_session_error();
std::uint32_t ft_session_error_length();
const char* ft_session_hash();
}

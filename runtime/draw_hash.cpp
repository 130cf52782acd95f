/*
 * Folds numbers and text into a running 64-bit FNV-1a hash. Hasher feeds each number in as eight
 * bytes, fractional ones after rounding to a fixed step. The result depends on the order of the
 * calls, so reordering them changes the hash of an unchanged frame.
 */
#include "runtime/draw_hash.h"

#include <cmath>

namespace rt {

namespace {

constexpr std::uint64_t fnv_prime = 1099511628211ull;  // FNV-1a's

struct Hasher {
  std::uint64_t h;
  void bytes(std::uint64_t v) {
    for (int i = 0; i < 8; ++i) {
      // Shifting takes the lowest byte first, whatever the machine's byte order.
      h ^= (v >> (8 * i)) & 0xff;
      h *= fnv_prime;
    }
  }
  void whole(long long v) { bytes(static_cast<std::uint64_t>(v)); }
  // With 64 steps, 0.51 and 0.52 both become 33 and hash alike, while 0.53 becomes 34.
  void rounded(double v, double steps) { whole(std::llround(v * steps)); }
  void position(double v) { rounded(v, 64); }
  void fine(double v) { rounded(v, 65536); }
};

}  // namespace

std::uint64_t hash_text_bytes(std::string_view text, std::uint64_t hash) {
  for (char c : text) hash = (hash ^ static_cast<unsigned char>(c)) * fnv_prime;
  return hash;
}

std::uint64_t hash_draw_list(std::uint64_t hash, const DrawList& list) {
  Hasher h{hash};
  h.whole(static_cast<long long>(list.frame));
  for (double v : {list.view_x, list.view_y, list.view_w, list.view_h}) h.position(v);
  h.whole(list.backdrop.r << 16 | list.backdrop.g << 8 | list.backdrop.b);
  // The count goes in before the items, so where one vector stops and the next starts is part of
  // the hash.
  h.whole(static_cast<long long>(list.cmds.size()));
  for (const DrawCmd& c : list.cmds) {
    h.whole(static_cast<int>(c.type));
    h.whole(c.resource);
    h.whole(c.frame);
    for (float v : {c.x, c.y, c.x2, c.y2}) h.position(v);
    for (float v : {c.xscale, c.yscale, c.rotation, c.alpha}) h.fine(v);
    h.whole(c.colour.r << 16 | c.colour.g << 8 | c.colour.b);
    h.whole(c.first);
    h.whole(c.count);
  }
  h.whole(static_cast<long long>(list.quads.size()));
  for (const GlyphQuad& q : list.quads) {
    for (float v : {q.x0, q.y0, q.x1, q.y1}) h.position(v);
    for (float v : {q.u0, q.v0, q.u1, q.v1}) h.fine(v);
  }
  h.whole(static_cast<long long>(list.surface_ops.size()));
  for (const SurfaceOp& op : list.surface_ops) {
    h.whole(op.kind);
    h.whole(op.id);
    h.whole(op.width);
    h.whole(op.height);
  }
  return h.h;
}

// Fills from the right, four bits a digit, so leading zeros stay: 255 gives fourteen zeros and
// then ff.
std::string hash_text(std::uint64_t hash) {
  static constexpr char digits[] = "0123456789abcdef";
  std::string out(16, '0');
  for (int i = 15; i >= 0; --i, hash >>= 4) out[static_cast<std::size_t>(i)] = digits[hash & 15];
  return out;
}

}  // namespace rt

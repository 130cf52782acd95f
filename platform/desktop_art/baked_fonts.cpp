/*
 * Turns fonts into one run of bytes and reads a range of them back. The bytes are a four-character
 * mark and a count, then for each font its name, metrics, atlas size, glyph tables and atlas. No
 * offsets are stored, so read_baked_fonts() walks from the first font with a single Reader,
 * stepping over what it was not asked for. The order of writing and of reading must therefore
 * change together.
 */
#include "platform/desktop_art/baked_fonts.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace desktop_art {

namespace {

constexpr char magic[4] = {'F', 'T', 'F', '1'};

// Values go out as they lie in memory, so the reader needs the same byte order and the same layout
// of rt::Glyph as the writer.
template <class T>
void put(std::string& out, const T& v) {
  out.append(reinterpret_cast<const char*>(&v), sizeof v);
}

// Reads the bake front to back, failing (and staying failed) at its end.
class Reader {
 public:
  explicit Reader(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}
  template <class T>
  bool get(T& v) {
    return take(&v, sizeof v);
  }
  bool take(void* to, std::size_t n) {
    // at_ never passes the size, so this subtraction cannot wrap, whereas at_ + n could with a
    // huge n.
    if (!ok_ || n > bytes_.size() - at_) return ok_ = false;
    // An empty vector's data() may be null, which memcpy does not allow even for zero bytes.
    if (n > 0) std::memcpy(to, bytes_.data() + at_, n);
    at_ += n;
    return true;
  }
  bool skip(std::size_t n) {
    if (!ok_ || n > bytes_.size() - at_) return ok_ = false;
    at_ += n;
    return true;
  }
  std::size_t left() const { return bytes_.size() - at_; }

 private:
  std::span<const std::uint8_t> bytes_;
  std::size_t at_ = 0;
  bool ok_ = true;
};

// The glyphs: how many characters beyond ASCII, those characters, then every
// glyph.
bool read_glyphs(Reader& in, rt::Font& f) {
  std::uint32_t beyond = 0;
  // Checked against the bytes left before resizing, so a damaged count cannot ask for a huge
  // allocation.
  if (!in.get(beyond) || beyond > in.left() / (sizeof(char32_t) + sizeof(rt::Glyph))) return false;
  f.codes.resize(beyond);
  f.glyphs.resize(rt::Font::ascii_count + beyond);
  return in.take(f.codes.data(), beyond * sizeof(char32_t)) &&
         in.take(f.glyphs.data(), f.glyphs.size() * sizeof(rt::Glyph)) &&
         std::is_sorted(f.codes.begin(), f.codes.end());
}

// Reads one font, or with keep false only steps over it; its atlas's bytes
// only with atlas.
bool read_font(Reader& in, rt::Font& f, bool keep, bool atlas) {
  std::uint32_t name_size = 0;
  std::int32_t w = 0, h = 0;
  if (!in.get(name_size) || name_size > in.left()) return false;
  f.name.resize(name_size);
  if (!in.take(f.name.data(), name_size) || !in.get(f.size) || !in.get(f.ascent) ||
      !in.get(f.line_height) || !in.get(w) || !in.get(h) || !read_glyphs(in, f))
    return false;
  // In 64 bits the product of two non-negative 32-bit sizes cannot overflow.
  if (w < 0 || h < 0 || static_cast<std::uint64_t>(w) * static_cast<std::uint64_t>(h) > in.left())
    return false;
  const std::size_t bytes = static_cast<std::size_t>(w) * static_cast<std::size_t>(h);
  if (!keep) return in.skip(bytes);
  f.atlas_width = w;
  f.atlas_height = h;
  if (!atlas) return in.skip(bytes);
  f.atlas.resize(bytes);
  return in.take(f.atlas.data(), bytes);
}

}  // namespace

std::string bake_fonts(std::span<const rt::Font> fonts) {
  std::string out(magic, sizeof magic);
  put(out, static_cast<std::uint32_t>(fonts.size()));
  for (const rt::Font& f : fonts) {
    put(out, static_cast<std::uint32_t>(f.name.size()));
    out += f.name;
    put(out, f.size);
    put(out, f.ascent);
    put(out, f.line_height);
    put(out, static_cast<std::int32_t>(f.atlas_width));
    put(out, static_cast<std::int32_t>(f.atlas_height));
    // The reader derives the remaining lengths: ascii_count plus this many glyphs, and width times
    // height atlas bytes. A font holding any other number would shift everything after it.
    put(out, static_cast<std::uint32_t>(f.codes.size()));
    out.append(reinterpret_cast<const char*>(f.codes.data()), f.codes.size() * sizeof(char32_t));
    out.append(reinterpret_cast<const char*>(f.glyphs.data()), f.glyphs.size() * sizeof(rt::Glyph));
    out.append(f.atlas.begin(), f.atlas.end());
  }
  return out;
}

bool read_baked_fonts(std::span<const std::uint8_t> baked, int first, int last,
                      std::vector<rt::Font>& out, bool atlases) {
  Reader in(baked);
  char head[sizeof magic] = {};
  std::uint32_t count = 0;
  if (first < 0 || last > static_cast<int>(out.size()) || first > last ||
      !in.take(head, sizeof head) || std::memcmp(head, magic, sizeof magic) != 0 ||
      !in.get(count) || count < static_cast<std::uint32_t>(last))
    return false;
  // Fonts are read apart from out, so a failure partway leaves out as it was. For the range [2,
  // 3), fonts 0 and 1 are parsed to find where 2 starts, and only 2 is moved across.
  std::vector<rt::Font> read(static_cast<std::size_t>(last));
  for (int i = 0; i < last; ++i)
    if (!read_font(in, read[i], i >= first, atlases)) return false;
  for (int i = first; i < last; ++i) out[i] = std::move(read[i]);
  return true;
}

}  // namespace desktop_art

/*
 * Packs RGBA pixels into a 12-byte header followed by one zstd frame, and unpacks them again.
 * Decoding takes the size from the header first and holds the frame to it before allocating, so
 * malformed input fails early with no pixels. Encoding stores the pixels as given: a caller that
 * wants bled edges runs bleed_edges first.
 */
#include "platform/desktop_art/raw_art.h"

#include <zstd.h>

#include <cstring>

namespace desktop_art {

namespace {

constexpr char magic[4] = {'F', 'T', 'R', '1'};
constexpr std::size_t header_size = sizeof magic + 8;
// With both sides at most this, the pixels take at most 16384 * 16384 * 4 = 2^30 bytes, and each
// side fits an int.
constexpr int largest_side = 16384;

}  // namespace

bool raw_art_size(std::span<const std::uint8_t> bytes, int& width, int& height) {
  if (bytes.size() < header_size || std::memcmp(bytes.data(), magic, sizeof magic) != 0)
    return false;
  std::uint32_t w = 0, h = 0;
  std::memcpy(&w, bytes.data() + 4, 4);
  std::memcpy(&h, bytes.data() + 8, 4);
  if (w == 0 || h == 0 || w > largest_side || h > largest_side) return false;
  width = static_cast<int>(w);
  height = static_cast<int>(h);
  return true;
}

bool decode_raw_art(std::span<const std::uint8_t> bytes, int& width, int& height,
                    std::vector<std::uint8_t>& out) {
  out.clear();
  if (!raw_art_size(bytes, width, height)) return false;
  // zstd reports an unknown size or an error as a value near 2^64, so those fail the comparison
  // below as well.
  const std::size_t size = static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4;
  const std::span<const std::uint8_t> frame = bytes.subspan(header_size);
  // The frame must say it holds exactly the image, before anything is made.
  if (ZSTD_getFrameContentSize(frame.data(), frame.size()) != size) return false;
  out.resize(size);
  const std::size_t got = ZSTD_decompress(out.data(), size, frame.data(), frame.size());
  // out already has its full size here, so a failed or short decompression has to empty it again.
  if (ZSTD_isError(got) || got != size) {
    out.clear();
    return false;
  }
  return true;
}

std::string encode_raw_art(int width, int height, std::span<const std::uint8_t> rgba) {
  std::string out(magic, sizeof magic);
  const auto w = static_cast<std::uint32_t>(width), h = static_cast<std::uint32_t>(height);
  out.append(reinterpret_cast<const char*>(&w), 4);
  out.append(reinterpret_cast<const char*>(&h), 4);
  std::string frame(ZSTD_compressBound(rgba.size()), '\0');
  const std::size_t n = ZSTD_compress(frame.data(), frame.size(), rgba.data(), rgba.size(), 19);
  if (ZSTD_isError(n)) return {};
  out.append(frame.data(), n);
  return out;
}

// Neighbours are read from rgba and results written to out, so colour spreads by one pixel only,
// whatever the scan order; alpha stays 0.
std::vector<std::uint8_t> bleed_edges(int width, int height, int frames,
                                      std::span<const std::uint8_t> rgba) {
  std::vector<std::uint8_t> out(rgba.begin(), rgba.end());
  const int w = width, h = height;
  for (int f = 0; f < frames; ++f)
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        const std::size_t at = ((static_cast<std::size_t>(f) * h + y) * w + x) * 4;
        if (rgba[at + 3] != 0) continue;
        int sum[3] = {0, 0, 0}, n = 0;
        for (int dy = -1; dy <= 1; ++dy)
          for (int dx = -1; dx <= 1; ++dx) {
            const int nx = x + dx, ny = y + dy;
            // The bounds are those of one frame, so stacked frames never lend each other colour.
            if (nx < 0 || ny < 0 || nx >= w || ny >= h) continue;
            const std::size_t o = ((static_cast<std::size_t>(f) * h + ny) * w + nx) * 4;
            if (rgba[o + 3] == 0) continue;
            for (int k = 0; k < 3; ++k) sum[k] += rgba[o + k];
            ++n;
          }
        if (n > 0)
          for (int k = 0; k < 3; ++k) out[at + k] = static_cast<std::uint8_t>(sum[k] / n);
      }
  return out;
}

}  // namespace desktop_art

// Art the desktop build stores as its RGBA pixels compressed with zstd
// instead of as a PNG: a tenth of the time to decode (no inflate, no
// unfiltering) and smaller than the PNG, its edges bled for the GPU. "FTR1", the width and height
// as 32-bit numbers, then one zstd frame of width * height * 4 bytes.
#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace desktop_art {

// The image's size from its header; false if it is not one.
bool raw_art_size(std::span<const std::uint8_t> bytes, int& width, int& height);
// Its pixels; false, with out empty, if it is not a whole one.
bool decode_raw_art(std::span<const std::uint8_t> bytes, int& width, int& height,
                    std::vector<std::uint8_t>& out);
// The stored form of width x height RGBA pixels.
std::string encode_raw_art(int width, int height, std::span<const std::uint8_t> rgba);

// Fully transparent pixels take the colour of their visible neighbours, so
// linear filtering at a scaled edge fades the art out instead of darkening
// it. The stored art is bled once, at build time; doing it again changes
// nothing. frames images of width x height, stacked.
std::vector<std::uint8_t> bleed_edges(int width, int height, int frames,
                                      std::span<const std::uint8_t> rgba);

}  // namespace desktop_art

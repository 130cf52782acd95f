// Art resampled to the size it is shown at, for SDL's software renderer:
// its own scaled copies filter every pixel on every draw, where art of the
// shown size is copied texel for pixel.
#pragma once
#include <cstdint>
#include <span>
#include <vector>

namespace sdl {

// frames images of width x height, straight-alpha RGBA stacked downward (their
// edges bled), each sampled bilinearly at the centres of a to_w x to_h grid
// over it; empty if a size is not above 0.
std::vector<std::uint8_t> resample(std::span<const std::uint8_t> rgba, int width, int height,
                                   int frames, int to_w, int to_h);

}  // namespace sdl

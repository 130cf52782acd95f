// The monkey: seeded random input through the headless core, the way a
// careless hand and a hostile system would give it (taps, drags, flicks,
// wheel spins, back and Escape, press and release in one frame, a lift and
// the next press in one frame, cancels, points off the screen, lost render
// targets, windows closed and the app launched again on another display),
// with the app's invariants checked after every frame.
#pragma once
#include <cstdint>
#include <string>

#include "platform/headless/headless.h"

namespace monkey {

struct Report {
  std::uint64_t frames = 0;    // frames run, over every launch
  std::uint64_t launches = 0;  // launches made
  std::string failure;         // empty when every invariant held
  std::string session;         // the failing launch's session, which replays it
};

// The first invariant the app's last frame breaks; empty when it holds them
// all: every number in the draw list finite, opacities in 0..1, glyph ranges
// inside the glyph list, every drawn render target existing, at most 200
// elements, a breadcrumb at most 4 deep, and the view inside the camera's
// range whenever nothing holds the list.
std::string broken(headless::Platform& app);

// Runs at least `frames` frames (the action under way finishes) from this
// seed, stopping at the first broken invariant.
Report run(std::uint64_t seed, std::uint64_t frames);

}  // namespace monkey

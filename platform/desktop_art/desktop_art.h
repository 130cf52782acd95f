// The art as the desktop build stores it, for the hosts on a desktop's
// operating system (headless, sdl): its pictures as compressed RGBA
// (raw_art.h) and its fonts baked (baked_fonts.h), both made by the build,
// decoded with a thread beside the caller's; and the art as a GPU host
// takes it.
#pragma once

#include "app/art_decoder.h"
#include "app/assets.h"
#include "runtime/assets.h"

namespace desktop_art {

// Reads the stored forms, and the PNGs and font files where the build
// stored none.
const app::ArtDecoder& decoder();

// app::load_assets with that decoder.
bool load_assets(rt::Assets& out, const char** error = nullptr);

// The same, for a host that keeps the art on a GPU and wants its first frame
// sooner: the pixels are out.platform_art's to hand over at upload (the
// sprites keep their alpha for the masks), and the wheel's images and its
// names' fonts are made late, once the host starts them after its first
// frame; the wheel's scene finishes them before it shows them. out may be
// moved, not copied: out.platform_art fills the sprites and fonts it made.
bool load_assets_for_gpu(rt::Assets& out, const char** error = nullptr);

}  // namespace desktop_art

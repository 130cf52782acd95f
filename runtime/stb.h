// The stb headers the runtime uses, included in one place.
#pragma once
#include <stb/stb_image.h>
#include <stb/stb_truetype.h>

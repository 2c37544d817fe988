// The default font: one 8 x 8 glyph for each printable ASCII character.
#pragma once

#include <cstdint>

// The glyph of `c`: eight bytes, top row first, the top bit of each byte its leftmost pixel.
// Characters outside 32..126 have an empty glyph.
const uint8_t* font8x8_glyph(char c);

// The frame as a sixel image: the 16 palette colours as the image's colour registers 0..15, every
// pixel painted (black too, so a terminal's own background shows nowhere).
#pragma once

#include <cstdint>
#include <string>

// Returns the whole DCS ... ST string for `pixels` (SURFACE_WIDTH x SURFACE_HEIGHT palette
// indices), each pixel drawn as a `scale` x `scale` square. The terminal draws it from the cursor.
std::string sixel_image(const uint8_t* pixels, int scale);

// The percent (0..100) a sixel colour register gets for a colour channel of 0..255, rounded.
int sixel_percent(uint8_t channel);

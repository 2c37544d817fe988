// The frame as a sixel image. Black, the background, is not sent: the image leaves its pixels
// unset (P2 = 1) over cells the caller has cleared to black first. The other palette colours are
// colour registers 0..15 by their index; the blends of a smoothed picture take registers from 16
// up, at most 256 in all, a pixel that is exactly a palette colour keeping that colour's register.
#pragma once

#include <cstdint>
#include <string>

#include "terminal_picture.h"

// Returns the whole DCS ... ST string for `picture`. The terminal draws it from the cursor.
std::string sixel_image(const TerminalPicture& picture);

// The percent (0..100) a sixel colour register gets for a colour channel of 0..255, rounded.
int sixel_percent(uint8_t channel);

// The registers a sixel image may use: the terminal's own limit that no image here goes past.
inline constexpr int sixel_registers = 256;

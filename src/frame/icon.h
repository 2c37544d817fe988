// Krivon's icon, drawn for each size on its own: the curve through both axes, as in the first frame.
#pragma once

#include <cstdint>
#include <vector>

// A size x size icon as palette indices, row by row: black, the axes in light grey, from 48
// pixels on the dotted grid of the whole numbers in dark grey, and the curve of x from -5 to 5 in
// yellow, thicker as the icon grows. Nothing is scaled down: each size is drawn at its own pixels.
std::vector<uint8_t> draw_icon(int size);

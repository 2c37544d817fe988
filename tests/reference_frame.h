// The frame drawn the plain way, as a 16-bit program would: every whole number of the grid in
// turn, one line and one label each, with offsets, rows, columns and heights kept in 16 bits.
// Where none of those overflows, the viewer's frame must be identical to it.
#pragma once

#include <cstdint>
#include <vector>

// Draws the current view (fitted, with normal steps) onto the surface and returns it.
std::vector<uint8_t> reference_frame();

// Whether every value the plain frame computes fits in 16 bits, so that it is exact.
bool reference_frame_is_exact();

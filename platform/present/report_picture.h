// The picture for a report: the frame with its rulers and the band's readout around it, laid out
// as a window of just that size lays them out, at a whole scale, on black. --save --with-rulers
// and Shift+F12 write it.
#pragma once

#include <cstdint>
#include <vector>

#include "around_picture.h"

// The scale Shift+F12 saves the report picture at.
inline constexpr int report_scale = 2;

struct ReportPicture {
    int width = 0, height = 0;
    std::vector<uint8_t> pixels;  // palette indices, row by row
};

// The block place_screen makes of the SURFACE_WIDTH x SURFACE_HEIGHT `frame` (palette indices),
// each pixel a `scale` x `scale` square (1 to 8), its rulers and band at the same scale, in a
// space that holds exactly that block; `around` says what the rulers and the band show (its
// pointer and marks left out of a report).
ReportPicture report_picture(const uint8_t* frame, const AroundPicture& around, int scale);

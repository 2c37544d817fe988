// The picture for a report: the frame with its rulers beside and under it and the readout in the
// band, as the window lays them out, enlarged for print. What the page's "Save with rulers" saves.
#pragma once

#include <cstdint>
#include <vector>

#include "around_picture.h"

struct ReportPicture {
    int w = 0, h = 0;
    int picture_x = 0, picture_y = 0;  // where the frame's top-left pixel lies
    std::vector<uint8_t> pixels;       // palette indices, row by row; black where nothing is drawn
};

// `frame` (SURFACE_WIDTH x SURFACE_HEIGHT palette indices) enlarged `scale` times (1 to 8, nearest
// neighbour) in a space just the size of the block place_screen makes of it at that scale: the
// rulers of `around` and its readout around it (its pointer, marks and message are left out).
ReportPicture report_picture(const uint8_t* frame, const AroundPicture& around, int scale);

// The text around the picture: the readout of the view, and for a while the result of a save,
// drawn in the black band a screen leaves beside or under the picture, never over it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "picture_place.h"

// Lines of 8 x 8 text at `scale` drawable pixels per font pixel, the first line's top-left at
// (x, y), each next line 10 font pixels lower. No lines: the band has no room for them.
struct BandText {
    int x = 0, y = 0, scale = 1;
    std::vector<std::string> lines;
    std::vector<uint8_t> colours;  // one palette index per line
};

// Where the text goes. Under the picture, when the band below holds the readout on one line and the
// message's lines under it, at the picture's whole scale or else the largest smaller one at which
// they fit: centred under the picture, and moved left where a line wider than the picture would
// leave the drawable's margin. Else in the band left of the picture, at its bottom, the readout
// broken into short lines ("x A", "to B", "y C", "to D") and the message's lines after them, at the
// largest scale at which the longest short line fits the band's width and all the lines the
// picture's height. Else nowhere. The `message` ("" for none) is broken at spaces into lines no
// wider than the band, a word wider than that cut.
BandText band_text(int drawable_w, int drawable_h, const PicturePlace& picture, const std::string& readout,
                   const std::string& message);

// Where the help (the keys, one line each) goes: in the band right of the picture, its top at the
// picture's top, at the largest scale up to the picture's that holds every line; else nowhere (no
// lines). The readout's band under the picture is left as it is.
BandText help_text(int drawable_w, int drawable_h, const PicturePlace& picture, const std::vector<std::string>& lines);

// The lines as palette indices, black where no glyph pixel is set: `width` x `height` pixels at
// one pixel per font pixel, 10 rows a line.
struct BandBitmap {
    int width = 0, height = 0;
    std::vector<uint8_t> pixels;
};
BandBitmap band_bitmap(const BandText& text);

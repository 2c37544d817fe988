// Where the picture goes in a terminal of a given size: centred in whole cells, never on the last
// text row (a sixel image that reaches it scrolls the screen), with a line of text under it.
#pragma once

#include <string>

struct TerminalSize {
    int columns = 0, rows = 0;  // in character cells
    int width = 0, height = 0;  // in pixels (TIOCGWINSZ's ws_xpixel and ws_ypixel), 0 if unknown
};

struct PictureLayout {
    bool fits = false;
    int scale = 0;                // each pixel of the frame as a scale x scale square
    int column = 0, row = 0;      // the picture's top-left cell, from 0
    int line_row = 0;             // the row of the line of text under the picture
    std::string too_small;        // when it does not fit: what the terminal has and what it needs
};

// The largest whole scale up to `max_scale` at which the picture and the line under it fit,
// centred. Pixel sizes of 0 never fit.
PictureLayout lay_out_picture(const TerminalSize& size, int max_scale);

// `text` cut to `columns` characters (UTF-8 ones, never inside one) and padded with spaces to centre
// it in them, the odd space left over on the right.
std::string centred_line(const std::string& text, int columns);

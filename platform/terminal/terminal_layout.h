// Where the picture goes in a terminal of a given size: by place_picture, the terminal's whole
// cells the grid, never on the last text row (a sixel image that reaches it scrolls the screen),
// with a line of text under it, and its rulers in the cells beside it where they leave the least
// picture worth showing: the y ruler's labels in the columns left of it, the x ruler's in the row
// under it, between the picture and the line.
#pragma once

#include <string>
#include <vector>

#include "picture_place.h"

struct TerminalSize {
    int columns = 0, rows = 0;  // in character cells
    int width = 0, height = 0;  // in pixels (TIOCGWINSZ's ws_xpixel and ws_ypixel), 0 if unknown
};

// How the picture is made of the terminal's cells: an image over them in the terminal's pixels,
// or the cells themselves, each two pixels one above the other (an upper half block).
enum class PictureGrain { pixels, half_cells };

struct PictureLayout {
    bool fits = false;
    PicturePlace place{0, 0, 0, 0, 0, 0};  // the picture's size, in pixels or half cells
    int column = 0, row = 0;               // the picture's top-left cell, from 0
    int columns = 0, rows = 0;             // the cells it covers (the last ones partly)
    int line_row = 0;                      // the row of the line of text under the picture
    int cell_w = 1, cell_h = 1;            // a cell's size in the picture's space (pixels or half cells)
    bool rulers = false;                   // whether the rulers have their cells
    int y_ruler_column = 0;                // the y ruler's first column (y_ruler_columns of them)
    int x_ruler_row = 0;                   // the x ruler's row, right under the picture
    // When it does not fit: why, in lines no longer than the terminal is wide, from line_row on.
    std::vector<std::string> too_small;
};

// The smallest picture worth showing, in the terminal's pixels and in half cells: below it the
// graph's lines and labels run together.
inline constexpr int least_picture_w = 160, least_picture_h = 120;
inline constexpr int least_cells_picture_w = 40, least_cells_picture_h = 30;

// The rulers' cells: a y label of up to y_ruler_columns - 1 characters and a space before the
// picture; one row of x labels.
inline constexpr int y_ruler_columns = 11, x_ruler_rows = 1;

// The picture and the line under it, centred (with the rulers where they fit, the picture centred
// in what they leave); `limit` caps the picture (in pixels: the terminal's
// largest image, what its link carries in time; unused for half cells). A picture smaller than
// the least worth showing does not fit, and the lines say how many cells it needs; so does a
// terminal that does not say its size in pixels, for pixels.
PictureLayout lay_out_picture(const TerminalSize& size, PictureGrain grain, int limit_w = 0, int limit_h = 0);

// How long the first frame took: its bytes and pixels, and the milliseconds from sending it to the
// terminal's answer to the query after it; and the round trip of a query alone.
struct LinkSample {
    size_t bytes = 0;
    int pixels = 0;
    int64_t answer_ms = 0;
    int64_t round_trip_ms = 0;
};

// The bytes a pixel costs at a fractional scale, as many times those at a whole one, for sixel
// (each blend a colour register of its own) and for kitty's RGB PNG: what the golden views cost.
inline constexpr double sixel_fractional_cost = 4, png_fractional_cost = 8;

// The picture's largest size for a link that carried `sample` (0 x 0: no limit): the size
// lay_out_picture gives without a link limit where its frame would arrive within `frame_ms`;
// else the largest whole scale's that would; never less than the picture's own size.
struct PictureLimit {
    int w = 0, h = 0;
};
PictureLimit link_limit(const TerminalSize& size, const LinkSample& sample, int frame_ms, double fractional_cost,
                        int terminal_max_w, int terminal_max_h);

// `text` cut to `columns` characters (UTF-8 ones, never inside one) and padded with spaces to centre
// it in them, the odd space left over on the right.
std::string centred_line(const std::string& text, int columns);

// `text` broken at spaces into lines of at most `columns` characters (a word longer than that is
// cut).
std::vector<std::string> wrapped_lines(const std::string& text, int columns);

// The dotted grid: a line and a label for every whole number of a range.
#pragma once

#include "frame_geometry.h"

enum class GridLines { horizontal, vertical };

// Draws, in the current colour and in DOTTED_LINE, NORM_WIDTH (the style it is called in), the grid of the whole numbers from trunc(start) to
// trunc(end) along `along`: horizontal lines from column 1 to maxx at the rows of the y values,
// labelled at column B + 2, or vertical lines from row 1 to maxy at the columns of the x values,
// labelled at row maxy - A + 2; each label 2 pixels right of and below its line, the value 0
// labelled but given no line. `across` gives the labels' offset (B or A).
//
// Lines and labels that fall on the same pixels are drawn once: the pixels are the same as if
// each whole number were drawn in turn. A range with more than `exact_grid_limit` whole numbers
// on the screen is drawn per position instead: its lines then cover every pixel between the
// first and the last value, and each line carries one label: that of its whole number nearest
// to zero.
void draw_grid(GridLines lines, const AxisMap& along, const AxisMap& across, float start, float end);

// The label a dense grid gives position p: of the whole numbers from `from` to `to` at p, the one
// nearest to zero; NaN when the estimate finds none there.
real dense_label_value(const AxisMap& along, int64_t p, real from, real to);

inline constexpr int64_t exact_grid_limit = int64_t{1} << 17;

// The rulers beside the picture as the terminal's own text, legible whatever the picture's size:
// each label in the cell where the picture shows its tick's column or row.
#pragma once

#include <string>
#include <vector>

#include "display.h"
#include "terminal_layout.h"

struct RulerText {
    int row = 0, column = 0;  // the first cell of the text
    std::string text;
};

// The cell column that shows picture column `column` (0..639) of a laid-out picture, and the cell
// row that shows picture row `row` (0..479): the cell under the middle of that picture pixel, by
// the picture's scale on the screen.
int cell_column_of(const PictureLayout& layout, int column);
int cell_row_of(const PictureLayout& layout, int row);

// The labels of `rulers` in a layout with rulers (none without): the x ruler's in its row, each
// centred on its tick's cell (a label of n characters starting n / 2 cells left of it), left out
// where it would come within a space of the one before it or beyond the terminal's `columns`; the
// y ruler's ending in the cell before the space left of the picture, in its tick's row, left out
// where it is longer than the ruler has room for or a row already holds one.
std::vector<RulerText> ruler_texts(const PictureLayout& layout, const FrameRulers& rulers, int columns);

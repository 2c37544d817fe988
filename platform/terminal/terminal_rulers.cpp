/*
 * Places ruler labels on the terminal's cells. Each tick goes from a picture pixel to a screen
 * pixel and then to a cell. ruler_texts takes the marks in the order given and remembers only the
 * last label placed, so its overlap checks rely on neighbouring marks following one another.
 */
#include "terminal_rulers.h"

#include <cstdint>

#include "graphics.h"

int cell_column_of(const PictureLayout& layout, int column) {
    // The middle of picture column c is (2c + 1) / 2 of the picture's own pixels, place.w / 640 of
    // the screen's each.
    const int64_t x = layout.place.x + (int64_t{2} * column + 1) * layout.place.w / (2 * SURFACE_WIDTH);
    // Column 10 of a picture 1280 wide at x 20 gives 20 + 21 * 1280 / 1280 = 41, which is cell 4
    // when cells are 10 wide.
    return static_cast<int>(x / layout.cell_w);
}

int cell_row_of(const PictureLayout& layout, int row) {
    const int64_t y = layout.place.y + (int64_t{2} * row + 1) * layout.place.h / (2 * SURFACE_HEIGHT);
    return static_cast<int>(y / layout.cell_h);
}

std::vector<RulerText> ruler_texts(const PictureLayout& layout, const FrameRulers& rulers, int columns) {
    std::vector<RulerText> texts;
    if (!layout.fits || !layout.rulers || layout.cell_w <= 0 || layout.cell_h <= 0) return texts;
    int free_from = 0;  // the first column a label may take
    for (const RulerMark& m : rulers.x) {
        const int length = static_cast<int>(m.label.size());
        const int first = cell_column_of(layout, m.at) - length / 2;
        if (first < free_from || first + length > columns) continue;
        texts.push_back({layout.x_ruler_row, first, m.label});
        // A label of three characters at column 9 ends at 11, so the next may start at 13. A label
        // left out takes no room.
        free_from = first + length + 1;
    }
    constexpr int room = y_ruler_columns - 1;
    int last_row = -1;
    for (const RulerMark& m : rulers.y) {
        const int length = static_cast<int>(m.label.size());
        const int row = cell_row_of(layout, m.at);
        if (length > room || row == last_row) continue;
        texts.push_back({row, layout.y_ruler_column + room - length, m.label});
        last_row = row;
    }
    return texts;
}

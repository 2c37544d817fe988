#include "terminal_layout.h"

#include "graphics.h"

PictureLayout lay_out_picture(const TerminalSize& size, int max_scale) {
    PictureLayout layout;
    if (size.columns <= 0 || size.rows <= 0) return layout;
    const int cell_width = size.width / size.columns;
    const int cell_height = size.height / size.rows;
    if (cell_width > 0 && cell_height > 0) {
        for (int scale = max_scale; scale >= 1; --scale) {
            const int columns = (SURFACE_WIDTH * scale + cell_width - 1) / cell_width;
            const int rows = (SURFACE_HEIGHT * scale + cell_height - 1) / cell_height;
            if (columns > size.columns || rows + 1 > size.rows) continue;
            layout.fits = true;
            layout.scale = scale;
            layout.column = (size.columns - columns) / 2;
            layout.row = (size.rows - rows - 1) / 2;
            layout.line_row = layout.row + rows;
            return layout;
        }
    }
    layout.line_row = size.rows - 1;
    if (cell_width <= 0 || cell_height <= 0) {
        layout.too_small = "The terminal does not say its size in pixels: no picture";
        return layout;
    }
    const int columns_needed = (SURFACE_WIDTH + cell_width - 1) / cell_width;
    const int rows_needed = (SURFACE_HEIGHT + cell_height - 1) / cell_height + 1;
    layout.too_small = "The terminal has " + std::to_string(size.width) + " x " + std::to_string(size.height) +
                        " pixels; the picture and its line need " + std::to_string(columns_needed * cell_width) + " x " +
                       std::to_string(rows_needed * cell_height);
    return layout;
}

std::string centred_line(const std::string& text, int columns) {
    if (columns <= 0) return {};
    // Counted and cut by characters: a UTF-8 character is its first byte and the continuation
    // bytes after it, never split.
    const auto continuation = [&](size_t i) { return (static_cast<unsigned char>(text[i]) & 0xC0) == 0x80; };
    size_t end = 0;
    int characters = 0;
    while (end < text.size() && characters < columns) {
        ++end;
        while (end < text.size() && continuation(end)) ++end;
        ++characters;
    }
    return std::string(static_cast<size_t>((columns - characters) / 2), ' ') + text.substr(0, end);
}

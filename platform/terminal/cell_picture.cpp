/*
 * Turns a picture into cursor moves, colour changes and half blocks, two pixel rows to a text row.
 * Each text row positions the cursor, writes its cells and resets the colours, so it depends on
 * nothing the row above left set. Within a row a colour is sent only where it differs from the
 * cell to the left.
 */
#include "cell_picture.h"

#include <array>

#include "palette.h"

namespace {

constexpr const char* upper_half_block = "\u2580";

// SGR's colours in the order of the palette's: the same names.
constexpr std::array<int, 16> sgr_of_palette = {0, 4, 2, 6, 1, 5, 3, 7, 8, 12, 10, 14, 9, 13, 11, 15};

// The SGR parameters that set the foreground (or background) to a palette colour.
std::string colour_parameters(uint8_t index, bool background, CellColours colours) {
    if (colours == CellColours::direct) {
        const Rgb c = vga_palette[index & 0x0F];
        return std::string(background ? "48" : "38") + ";2;" + std::to_string(c.r) + ';' + std::to_string(c.g) + ';' +
               std::to_string(c.b);
    }
    const int sgr = sgr_colour(index);
    // Palette 12 is SGR 9, so 91 as foreground and 101 as background; palette 1 is SGR 4, so 34
    // and 44.
    return std::to_string((sgr < 8 ? (background ? 40 : 30) : (background ? 100 : 90)) + sgr % 8);
}

}  // namespace

int sgr_colour(uint8_t index) { return sgr_of_palette[index & 0x0F]; }

std::string cell_picture(const TerminalPicture& picture, int row, int column, CellColours colours) {
    std::string out;
    const int rows = (picture.height + 1) / 2;
    const size_t w = static_cast<size_t>(picture.width);
    for (int r = 0; r < rows; ++r) {
        out += "\x1b[" + std::to_string(row + r + 1) + ';' + std::to_string(column + 1) + 'H';
        const bool bottom = 2 * r + 1 < picture.height;
        // -1 matches no palette index, so a row's first cell sets both colours, as it must after
        // the reset that ended the row above.
        int foreground = -1, background = -1;
        for (size_t x = 0; x < w; ++x) {
            const int column = static_cast<int>(x);
            const int f = picture.index(column, 2 * r), b = bottom ? picture.index(column, 2 * r + 1) : 0;
            std::string set;
            if (f != foreground) set += colour_parameters(static_cast<uint8_t>(f), false, colours);
            if (b != background) {
                if (!set.empty()) set += ';';
                set += colour_parameters(static_cast<uint8_t>(b), true, colours);
            }
            if (!set.empty()) out += "\x1b[" + set + 'm';
            foreground = f;
            background = b;
            out += upper_half_block;
        }
        out += "\x1b[0m";
    }
    return out;
}

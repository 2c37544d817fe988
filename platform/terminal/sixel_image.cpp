#include "sixel_image.h"

#include <array>
#include <vector>

#include "graphics.h"
#include "palette.h"

namespace {

constexpr int colours = 16;
constexpr int band_height = 6;  // a sixel character covers six rows

// Appends `count` copies of the sixel character for `bits`, as a repeat where that is shorter.
void append_run(std::string& out, int count, uint8_t bits) {
    const char ch = static_cast<char>('?' + bits);
    if (count > 3) {
        out += '!';
        out += std::to_string(count);
        out += ch;
    } else {
        out.append(static_cast<size_t>(count), ch);
    }
}

}  // namespace

int sixel_percent(uint8_t channel) { return (channel * 100 + 127) / 255; }

std::string sixel_image(const uint8_t* pixels, int scale) {
    const int width = SURFACE_WIDTH * scale;
    const int height = SURFACE_HEIGHT * scale;
    std::string out;
    out.reserve(64 * 1024);
    // P2 = 1: pixels the image leaves unset keep what is there; every pixel is set here anyway.
    out += "\x1bP0;1;0q\"1;1;" + std::to_string(width) + ';' + std::to_string(height);
    for (int c = 0; c < colours; ++c) {
        const Rgb rgb = vga_palette[static_cast<size_t>(c)];
        out += '#' + std::to_string(c) + ";2;" + std::to_string(sixel_percent(rgb.r)) + ';' +
               std::to_string(sixel_percent(rgb.g)) + ';' + std::to_string(sixel_percent(rgb.b));
    }
    // For each band, the six-row bit masks of every colour at every column.
    std::vector<std::array<uint8_t, colours>> masks(static_cast<size_t>(width));
    for (int band_top = 0; band_top < height; band_top += band_height) {
        for (auto& m : masks) m.fill(0);
        std::array<bool, colours> used{};
        for (int r = 0; r < band_height && band_top + r < height; ++r) {
            const uint8_t* row = pixels + static_cast<size_t>((band_top + r) / scale) * SURFACE_WIDTH;
            for (int x = 0; x < width; ++x) {
                const int c = row[x / scale] & 0x0F;
                masks[static_cast<size_t>(x)][static_cast<size_t>(c)] |= static_cast<uint8_t>(1u << r);
                used[static_cast<size_t>(c)] = true;
            }
        }
        bool first = true;
        for (int c = 0; c < colours; ++c) {
            if (!used[static_cast<size_t>(c)]) continue;
            if (!first) out += '$';  // back to the band's first column for the next colour
            first = false;
            out += '#' + std::to_string(c);
            // Runs of equal characters; the run of empty ones at the end is left out.
            int run = 0;
            uint8_t bits = 0;
            int empty_tail_start = width;
            for (int x = width; x > 0 && masks[static_cast<size_t>(x - 1)][static_cast<size_t>(c)] == 0; --x) {
                empty_tail_start = x - 1;
            }
            for (int x = 0; x < empty_tail_start; ++x) {
                const uint8_t b = masks[static_cast<size_t>(x)][static_cast<size_t>(c)];
                if (run > 0 && b != bits) {
                    append_run(out, run, bits);
                    run = 0;
                }
                bits = b;
                ++run;
            }
            if (run > 0) append_run(out, run, bits);
        }
        if (band_top + band_height < height) out += '-';
    }
    out += "\x1b\\";
    return out;
}

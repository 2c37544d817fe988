// Draws Krivon's icon from its own initial frame: the square around the origin, where the curve
// swings through both axes, shrunk to SIZE x SIZE. Each icon pixel takes the brightest colour of
// the frame pixels it covers, so that one-pixel lines stay visible.
//   krivon_make_icon OUT.png SIZE
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "fit.h"
#include "frame.h"
#include "graphics.h"
#include "palette.h"
#include "png_file.h"
#include "view_state.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s OUT.png SIZE\n", argv[0]);
        return 2;
    }
    const int size = std::atoi(argv[2]);
    if (size < 16 || size > 480) return 2;
    int16_t gd = DETECT, gm = 0;
    initgraph(&gd, &gm, "");
    x_start = -5.0f;
    x_end = 5.0f;
    fit_view();
    draw_krivon();

    constexpr int crop = 400, left = 170, top = 64;  // below the panel
    const uint8_t* frame = surface_pixels();
    std::vector<uint8_t> rgb(static_cast<size_t>(size) * size * 3);
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            const int x0 = left + x * crop / size, x1 = left + (x + 1) * crop / size;
            const int y0 = top + y * crop / size, y1 = top + (y + 1) * crop / size;
            Rgb brightest{0, 0, 0};
            for (int fy = y0; fy < y1; ++fy) {
                for (int fx = x0; fx < x1; ++fx) {
                    const Rgb c = vga_palette[frame[fy * SURFACE_WIDTH + fx] & 0x0F];
                    if (c.r + c.g + c.b > brightest.r + brightest.g + brightest.b) brightest = c;
                }
            }
            uint8_t* out = &rgb[(static_cast<size_t>(y) * size + x) * 3];
            out[0] = brightest.r, out[1] = brightest.g, out[2] = brightest.b;
        }
    }
    std::string error;
    if (!write_rgb_png(argv[1], rgb.data(), size, size, error)) {
        std::fprintf(stderr, "%s: %s\n", argv[1], error.c_str());
        return 1;
    }
    return 0;
}

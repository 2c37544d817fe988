#include "icon.h"

#include <algorithm>
#include <cmath>

#include "graphics.h"
#include "krivon1.h"

namespace {

struct Canvas {
    int size;
    std::vector<uint8_t> pixels;
    void put(int x, int y, uint8_t colour) {
        if (x >= 0 && x < size && y >= 0 && y < size) pixels[static_cast<size_t>(y * size + x)] = colour;
    }
};

}  // namespace

std::vector<uint8_t> draw_icon(int size) {
    Canvas canvas{size, std::vector<uint8_t>(static_cast<size_t>(size) * size, BLACK)};
    // The view of the first frame around the origin: x from -5 to 5, y from -6.5 to 6.5, so that
    // the curve's swings reach close to the edges.
    const double x_range = 10, y_range = 13;
    const auto column_of = [&](double x) { return (x + x_range / 2) / x_range * (size - 1); };
    const auto row_of = [&](double y) { return (y_range / 2 - y) / y_range * (size - 1); };
    const int middle_column = static_cast<int>(std::lround(column_of(0)));
    const int middle_row = static_cast<int>(std::lround(row_of(0)));

    if (size >= 48) {
        for (int v = -6; v <= 6; ++v) {
            if (v == 0) continue;
            const int c = static_cast<int>(std::lround(column_of(v)));
            const int r = static_cast<int>(std::lround(row_of(v)));
            for (int i = 0; i < size; i += 3) {
                if (v >= -4 && v <= 4) canvas.put(c, i, DARKGRAY);
                canvas.put(i, r, DARKGRAY);
            }
        }
    }
    const int axis = size >= 64 ? 2 : 1;
    for (int i = 0; i < size; ++i) {
        for (int t = 0; t < axis; ++t) {
            canvas.put(middle_column + t, i, LIGHTGRAY);
            canvas.put(i, middle_row + t, LIGHTGRAY);
        }
    }
    // The curve, sampled four times a pixel and joined by vertical spans, so that it stays unbroken
    // where it is steep; its pen grows with the icon.
    const int pen = std::max(1, size / 40);
    int last_row = -1;
    for (int s = 0; s < size * 4; ++s) {
        const double x = -x_range / 2 + x_range * s / (size * 4 - 1);
        const int c = static_cast<int>(std::floor(column_of(x)));
        const int r = static_cast<int>(std::lround(row_of(static_cast<double>(krivon1(static_cast<float>(x))))));
        const int from = last_row < 0 ? r : std::min(r, last_row), to = last_row < 0 ? r : std::max(r, last_row);
        for (int y = from; y <= to; ++y) {
            for (int dx = 0; dx < pen; ++dx)
                for (int dy = 0; dy < pen; ++dy) canvas.put(c + dx - pen / 2, y + dy - pen / 2, YELLOW);
        }
        last_row = r;
    }
    return canvas.pixels;
}

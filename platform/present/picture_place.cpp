#include "picture_place.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

#include "graphics.h"

int whole_pixels(double length) {
    if (!(length > 0)) return 0;  // also NaN
    const double pixels = std::floor(length + 1.0 / 64);
    if (pixels >= static_cast<double>(std::numeric_limits<int>::max())) return std::numeric_limits<int>::max();
    return static_cast<int>(pixels);
}

PicturePlace place_picture(int space_w, int space_h) {
    if (space_w <= 0 || space_h <= 0) return {0, 0, 0, 0, 0, 0};
    const int64_t w_space = space_w, h_space = space_h;
    const int64_t whole = std::min(w_space / SURFACE_WIDTH, h_space / SURFACE_HEIGHT);
    // whole >= 0.85 * min(W / 640, H / 480), in integers: 20 * whole reaches 17 times either ratio.
    const bool whole_is_enough =
        whole >= 1 && (20 * whole * SURFACE_WIDTH >= 17 * w_space || 20 * whole * SURFACE_HEIGHT >= 17 * h_space);
    if (whole_is_enough) {
        const int w = static_cast<int>(whole * SURFACE_WIDTH), h = static_cast<int>(whole * SURFACE_HEIGHT);
        return {(space_w - w) / 2, (space_h - h) / 2, w, h, static_cast<int>(whole), static_cast<int>(whole)};
    }
    int w, h;
    if (w_space * SURFACE_HEIGHT <= h_space * SURFACE_WIDTH) {
        w = space_w;
        h = static_cast<int>(w_space * SURFACE_HEIGHT / SURFACE_WIDTH);
    } else {
        w = static_cast<int>(h_space * SURFACE_WIDTH / SURFACE_HEIGHT);
        h = space_h;
    }
    return {(space_w - w) / 2, (space_h - h) / 2, w, h, 0, static_cast<int>(whole) + 1};
}

PicturePlace place_picture(int space_w, int space_h, const PictureGrid& grid) {
    const int limit_w = grid.max_w > 0 ? std::min(space_w, grid.max_w) : space_w;
    const int limit_h = grid.max_h > 0 ? std::min(space_h, grid.max_h) : space_h;
    PicturePlace place = place_picture(limit_w, limit_h);
    if (place.w <= 0 || place.h <= 0 || grid.cell_w <= 0 || grid.cell_h <= 0) return place;
    // Whole cells across and down, the picture's last one partly filled.
    const int columns = space_w / grid.cell_w, rows = space_h / grid.cell_h;
    const int used_columns = (place.w + grid.cell_w - 1) / grid.cell_w;
    const int used_rows = (place.h + grid.cell_h - 1) / grid.cell_h;
    place.x = std::max(0, (columns - used_columns) / 2) * grid.cell_w;
    place.y = std::max(0, (rows - used_rows) / 2) * grid.cell_h;
    return place;
}

PicturePlace place_picture_css(double css_w, double css_h, double device_pixel_ratio) {
    const double ratio = std::isfinite(device_pixel_ratio) && device_pixel_ratio > 0 ? device_pixel_ratio : 1;
    return place_picture(whole_pixels(css_w * ratio), whole_pixels(css_h * ratio));
}

PicturePlace picture_in_window(PicturePlace place, int pixels_w, int pixels_h, int window_w, int window_h) {
    if (pixels_w <= 0 || pixels_h <= 0 || (window_w == pixels_w && window_h == pixels_h)) return place;
    const auto to_window = [](int v, int window, int pixels) { return static_cast<int>(int64_t{v} * window / pixels); };
    place.x = to_window(place.x, window_w, pixels_w);
    place.w = to_window(place.w, window_w, pixels_w);
    place.y = to_window(place.y, window_h, pixels_h);
    place.h = to_window(place.h, window_h, pixels_h);
    return place;
}

#include "window_size_limit.h"

#include <algorithm>

#include "graphics.h"

int largest_window_side(int max_texture_side) {
    constexpr int pixels_limit = 16384;
    return max_texture_side > 0 ? std::min(max_texture_side, pixels_limit) : pixels_limit;
}

WindowMinimum window_minimum_size(int screen_w, int screen_h) {
    if (screen_w >= SURFACE_WIDTH && screen_h >= SURFACE_HEIGHT) return {SURFACE_WIDTH, SURFACE_HEIGHT};
    return {};
}

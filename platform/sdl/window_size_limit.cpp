#include "window_size_limit.h"

#include <algorithm>

int largest_window_side(int max_texture_side) {
    constexpr int pixels_limit = 16384;
    return max_texture_side > 0 ? std::min(max_texture_side, pixels_limit) : pixels_limit;
}

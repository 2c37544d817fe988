#include "screen_layout.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "graphics.h"

namespace {

// The room the block takes beside and under the picture at text scale t, in drawable pixels.
int64_t room_beside(int64_t t) { return y_ruler_width * t; }
int64_t room_under(int64_t t, const LayoutNeeds& needs) { return (x_ruler_height + (needs.band ? band_height : 0)) * t; }

// Centred in the space where the room beside it is left, else the block centred.
int centred(int64_t space, int64_t size, int64_t room_before, int64_t room_after) {
    const int64_t middle = (space - size) / 2;
    if (middle >= room_before && space - middle - size >= room_after) return static_cast<int>(middle);
    return static_cast<int>(room_before + (space - size - room_before - room_after) / 2);
}

}  // namespace

ScreenLayout place_screen(int space_w, int space_h, LayoutNeeds needs) {
    ScreenLayout layout;
    const int64_t W = space_w, H = space_h;
    const auto room_under = [&](int64_t t) { return ::room_under(t, needs); };
    if (W <= 0 || H <= 0) {
        layout.picture = place_picture(space_w, space_h);
        return layout;
    }
    // The largest whole scale whose block fits, its text at the same scale.
    int64_t whole = std::min(W / SURFACE_WIDTH, H / SURFACE_HEIGHT);
    while (whole >= 1 && (whole * SURFACE_WIDTH + room_beside(whole) > W ||
                          whole * SURFACE_HEIGHT + room_under(whole) > H)) {
        --whole;
    }
    // The largest scale that fits, with its text at the largest whole scale up to it: f_t, the
    // scale left for the picture by text at t, falls as t grows, so t goes down until t <= f_t.
    int64_t t = std::max<int64_t>(1, std::min(W / SURFACE_WIDTH, H / SURFACE_HEIGHT));
    auto avail_w = [&](int64_t s) { return W - room_beside(s); };
    auto avail_h = [&](int64_t s) { return H - room_under(s); };
    while (t > 1 && (avail_w(t) < t * SURFACE_WIDTH || avail_h(t) < t * SURFACE_HEIGHT)) --t;
    if (avail_w(t) < SURFACE_WIDTH || avail_h(t) < SURFACE_HEIGHT) {
        layout.picture = place_picture(space_w, space_h);
        return layout;
    }
    // whole >= 0.85 * f: 20 * whole reaches 17 times either ratio.
    const bool whole_is_enough = whole >= 1 && (20 * whole * SURFACE_WIDTH >= 17 * avail_w(t) ||
                                                20 * whole * SURFACE_HEIGHT >= 17 * avail_h(t));
    PicturePlace& p = layout.picture;
    if (whole_is_enough) {
        t = whole;
        p.w = static_cast<int>(whole * SURFACE_WIDTH);
        p.h = static_cast<int>(whole * SURFACE_HEIGHT);
        p.whole = p.enlarge = static_cast<int>(whole);
    } else {
        // The largest half step up to f: at 1.5 or 2.5 every picture pixel keeps screen pixels of
        // its own colour and every column is as wide as the next (scale_picture's sharp scaling).
        int64_t halves = std::min(2 * avail_w(t) / SURFACE_WIDTH, 2 * avail_h(t) / SURFACE_HEIGHT);
        halves = std::max<int64_t>(halves, 2);
        p.w = static_cast<int>(halves * SURFACE_WIDTH / 2);
        p.h = static_cast<int>(halves * SURFACE_HEIGHT / 2);
        p.whole = halves % 2 == 0 ? static_cast<int>(halves / 2) : 0;
        p.enlarge = static_cast<int>(halves / 2) + (p.whole > 0 ? 0 : 1);
    }
    layout.rulers = true;
    layout.text_scale = static_cast<int>(t);
    p.x = centred(W, p.w, room_beside(t), 0);
    p.y = centred(H, p.h, 0, room_under(t));
    const int beside = static_cast<int>(room_beside(t));
    layout.y_ruler = {p.x - beside, p.y, beside, p.h};
    layout.x_ruler = {p.x, p.y + p.h, p.w, static_cast<int>(x_ruler_height * t)};
    const int band_top = layout.x_ruler.y + layout.x_ruler.h;
    if (needs.band) layout.band = {0, band_top, space_w, space_h - band_top};
    return layout;
}

ScreenLayout place_screen_css(double css_w, double css_h, double device_pixel_ratio, LayoutNeeds needs) {
    const double ratio = std::isfinite(device_pixel_ratio) && device_pixel_ratio > 0 ? device_pixel_ratio : 1;
    return place_screen(whole_pixels(css_w * ratio), whole_pixels(css_h * ratio), needs);
}

int picture_column_left(const PicturePlace& picture, int column) {
    return picture.x + static_cast<int>(int64_t{column} * picture.w / SURFACE_WIDTH);
}

int picture_column_right(const PicturePlace& picture, int column) {
    return std::max(picture_column_left(picture, column + 1), picture_column_left(picture, column) + 1);
}

int picture_row_top(const PicturePlace& picture, int row) {
    return picture.y + static_cast<int>(int64_t{row} * picture.h / SURFACE_HEIGHT);
}

int picture_row_bottom(const PicturePlace& picture, int row) {
    return std::max(picture_row_top(picture, row + 1), picture_row_top(picture, row) + 1);
}

double picture_column_at(const PicturePlace& picture, double x) {
    return picture.w > 0 ? (x - picture.x) * SURFACE_WIDTH / picture.w : 0;
}

double picture_row_at(const PicturePlace& picture, double y) {
    return picture.h > 0 ? (y - picture.y) * SURFACE_HEIGHT / picture.h : 0;
}

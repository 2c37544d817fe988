// Where the picture, its two rulers and the band of text under them go in the space a back end has
// (a window's drawable, the page's device pixels): one rule for the whole layout, every back end.
#pragma once

#include "picture_place.h"

struct Box {
    int x = 0, y = 0, w = 0, h = 0;
    bool empty() const { return w <= 0 || h <= 0; }
};

// The rulers' and the band's room in font pixels (8 a character), times the layout's text scale.
inline constexpr int x_ruler_height = 16;  // a tick of 4, 2 between, a label of 8, 2 below
inline constexpr int y_ruler_width = 94;   // a label of 11 characters, 2 between, a tick of 4
inline constexpr int band_height = 26;     // 4 above, two lines of 10 (the last 8 high), 4 below
inline constexpr int ruler_tick_length = 4;
inline constexpr int ruler_label_gap = 2;

struct ScreenLayout {
    PicturePlace picture;
    bool rulers = false;  // false: the space has no room for them beside a picture at 1x or more
    int text_scale = 1;   // drawable pixels per font pixel of the rulers' text
    Box y_ruler;          // left of the picture, from its top to its bottom
    Box x_ruler;          // under the picture, from its left to its right
    Box band;             // from under the x ruler to the space's bottom, the space's whole width
};

// The picture with its rulers and band, as one block: at the largest whole scale k whose block
// (text at k) fits, when k reaches 85 % of the largest scale f whose block fits (text at the largest
// whole scale up to f, at least 1); otherwise at the largest half step up to f (1.5, 2.5, ...),
// drawn sharp (PicturePlace::enlarge): at a half step every picture pixel keeps screen pixels of
// its own colour, where at an arbitrary fraction some fall wholly on blended edges. The picture
// stands centred where the space leaves the rulers and band their room beside it, else the block is
// centred. When not even f = 1 fits, the picture alone by place_picture, with no rulers and the
// band as view_band.h places it (rulers false; x_ruler, y_ruler and band empty).
//
// `needs.band` false leaves the band out (the page writes its lines in the document, under the
// space): the same rule for the picture and its rulers alone, band empty.
struct LayoutNeeds {
    bool band = true;
};
ScreenLayout place_screen(int space_w, int space_h, LayoutNeeds needs = {});

// The same for a space measured in CSS pixels at a device pixel ratio, as place_picture_css
// counts it; the result is in device pixels.
ScreenLayout place_screen_css(double css_w, double css_h, double device_pixel_ratio, LayoutNeeds needs = {});

// The drawable column where picture column `column` begins, and the first beyond it (at least one
// more): the pixels a tick or a mark of that column covers. The same for rows.
int picture_column_left(const PicturePlace& picture, int column);
int picture_column_right(const PicturePlace& picture, int column);
int picture_row_top(const PicturePlace& picture, int row);
int picture_row_bottom(const PicturePlace& picture, int row);

// The picture pixel under a drawable point, as a fraction of pixels from the picture's left or top
// edge (0 to 640 or 480 inside it): what a pointer at (x, y) points at.
double picture_column_at(const PicturePlace& picture, double x);
double picture_row_at(const PicturePlace& picture, double y);

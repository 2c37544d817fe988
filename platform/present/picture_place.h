// Room platform/present: what every back end shares to show the picture: where it goes
// (picture_place.h), with its rulers and band (screen_layout.h, ruler_ticks.h, around_picture.h),
// its pixels scaled (picture_pixels.h), the text around it (view_band.h), the window's or
// terminal's title (view_title.h), what the pointer does (pointer_pan.h), the picture for a report
// (report_picture.h), and the words of a save and how long a line beside the readout stays
// (save_message.h). It uses the surface, display.h
// and the console's key codes, files/ (what a save came to) and process/; no back end.
//
// Where the 640 x 480 picture goes in the space a back end has for it, in pixels: the window's
// drawable and the page's device pixels. (The terminal places it in whole cells by the rule of
// terminal_layout.h.)
#pragma once

struct PicturePlace {
    int x, y, w, h;  // the picture's rectangle in the space, centred (rounded towards the top left)
    int whole;       // the whole scale w and h are the picture's size times; 0 when the scale is fractional
    int enlarge;     // for a fractional scale: the whole factor to scale up by, nearest neighbour, before
                     // scaling smoothly down to w x h, so that no column is wider than another and no
                     // pixel is blurred inside; equal to whole where the scale is whole
};

// The largest whole scale that fits, when it reaches at least 85 % of the largest scale that fits;
// otherwise the largest rectangle of the picture's shape that fits, which fills the width or the
// height, the other side rounded down. A space with no pixels (width or height 0 or less) gets an
// empty rectangle, every field 0.
PicturePlace place_picture(int space_w, int space_h);

// The grid a space is made of and how large a picture it may hold: a terminal's character cells,
// and the largest image the terminal or its link takes. The space itself is whole cells.
struct PictureGrid {
    int cell_w = 1, cell_h = 1;  // pixels a cell
    int max_w = 0, max_h = 0;    // the largest picture, in pixels; 0: no limit
};

// The same rule in a space of whole cells: the size is place_picture's for the space cut to the
// grid's largest picture, and the picture is centred in whole cells (its top-left cell's corner at
// (x, y)), rounded towards the top left. A grid of 1 x 1 cells without a limit is place_picture.
PicturePlace place_picture(int space_w, int space_h, const PictureGrid& grid);

// `place`, in a drawable of `pixels_w` x `pixels_h`, in the window's own coordinates where the
// window is `window_w` x `window_h` (fewer, on a high-density screen): x and w by the widths'
// ratio, y and h by the heights', each rounded down. Unchanged where the sizes are equal or a
// drawable side is 0.
PicturePlace picture_in_window(PicturePlace place, int pixels_w, int pixels_h, int window_w, int window_h);

// The same rule for a space measured in CSS pixels at a device pixel ratio, on the space's whole
// device pixels: a length less than 1/64 px short of a whole number (the browser's layout rounding)
// counts as that number, any other part of a pixel is dropped, and a length beyond int's range is
// clamped to it. The result is in device pixels. A ratio that is not a positive finite number
// counts as 1.
PicturePlace place_picture_css(double css_w, double css_h, double device_pixel_ratio);

// Whole pixels in a measured length: the browser lays out in 1/64 px, so a length a hair below a
// whole number of device pixels is that number. 0 for a length that is not positive (or NaN),
// clamped to int's range.
int whole_pixels(double length);

// How large a window the program paints: no larger than its pixels, and the texture SDL may show
// them through, can be; and no smaller than the picture where the screen holds it.
#pragma once

// The largest width and height, in pixels, of a window the program paints, given the largest
// texture side of the renderer SDL shows the window's pixels through (0 when there is none):
// 16384, or that side when it is smaller. At 16384 a side the window's 4-byte pixels stay within
// 1 GiB, so that SDL and X's shared memory, which count their bytes in 32-bit ints, can hold them,
// and within the X protocol's 16-bit sizes.
int largest_window_side(int max_texture_side);

// The smallest size the window may be made on a screen of `screen_w` x `screen_h` pixels: the
// picture's own 640 x 480 (below it rows of the grid would vanish) when the screen holds that in
// both directions; else 0 x 0, no minimum, so that a smaller screen still gets a window that fits.
struct WindowMinimum {
    int w = 0, h = 0;
};
WindowMinimum window_minimum_size(int screen_w, int screen_h);

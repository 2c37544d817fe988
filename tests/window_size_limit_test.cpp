#include <gtest/gtest.h>

#include "window_size_limit.h"

namespace {

// The largest window side the program paints, with and without a renderer's texture limit.
TEST(WindowSizeLimit, IsWhatThePixelsAndTheTextureCanCarry) {
    struct Case {
        const char* name;
        int max_texture_side, side;
    };
    const Case cases[] = {
        {"no renderer: the pixels' own bound", 0, 16384},
        {"a renderer with smaller textures", 8192, 8192},
        {"a renderer with textures of that size", 16384, 16384},
        {"a renderer with larger textures", 32768, 16384},
    };
    for (const Case& c : cases) EXPECT_EQ(largest_window_side(c.max_texture_side), c.side) << c.name;
    // The bound keeps the bytes of 4-byte pixels countable in an int, and each side within X's 16 bits.
    EXPECT_LE(int64_t{largest_window_side(0)} * largest_window_side(0) * 4, int64_t{INT32_MAX});
    EXPECT_LE(largest_window_side(0), INT16_MAX);
}

// The picture's own size as the window's minimum, only on a screen that holds it both ways.
TEST(WindowMinimumSize, IsThePictureWhereTheScreenHoldsItBothWays) {
    struct Case {
        const char* name;
        int screen_w, screen_h, w, h;
    };
    const Case cases[] = {
        {"full HD", 1920, 1080, 640, 480},
        {"exactly the picture", 640, 480, 640, 480},
        {"narrower than the picture", 600, 1080, 0, 0},
        {"lower than the picture", 1920, 400, 0, 0},
        {"smaller both ways", 320, 240, 0, 0},
    };
    for (const Case& c : cases) {
        const WindowMinimum m = window_minimum_size(c.screen_w, c.screen_h);
        EXPECT_EQ(m.w, c.w) << c.name;
        EXPECT_EQ(m.h, c.h) << c.name;
    }
}

}  // namespace

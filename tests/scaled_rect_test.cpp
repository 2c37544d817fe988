// Where the 640 x 480 picture lands in a window or screen of any size.
#include <gtest/gtest.h>

#include "sdl_window.h"

namespace {

// The smaller of the two ratios decides: 1920 / 640 is 3 but 1080 / 480 is 2.25, so the scale is
// 2. Leftover space is halved and rounded down, as 639 spare columns give x = 319. Below 1x the
// other side is rounded down as well: 639 x 480 / 640 is 479.25, so 479, and a single pixel ends
// with height 0.
TEST(ScaledSurfaceRect, LargestWholeScaleCentredOrTheLargestFitBelowOne) {
    struct Case {
        const char* name;
        int w, h;
        ScaledRect expected;
    };
    const Case cases[] = {
        {"exactly the picture", 640, 480, {0, 0, 640, 480}},
        {"just short of twice: stays 1x, centred", 1279, 959, {319, 239, 640, 480}},
        {"twice, exactly", 1280, 960, {0, 0, 1280, 960}},
        {"full HD: 2x, bars on all sides", 1920, 1080, {320, 60, 1280, 960}},
        {"4K: 4x, height decides", 3840, 2160, {640, 120, 2560, 1920}},
        {"8K: 9x", 7680, 4320, {960, 0, 5760, 4320}},
        {"tall and narrow: width decides", 700, 2000, {30, 760, 640, 480}},
        {"below the picture, wider shape: height decides", 400, 240, {40, 0, 320, 240}},
        {"below the picture, taller shape: width decides", 320, 400, {0, 80, 320, 240}},
        {"below the picture, its own shape", 320, 240, {0, 0, 320, 240}},
        {"narrower only", 639, 480, {0, 0, 639, 479}},
        {"a single pixel", 1, 1, {0, 0, 1, 0}},
    };
    for (const Case& c : cases) {
        const ScaledRect r = scaled_surface_rect(c.w, c.h);
        EXPECT_EQ(r.x, c.expected.x) << c.name;
        EXPECT_EQ(r.y, c.expected.y) << c.name;
        EXPECT_EQ(r.w, c.expected.w) << c.name;
        EXPECT_EQ(r.h, c.expected.h) << c.name;
        // The right and bottom edges are exclusive, so they may equal the drawable's size but not
        // pass it.
        EXPECT_LE(r.x + r.w, c.w) << c.name << ": inside the drawable";
        EXPECT_LE(r.y + r.h, c.h) << c.name << ": inside the drawable";
    }
}

}  // namespace

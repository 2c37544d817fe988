// Where the readout goes around the picture, and its pixels.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "font8x8.h"
#include "graphics.h"
#include "display.h"
#include "picture_place.h"
#include "save_message.h"
#include "view_band.h"

namespace {

const std::string readout = "x -5 to 5, y -5.98266 to 5.9932766";

TEST(ViewBand, GoesUnderThePictureBesideItOrNowhere) {
    struct Case {
        std::string name;
        int w, h;
        std::string message;
        int scale;                       // 0: nowhere
        std::vector<std::string> lines;  // when shown
    };
    const Case cases[] = {
        {"full HD at 2x: under the picture, at 2x", 1920, 1080, "", 2, {readout}},
        {"full HD with a save's message", 1920, 1080, "saved as /home/u/Pictures/krivon-20261224-103421.png", 2,
         {readout, "saved as /home/u/Pictures/krivon-20261224-103421.png"}},
        {"a laptop's 1366 x 768: beside the picture, in short lines", 1366, 768, "", 1,
         {"x -5", "to 5", "y -5.98266", "to 5.9932766"}},
        {"beside it, a message broken to the band's width", 1366, 768, "saved as /tmp/krivon-20261224-103421.png", 1,
         {"x -5", "to 5", "y -5.98266", "to 5.9932766", "saved as", "/tmp/krivon-20261224", "-103421.png"}},
        {"1280 x 1024: the 32 rows below hold one line at 2x", 1280, 1024, "", 2, {readout}},
        {"1280 x 1000: 20 rows hold it at 1x", 1280, 1000, "", 1, {readout}},
        {"a band beside it too narrow for the short lines", 1100, 768, "", 0, {}},
        {"exactly the picture", 640, 480, "", 0, {}},
        {"exactly twice the picture", 1280, 960, "", 0, {}},
        {"a window narrower than the picture", 320, 240, "", 0, {}},
    };
    for (const Case& c : cases) {
        const PicturePlace picture = place_picture(c.w, c.h);
        const BandText text = band_text(c.w, c.h, picture, readout, c.message);
        if (c.scale == 0) {
            EXPECT_TRUE(text.lines.empty()) << c.name;
            continue;
        }
        EXPECT_EQ(text.scale, c.scale) << c.name;
        EXPECT_EQ(text.lines, c.lines) << c.name;
        ASSERT_EQ(text.colours.size(), text.lines.size()) << c.name;
        // The text lies wholly on the screen and off the picture.
        const BandBitmap bitmap = band_bitmap(text);
        const int right = text.x + bitmap.width * text.scale, bottom = text.y + bitmap.height * text.scale;
        EXPECT_GE(text.x, 0) << c.name;
        EXPECT_LE(right, c.w) << c.name;
        EXPECT_LE(bottom, c.h) << c.name;
        const bool beside = right <= picture.x, under = text.y >= picture.y + picture.h;
        EXPECT_TRUE(beside || under) << c.name;
    }
}

// A readout wider than the picture, under a picture narrower than the window: it moves left to
// stay inside the window's margin instead of running off its right edge.
TEST(ViewBand, ALineWiderThanThePictureStaysInTheWindow) {
    const std::string wide = "x -1.23456789e-05 to 1.23456789e-05, y -3.80985e-16 to 3.80985e-16 (a wider readout).";
    const PicturePlace picture = place_picture(700, 1000);
    ASSERT_EQ(picture.w, SURFACE_WIDTH);
    const BandText text = band_text(700, 1000, picture, wide, "");
    ASSERT_EQ(text.lines, std::vector<std::string>{wide});
    const int width = static_cast<int>(wide.size()) * FONT_CELL * text.scale;
    ASSERT_GT(width, picture.w);
    EXPECT_GE(text.x, 4 * text.scale);
    EXPECT_LE(text.x + width, 700 - 4 * text.scale) << "inside the right margin";
}

TEST(ViewBand, ReadoutInTheCreditsColourAndAMessageInTheTitles) {
    BandText text;
    text.lines = {"x 1", "ok"};
    text.colours = {LIGHTGRAY, WHITE};
    const BandBitmap b = band_bitmap(text);
    ASSERT_EQ(b.width, 3 * FONT_CELL);
    ASSERT_EQ(b.height, 18);
    int wrong = 0;
    for (int line = 0; line < 2; ++line) {
        for (size_t c = 0; c < text.lines[size_t(line)].size(); ++c) {
            const uint8_t* glyph = font8x8_glyph(text.lines[size_t(line)][c]);
            for (int row = 0; row < 8; ++row) {
                for (int col = 0; col < 8; ++col) {
                    const bool set = glyph[row] & (0x80 >> col);
                    const uint8_t pixel = b.pixels[size_t((line * 10 + row) * b.width + int(c) * 8 + col)];
                    wrong += pixel != (set ? text.colours[size_t(line)] : uint8_t{BLACK});
                }
            }
        }
    }
    EXPECT_EQ(wrong, 0) << "pixels that are not their glyph's in their line's colour";
}

}  // namespace

namespace {

// What a save did stays beside the readout for notice_ms, or until the view changes, on every back
// end: the desktop's band and the terminal's line follow this one rule.
TEST(LineBesideReadout, StaysForItsTimeOrUntilTheViewChanges) {
    LineBesideReadout line;
    EXPECT_EQ(line.due_ms(), -1) << "none shown";
    line.show("saved as /p/krivon-1.png", "x -5 to 5", 1000);
    EXPECT_EQ(line.text(), "saved as /p/krivon-1.png");
    EXPECT_EQ(line.due_ms(), 1000 + int64_t{notice_ms});
    EXPECT_FALSE(line.view_shown("x -5 to 5")) << "the same view again (a key that changed nothing)";
    EXPECT_FALSE(line.expire(1000 + notice_ms - 1));
    EXPECT_EQ(line.text(), "saved as /p/krivon-1.png");
    EXPECT_TRUE(line.expire(1000 + notice_ms));
    EXPECT_EQ(line.text(), "");
    EXPECT_EQ(line.due_ms(), -1);
    EXPECT_FALSE(line.expire(1000 + notice_ms)) << "gone already";

    line.show("not saved in /p: Permission denied", "x -5 to 5", 50);
    EXPECT_TRUE(line.view_shown("x -4 to 4"));
    EXPECT_EQ(line.text(), "");
    EXPECT_FALSE(line.view_shown("x -5 to 5")) << "nothing left to take away";
}

}  // namespace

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

// 34 characters, so 272 pixels wide at 1x and 544 at 2x with glyphs 8 pixels wide. Its longest
// short line, "to 5.9932766", has 12 characters: 96 pixels, or 104 with a margin of 4 on each
// side.
const std::string readout = "x -5 to 5, y -5.98266 to 5.9932766";

TEST(ViewBand, GoesUnderThePictureBesideItOrNowhere) {
    struct Case {
        std::string name;
        int w, h;
        std::string message;
        int scale;                       // 0: nowhere
        std::vector<std::string> lines;  // when shown
    };
    // The sizes sit on both sides of each limit. One line under the picture needs 4 + 8 + 4 = 16
    // rows at 1x and 32 at 2x, so 32 rows take 2x while 30 and 20 fall back to 1x. A message
    // beside the picture breaks at its space first, and then the path, which has no space, is cut
    // after 20 characters.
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
        {"1280 x 1020: 30 rows are two short of a line and its margins at 2x", 1280, 1020, "", 1, {readout}},
        {"104 pixels beside it: the longest short line and both margins", 848, 500, "", 1,
         {"x -5", "to 5", "y -5.98266", "to 5.9932766"}},
        {"101 pixels beside it: too narrow by three", 842, 500, "", 0, {}},
        {"a band beside it too narrow for the short lines", 1100, 768, "", 0, {}},
        {"exactly the picture", 640, 480, "", 0, {}},
        {"exactly twice the picture", 1280, 960, "", 0, {}},
        {"a window narrower than the picture", 320, 240, "", 0, {}},
    };
    for (const Case& c : cases) {
        const PicturePlace picture = place_picture(c.w, c.h);
        const BandText text = band_text(c.w, c.h, picture, readout, c.message);
        // For a band that holds nothing, the empty list of lines is the whole answer; scale and
        // position are not looked at.
        if (c.scale == 0) {
            EXPECT_TRUE(text.lines.empty()) << c.name;
            continue;
        }
        EXPECT_EQ(text.scale, c.scale) << c.name;
        EXPECT_EQ(text.lines, c.lines) << c.name;
        ASSERT_EQ(text.colours.size(), text.lines.size()) << c.name;
        // The text lies wholly on the screen and off the picture.
        const BandBitmap bitmap = band_bitmap(text);
        // The bitmap is measured in font pixels, so its size is multiplied by the scale, while
        // text.x and text.y are already screen pixels.
        const int right = text.x + bitmap.width * text.scale, bottom = text.y + bitmap.height * text.scale;
        EXPECT_GE(text.x, 0) << c.name;
        EXPECT_LE(right, c.w) << c.name;
        EXPECT_LE(bottom, c.h) << c.name;
        // Beside means to the left of the picture: text in the band on its right would fail unless
        // it also lay below.
        const bool beside = right <= picture.x, under = text.y >= picture.y + picture.h;
        EXPECT_TRUE(beside || under) << c.name;
    }
}

// A readout wider than the picture, under a picture narrower than the window: it moves left to
// stay inside the window's margin instead of running off its right edge.
TEST(ViewBand, ALineWiderThanThePictureStaysInTheWindow) {
    // 85 characters make 680 pixels at 1x: more than the picture's 640, yet within the 692 that
    // two margins of 4 leave in a window of 700. At 2x the line would not fit.
    const std::string wide = "x -1.23456789e-05 to 1.23456789e-05, y -3.80985e-16 to 3.80985e-16 (a wider readout).";
    const PicturePlace picture = place_picture(700, 1000);
    // These asserts guard the premise: with a larger picture or a shorter line, the checks on the
    // margins would pass without testing the shift.
    ASSERT_EQ(picture.w, SURFACE_WIDTH);
    const BandText text = band_text(700, 1000, picture, wide, "");
    ASSERT_EQ(text.lines, std::vector<std::string>{wide});
    const int width = static_cast<int>(wide.size()) * FONT_CELL * text.scale;
    ASSERT_GT(width, picture.w);
    EXPECT_GE(text.x, 4 * text.scale);
    EXPECT_LE(text.x + width, 700 - 4 * text.scale) << "inside the right margin";
}

// Where the text lies: centred under the picture, one margin (4 font pixels) below it; beside it,
// one margin in from the screen's left edge, its last line one margin above the picture's bottom.
TEST(ViewBand, UnderThePictureCentredBesideItAtTheBottom) {
    {
        const PicturePlace picture = place_picture(1920, 1080);
        const BandText text = band_text(1920, 1080, picture, readout, "");
        ASSERT_EQ(text.scale, 2);
        const int width = static_cast<int>(readout.size()) * 8 * 2;
        // The gap left of the text equals the gap right of it. The text is 34 * 8 * 2 = 544 pixels
        // wide, so on a picture 1280 wide each gap would be 368.
        EXPECT_EQ(text.x - picture.x, picture.x + picture.w - (text.x + width)) << "centred";
        EXPECT_EQ(text.y, picture.y + picture.h + 4 * 2);
    }
    {
        const PicturePlace picture = place_picture(1366, 768);
        const BandText text = band_text(1366, 768, picture, readout, "");
        ASSERT_EQ(text.scale, 1);
        ASSERT_EQ(text.lines.size(), 4u);
        EXPECT_EQ(text.x, 4);
        // Lines are 10 rows apart, 8 of glyph and 2 of space. Four lines take 38 rows without the
        // last space, and the margin adds 4, so the text starts 42 rows above the picture's
        // bottom.
        EXPECT_EQ(text.y + 4 * 10 - 2 + 4, picture.y + picture.h) << "four lines of 10 rows, the last without its 2";
    }
}

// The colour rule: the readout in the panel's credit lines' colour (light grey), a message after
// it in the title's (white), the help in light grey, under the picture and beside it alike; and
// the bitmap draws each line in its colour only.
TEST(ViewBand, TheReadoutInLightGreyAMessageInWhiteTheHelpInLightGrey) {
    struct Case {
        const char* name;
        int w, h;
        std::vector<uint8_t> colours;
    };
    const std::string message = "saved as /tmp/krivon-20261224-103421.png";
    // There is one colour for each line after breaking, not one for each text: beside the picture
    // the readout becomes four lines and the message three, so the list has seven entries.
    const Case cases[] = {
        {"under the picture", 1920, 1080, {LIGHTGRAY, WHITE}},
        {"beside it", 1366, 768, {LIGHTGRAY, LIGHTGRAY, LIGHTGRAY, LIGHTGRAY, WHITE, WHITE, WHITE}},
    };
    for (const Case& c : cases) {
        const PicturePlace picture = place_picture(c.w, c.h);
        const BandText text = band_text(c.w, c.h, picture, readout, message);
        EXPECT_EQ(text.colours, c.colours) << c.name;
        const BandBitmap bitmap = band_bitmap(text);
        for (size_t line = 0; line < text.lines.size(); ++line) {
            int lit = 0, other = 0;
            for (int row = static_cast<int>(line) * 10; row < static_cast<int>(line) * 10 + 8 && row < bitmap.height; ++row) {
                for (int col = 0; col < bitmap.width; ++col) {
                    const uint8_t p = bitmap.pixels[static_cast<size_t>(row * bitmap.width + col)];
                    lit += p == text.colours[line];
                    // Background pixels count in neither total. `lit` above zero shows that the
                    // line was drawn at all, without which a blank line would pass the check for
                    // foreign colours.
                    other += p != BLACK && p != text.colours[line];
                }
            }
            EXPECT_GT(lit, 0) << c.name << ", line " << line;
            EXPECT_EQ(other, 0) << c.name << ", line " << line;
        }
    }
    const PicturePlace wide = place_picture(1920, 1080);
    const BandText help = help_text(1920, 1080, wide, {"+ - zoom", "Esc quit"});
    EXPECT_EQ(help.colours, (std::vector<uint8_t>{LIGHTGRAY, LIGHTGRAY}));
}

// The times are plain arguments, so the test steps through the period without waiting. Both ways
// of ending a line are tried on one object, which also shows that it can be used again after a
// line has gone.
TEST(LineBesideReadout, StaysForItsTimeOrUntilTheViewChanges) {
    LineBesideReadout line;
    EXPECT_EQ(line.due_ms(), -1) << "none shown";
    line.show("saved as /p/krivon-1.png", "x -5 to 5", 1000);
    EXPECT_EQ(line.text(), "saved as /p/krivon-1.png");
    EXPECT_EQ(line.due_ms(), 1000 + int64_t{notice_ms});
    EXPECT_FALSE(line.view_shown("x -5 to 5")) << "the same view again (a key that changed nothing)";
    // The limit is inclusive: one millisecond before due_ms() the line stays, and at due_ms()
    // itself it goes. expire() returns true only on the call that removes the line.
    EXPECT_FALSE(line.expire(1000 + notice_ms - 1));
    EXPECT_EQ(line.text(), "saved as /p/krivon-1.png");
    EXPECT_TRUE(line.expire(1000 + notice_ms));
    EXPECT_EQ(line.text(), "");
    EXPECT_EQ(line.due_ms(), -1);
    EXPECT_FALSE(line.expire(1000 + notice_ms)) << "gone already";

    // The second line is timed from its own start, 50, although that is earlier than the first
    // one's. It ends because the readout differs from the one passed to show(), with no time check
    // involved.
    line.show("not saved in /p: Permission denied", "x -5 to 5", 50);
    EXPECT_TRUE(line.view_shown("x -4 to 4"));
    EXPECT_EQ(line.text(), "");
    // Going back to the view the line was shown with does not bring it back.
    EXPECT_FALSE(line.view_shown("x -5 to 5")) << "nothing left to take away";
}

}  // namespace

// The picture with its rulers and band laid out together, and what is drawn around it.
#include <tuple>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "around_picture.h"
#include "graphics.h"
#include "report_picture.h"
#include "screen_layout.h"

namespace {

TEST(PlaceScreen, TheWholeLayoutByTheEightyFivePercentRule) {
    struct Case {
        const char* name;
        int w, h;
        bool rulers;
        // The last two numbers are whole and enlarge: whole is 0 at a half step, and enlarge is
        // the scale rounded up, so 2.5x has 0 and 3.
        PicturePlace picture;
        int text_scale;
    };
    const Case cases[] = {
        {"full HD: 2x still fits with the rulers and band", 1920, 1080, true, {320, 18, 1280, 960, 2, 2}, 2},
        {"laptop: 1x is 66 % of 1.51x, so the half step 1.5x", 1366, 768, true, {203, 3, 960, 720, 0, 2}, 1},
        {"twice the picture: the rulers' room makes it 1.5x", 1280, 960, true, {160, 120, 960, 720, 0, 2}, 1},
        {"2.5x: 2x is 75 % of 2.67x", 1900, 1400, true, {244, 100, 1600, 1200, 0, 3}, 2},
        {"4K: 4x", 3840, 2160, true, {640, 36, 2560, 1920, 4, 4}, 4},
        {"the picture's own size: no room, the picture alone", 640, 480, false, {0, 0, 640, 480, 1, 1}, 1},
        {"just the block at 1x", 734, 522, true, {94, 0, 640, 480, 1, 1}, 1},
        {"one column short of it: the picture alone", 733, 522, false, {46, 21, 640, 480, 1, 1}, 1},
        {"no space", 0, 0, false, {0, 0, 0, 0, 0, 0}, 1},
    };
    for (const Case& c : cases) {
        const ScreenLayout l = place_screen(c.w, c.h);
        EXPECT_EQ(l.rulers, c.rulers) << c.name;
        EXPECT_EQ(l.picture.x, c.picture.x) << c.name;
        EXPECT_EQ(l.picture.y, c.picture.y) << c.name;
        EXPECT_EQ(l.picture.w, c.picture.w) << c.name;
        EXPECT_EQ(l.picture.h, c.picture.h) << c.name;
        EXPECT_EQ(l.picture.whole, c.picture.whole) << c.name;
        EXPECT_EQ(l.picture.enlarge, c.picture.enlarge) << c.name;
        EXPECT_EQ(l.text_scale, c.text_scale) << c.name;
        // The checks below concern the rulers and the band, which a picture shown alone does not
        // have.
        if (!l.rulers) continue;
        // The rulers and the band beside the picture, inside the space, never over the picture.
        EXPECT_GE(l.y_ruler.x, 0) << c.name;
        EXPECT_EQ(l.y_ruler.x + l.y_ruler.w, l.picture.x) << c.name;
        EXPECT_EQ(l.x_ruler.y, l.picture.y + l.picture.h) << c.name;
        // The band's box runs down to the bottom of the space and can be taller than its text, so
        // the height the text needs is checked apart from the box.
        EXPECT_LE(l.band.y + band_height * l.text_scale, c.h) << c.name;
        EXPECT_EQ(l.band.y + l.band.h, c.h) << c.name;
    }
}

// The page's needs: no band (its lines are the document's); the same rule otherwise.
TEST(PlaceScreen, ThePagesLayoutHasNoBand) {
    // The third argument states what the layout must make room for; left out, as in the tests
    // above, the band is included.
    const ScreenLayout hd = place_screen(1920, 1080, {false});
    EXPECT_TRUE(hd.rulers);
    EXPECT_EQ(hd.picture.whole, 2);
    EXPECT_EQ(hd.picture.x, 320);
    EXPECT_EQ(hd.picture.y, 60) << "centred: no band under the x ruler";
    EXPECT_TRUE(hd.band.empty());
    // The band's room goes to the picture.
    const ScreenLayout small = place_screen(1100, 750, {false});
    // Rows decide: 750 less 16 for the x ruler allows about 1.53x. The band's 26 rows more would
    // leave 1.475x, short of the half step, and so 1x.
    EXPECT_EQ(small.picture.w, 960) << "1.5x";
    EXPECT_EQ(place_screen(1100, 750).picture.w, 640) << "the band leaves 1x";
}

// In CSS pixels the rulers stay only where their text has at least a device pixel per CSS pixel to
// each font pixel: an upright phone at 3 device pixels per CSS pixel gives the room to the picture.
TEST(PlaceScreen, InCssPixelsRulersTooSmallToReadGiveTheirRoomToThePicture) {
    struct Case {
        double css_w, css_h, ratio;
        bool rulers;
    };
    const Case cases[] = {
        {1920, 1080, 1, true},   // a monitor: text at 2x
        {1366, 768, 1, true},    // a laptop: text at 1x
        {1920, 1080, 2, true},   // a high-density monitor: text at 4 device pixels
        {390, 844, 3, false},    // an upright phone: text would be a third of a CSS pixel
        {844, 390, 3, false},    // the phone on its side
    };
    for (const Case& c : cases) {
        const ScreenLayout l = place_screen_css(c.css_w, c.css_h, c.ratio, {false});
        EXPECT_EQ(l.rulers, c.rulers) << c.css_w << " x " << c.css_h << " at " << c.ratio;
        if (l.rulers) {
            EXPECT_GE(l.text_scale, c.ratio);
        } else {
            const PicturePlace alone = place_picture_css(c.css_w, c.css_h, c.ratio);
            EXPECT_EQ(std::make_tuple(l.picture.x, l.picture.y, l.picture.w, l.picture.h),
                      std::make_tuple(alone.x, alone.y, alone.w, alone.h));
            EXPECT_TRUE(l.x_ruler.empty() && l.y_ruler.empty() && l.band.empty());
        }
    }
}

// Records what is filled, a palette index per pixel.
class RecordingCanvas : public PaletteCanvas {
public:
    // 255 marks a pixel that was never filled, which keeps it apart from one painted black.
    RecordingCanvas(int w, int h) : w_(w), h_(h), pixels_(size_t(w) * size_t(h), 255) {}
    void fill(int x, int y, int w, int h, uint8_t colour) override {
        for (int r = y; r < y + h; ++r)
            for (int c = x; c < x + w; ++c) {
                // A failed ASSERT returns from fill, so a pixel outside the space is reported and
                // not written.
                ASSERT_TRUE(c >= 0 && r >= 0 && c < w_ && r < h_) << "filled outside the space: " << c << ", " << r;
                pixels_[size_t(r) * size_t(w_) + size_t(c)] = colour;
            }
    }
    // Rows are stored one after another. There is no range check, so the caller must stay inside
    // the space.
    uint8_t at(int x, int y) const { return pixels_[size_t(y) * size_t(w_) + size_t(x)]; }

private:
    int w_, h_;
    std::vector<uint8_t> pixels_;
};

// The pointer's column 100 and row 200 carry no tick of their own, so a mark found there can only
// come from the pointer. Each tick pairs a picture column or row with its label.
AroundPicture sample_around() {
    AroundPicture a;
    a.rulers.x = {{0, "-5"}, {319, "0"}, {639, "5"}};
    a.rulers.y = {{0, "6"}, {240, "0"}, {479, "-6"}};
    a.readout = "x -5 to 5, y -5.98266 to 5.9932766";
    a.pointer = "at x 1, f(x) 0.2103677462019742";
    a.pointer_column = 100;
    a.pointer_row = 200;
    return a;
}

// Ticks on the picture pixels of their columns and rows, just outside its edges; nothing inside
// the picture is touched, nothing outside the space.
TEST(PaintAround, TicksOnTheirColumnsOutsideThePicture) {
    // One size gives a 2x picture and the other 1.5x, where picture columns cannot all be equally
    // wide on the screen; the helpers for column and row edges must hold for both.
    for (const auto& [w, h] : std::vector<std::pair<int, int>>{{1920, 1080}, {1366, 768}}) {
        const ScreenLayout l = place_screen(w, h);
        ASSERT_TRUE(l.rulers);
        RecordingCanvas canvas(w, h);
        for (const Box& b : paint_around(l, w, h, sample_around(), around_everything, canvas)) {
            EXPECT_TRUE(b.x >= 0 && b.y >= 0 && b.x + b.w <= w && b.y + b.h <= h && !b.empty()) << "a rectangle cut to the space";
        }
        const PicturePlace& p = l.picture;
        // Looks at every seventh pixel both ways, enough to meet a stray fill of some size without
        // reading the whole picture.
        for (int y = p.y; y < p.y + p.h; y += 7)
            for (int x = p.x; x < p.x + p.w; x += 7) ASSERT_EQ(canvas.at(x, y), 255) << "inside the picture at " << x << ", " << y;
        const int below = p.y + p.h;  // the x ruler's tick strip starts here
        EXPECT_EQ(canvas.at(picture_column_left(p, 319), below), ruler_colour) << w;
        // picture_column_right is exclusive: the pixel before it still belongs to column 319, and
        // the one at it is already column 320, which has no tick.
        EXPECT_EQ(canvas.at(picture_column_right(p, 319) - 1, below), ruler_colour) << w;
        EXPECT_EQ(canvas.at(picture_column_right(p, 319), below), BLACK) << w;
        EXPECT_EQ(canvas.at(picture_column_left(p, 100), below), mark_colour) << w << ": the pointer's column";
        // The y ruler ends where the picture begins, so p.x - 1 is its last column, where the
        // ticks touch the picture.
        EXPECT_EQ(canvas.at(p.x - 1, picture_row_top(p, 240)), ruler_colour) << w;
        EXPECT_EQ(canvas.at(p.x - 1, picture_row_top(p, 200)), mark_colour) << w << ": the pointer's row";
        EXPECT_EQ(canvas.at(p.x - 1, picture_row_top(p, 239)), BLACK) << w;
    }
}

// A pointer's move repaints the tick strips and the pointer's line alone.
TEST(PaintAround, APointersPartsAreTheStripsAndItsLine) {
    const ScreenLayout l = place_screen(1920, 1080);
    RecordingCanvas canvas(1920, 1080);
    const std::vector<Box> boxes = paint_around(l, 1920, 1080, sample_around(), around_marks | around_pointer, canvas);
    // One box for each of the two tick strips and one for the pointer's line.
    ASSERT_EQ(boxes.size(), 3u);
    int painted = 0;
    for (const Box& b : boxes) {
        // Overlapping boxes would be counted twice, so the sum is never less than the area really
        // touched.
        painted += b.w * b.h;
        EXPECT_TRUE(b.x >= 0 && b.y >= 0 && b.x + b.w <= 1920 && b.y + b.h <= 1080) << "inside the space";
    }
    EXPECT_LT(painted, 1920 * 1080 / 20) << "a twentieth of the screen at most";
}

// The picture for a report: the frame enlarged, exactly, with the rulers and the readout around it.
TEST(ReportPicture, TheFrameAtTwiceWithItsRulersAndReadout) {
    std::vector<uint8_t> frame(size_t(SURFACE_WIDTH) * SURFACE_HEIGHT);
    // Without the row term all rows would be alike, since 640 x 7 is a multiple of 16, and a
    // picture shifted by whole rows would still pass.
    for (size_t i = 0; i < frame.size(); ++i) frame[i] = uint8_t((i * 7 + i / SURFACE_WIDTH) % 16);
    AroundPicture around;
    around.rulers.x = {{0, "-5"}, {320, "0"}, {639, "5"}};
    around.rulers.y = {{240, "0"}};
    around.readout = "x -5 to 5, y -5.98266 to 5.9932766";
    around.pointer = "at x 1, f(x) 2";
    const ReportPicture r = report_picture(frame.data(), around, 2);
    ASSERT_EQ(r.width, 2 * (640 + y_ruler_width));
    ASSERT_EQ(r.height, 2 * (480 + x_ruler_height + band_height));
    struct { int picture_x, picture_y; } const place{2 * y_ruler_width, 0};  // the block fills the space
    const auto at = [&](int x, int y) { return r.pixels[size_t(y) * size_t(r.width) + size_t(x)]; };
    int wrong = 0;
    // Halving x and y as whole numbers leads each 2 x 2 block back to its one frame pixel: 6 and 7
    // both read column 3.
    for (int y = 0; y < 960; ++y)
        for (int x = 0; x < 1280; ++x) wrong += at(place.picture_x + x, place.picture_y + y) != frame[size_t(y / 2) * 640 + size_t(x / 2)];
    EXPECT_EQ(wrong, 0) << "the frame, each pixel 2 x 2";
    // A tick under column 320 and beside row 240; the labels and the readout in the ruler's colour.
    EXPECT_EQ(at(place.picture_x + 640, 960), ruler_colour);
    EXPECT_EQ(at(place.picture_x - 1, 480), ruler_colour);
    int labels = 0, readout = 0;
    // Starts 12 rows below the picture so that the tick marks, drawn in the same colour, are not
    // counted as labels.
    for (int y = 960 + 12; y < 960 + 28; ++y)
        for (int x = 0; x < r.width; ++x) labels += at(x, y) == ruler_colour;
    // The band begins 32 rows below the picture, after the x ruler at twice its height.
    for (int y = 992; y < r.height; ++y)
        for (int x = 0; x < r.width; ++x) readout += at(x, y) != BLACK;
    // These counts are lower bounds on painted pixels: they show that text is there, not that it
    // reads correctly.
    EXPECT_GT(labels, 3 * 8) << "three labels under the picture";
    EXPECT_GT(readout, 20 * 8) << "the readout in the band";
    int beside = 0;
    for (int y = 0; y < 960; ++y)
        for (int x = 0; x < place.picture_x - 12; ++x) beside += at(x, y) == ruler_colour;
    EXPECT_GT(beside, 4) << "the y ruler's label";
}

class Plain : public PaletteCanvas {
public:
    Plain(int w, int h) : w_(w), pixels(size_t(w) * size_t(h), BLACK) {}
    void fill(int x, int y, int w, int h, uint8_t colour) override {
        for (int r = y; r < y + h; ++r) std::fill_n(&pixels[size_t(r) * size_t(w_) + size_t(x)], w, colour);
    }
    int w_;
    std::vector<uint8_t> pixels;
};

// What another frame has around the picture: other ticks and labels, a message, a marked interval.
AroundPicture other_around() {
    AroundPicture after = sample_around();
    after.rulers.x = {{10, "3.14158"}, {200, "3.141585"}, {630, "3.1416"}};
    after.rulers.y = {{100, "-1.5e-06"}, {300, "5e-07"}};
    after.readout = "x 3.1415765 to 3.1416051, y -1.8e-06 to 1.8e-06";
    after.pointer = "at x 3.14159, f(x) -1e-07";
    after.message = "the zoom-in limit: single precision holds no narrower view";
    after.pointer_column = 500;
    after.marked_from = 20, after.marked_to = 90;
    return after;
}

// Painted over what another frame left, with that frame's labels cleared alone, the pixels are
// those of a fresh paint.
TEST(PaintAround, OverTheFrameShownItGivesTheSamePixelsAsAFreshPaint) {
    const AroundPicture before = sample_around(), after = other_around();
    for (const auto& [w, h] : std::vector<std::pair<int, int>>{{1920, 1080}, {1366, 768}}) {
        const ScreenLayout l = place_screen(w, h);
        Plain fresh(w, h), over(w, h);
        paint_around(l, w, h, after, around_everything, fresh);
        paint_around(l, w, h, before, around_everything, over);
        paint_around(l, w, h, after, around_everything, over, &before);
        EXPECT_TRUE(fresh.pixels == over.pixels) << w << " x " << h;
        // And back again, to the shorter texts.
        Plain fresh_before(w, h);
        paint_around(l, w, h, before, around_everything, fresh_before);
        paint_around(l, w, h, before, around_everything, over, &after);
        EXPECT_TRUE(fresh_before.pixels == over.pixels) << w << " x " << h << ", back";
    }
}

// Painted over the frame shown, the rectangles returned hold every pixel that changed (a back end
// shows those alone), both ways and for a frame that changes only its labels' texts; and they are
// the labels and texts, not the labels' whole room beside the picture.
TEST(PaintAround, OverTheFrameShownItReturnsEveryPixelThatChanged) {
    AroundPicture relabelled = sample_around();
    for (RulerMark& m : relabelled.rulers.y) m.label += "1";
    relabelled.readout += " ";
    const std::pair<AroundPicture, AroundPicture> changes[] = {
        {sample_around(), other_around()}, {other_around(), sample_around()}, {sample_around(), relabelled}};
    for (const auto& [w, h] : std::vector<std::pair<int, int>>{{1920, 1080}, {1366, 768}}) {
        const ScreenLayout l = place_screen(w, h);
        for (const auto& [before, after] : changes) {
            Plain canvas(w, h);
            paint_around(l, w, h, before, around_everything, canvas);
            const std::vector<uint8_t> shown = canvas.pixels;
            const std::vector<Box> boxes = paint_around(l, w, h, after, around_everything, canvas, &before);
            size_t outside = 0;
            for (int y = 0; y < h; ++y) {
                for (int x = 0; x < w; ++x) {
                    const size_t i = size_t(y) * size_t(w) + size_t(x);
                    if (canvas.pixels[i] == shown[i]) continue;
                    outside += std::none_of(boxes.begin(), boxes.end(), [&](const Box& b) {
                        return x >= b.x && x < b.x + b.w && y >= b.y && y < b.y + b.h;
                    });
                }
            }
            EXPECT_EQ(outside, 0u) << w << " x " << h << ": changed pixels in no rectangle returned";
            int64_t area = 0;
            for (const Box& b : boxes) area += int64_t{b.w} * b.h;
            const int64_t label_room = int64_t{l.picture.x} * l.picture.h;  // the y ruler's labels alone
            EXPECT_LT(area, label_room / 2) << w << " x " << h;
        }
    }
}

// The file name with its slash takes 27 characters and the dots 3, so 50 columns leave 20 for the
// start, "saved as /home/stude". At 40 the start is down to "saved as /"; below that the name
// itself loses its end, and 20 columns keep just "kri" of it.
TEST(FittedMessage, ALongPathLosesItsMiddleAndKeepsTheFilesName) {
    const std::string saved = "saved as /home/student/Pictures/krivon-20261225-223000.png";
    struct Case {
        size_t columns;
        std::string expected;
    };
    const Case cases[] = {
        {200, saved},
        {50, "saved as /home/stude.../krivon-20261225-223000.png"},
        {40, "saved as /.../krivon-20261225-223000.png"},
        {36, "saved as /.../krivon-20261225-223..."},
        {20, "saved as /.../kri..."},
    };
    for (const Case& c : cases) {
        const std::string fitted = fitted_message(saved, c.columns);
        EXPECT_EQ(fitted, c.expected) << c.columns;
        // The dots count toward the limit too, so a shortened message still fits its columns.
        EXPECT_LE(fitted.size(), c.columns);
    }
}

}  // namespace

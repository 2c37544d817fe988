#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <random>
#include <set>
#include <utility>
#include <vector>

#include "drawing_surface.h"
#include "font8x8.h"
#include "graphics.h"

namespace {

using Pixel = std::pair<int, int>;

class SurfaceTest : public ::testing::Test {
protected:
    void SetUp() override {
        int16_t gd = DETECT, gm = 0;
        initgraph(&gd, &gm, "");
        ASSERT_EQ(graphresult(), grOk);
        setcolor(WHITE);
        setlinestyle(SOLID_LINE, 1, NORM_WIDTH);
    }

    static std::set<Pixel> lit(int color = WHITE) {
        std::set<Pixel> pixels;
        for (int y = 0; y <= getmaxy(); ++y) {
            for (int x = 0; x <= getmaxx(); ++x) {
                if (getpixel(static_cast<int16_t>(x), static_cast<int16_t>(y)) == color) pixels.insert({x, y});
            }
        }
        return pixels;
    }
};

// The line as the header defines it, walked over every step, however far off the screen.
std::set<Pixel> reference_line(int x1, int y1, int x2, int y2, uint16_t pattern = 0xFFFF) {
    const long dx = x2 - x1, dy = y2 - y1;
    const bool x_major = std::labs(dx) >= std::labs(dy);
    const long n = x_major ? std::labs(dx) : std::labs(dy);
    const long m = x_major ? std::labs(dy) : std::labs(dx);
    const long major_step = (x_major ? dx : dy) < 0 ? -1 : 1;
    const long minor_step = (x_major ? dy : dx) < 0 ? -1 : 1;
    std::set<Pixel> pixels;
    for (long k = 0; k <= n; ++k) {
        if (!((pattern >> (15 - (k % 16))) & 1)) continue;
        const long offset = n == 0 ? 0 : (2 * k * m + n) / (2 * n);
        const long x = x_major ? x1 + major_step * k : x1 + minor_step * offset;
        const long y = x_major ? y1 + minor_step * offset : y1 + major_step * k;
        if (x >= 0 && x < SURFACE_WIDTH && y >= 0 && y < SURFACE_HEIGHT) pixels.insert({int(x), int(y)});
    }
    return pixels;
}

// Drawing on a surface of its own: every call and setting goes there, the screen keeps its pixels
// and settings, nested surfaces give back the one before, and a copy puts both on the screen.
TEST_F(SurfaceTest, ASurfaceOfItsOwnTakesTheDrawingAndTheSettingsAndLeavesTheScreen) {
    line(0, 0, 9, 0);
    const std::set<Pixel> screen_before = lit();
    const SurfaceSettings settings_before = screen_settings();
    auto own = std::make_unique<DrawingSurface>();
    auto inner = std::make_unique<DrawingSurface>();
    {
        const DrawingOn on(*own);
        EXPECT_EQ(getpixel(0, 0), BLACK) << "a new surface is black";
        setcolor(YELLOW);
        setlinestyle(DOTTED_LINE, 1, THICK_WIDTH);
        line(0, 10, 20, 10);
        {
            const DrawingOn on_inner(*inner);
            setcolor(RED);
            line(0, 20, 5, 20);
        }
        EXPECT_EQ(getpixel(0, 10), YELLOW);
        EXPECT_EQ(getpixel(0, 20), BLACK) << "the inner surface's line went to the outer one";
        setfillstyle(SOLID_FILL, GREEN);
        bar(30, 30, 31, 31);
        outtextxy(100, 100, "8");
    }
    EXPECT_EQ(lit(), screen_before) << "the screen's pixels changed";
    EXPECT_TRUE(screen_settings() == settings_before) << "the screen's settings changed";
    EXPECT_EQ(inner->pixels[20 * SURFACE_WIDTH], RED);
    EXPECT_EQ(inner->settings.color, RED);
    EXPECT_EQ(own->settings.color, YELLOW);
    EXPECT_EQ(own->settings.thickness, THICK_WIDTH);
    EXPECT_EQ(own->settings.fill_color, GREEN);
    EXPECT_EQ(own->pixels[9 * SURFACE_WIDTH], YELLOW) << "the thick line's upper row";
    EXPECT_EQ(own->pixels[31 * SURFACE_WIDTH + 31], GREEN);

    copy_to_screen(*own);
    EXPECT_EQ(getpixel(0, 0), BLACK);
    EXPECT_EQ(getpixel(0, 11), YELLOW);
    EXPECT_EQ(getpixel(31, 31), GREEN);
    EXPECT_TRUE(screen_settings() == own->settings);
    line(0, 40, 3, 40);  // in the settings copied: yellow, dotted
    EXPECT_EQ(getpixel(1, 40), YELLOW);
    EXPECT_EQ(getpixel(2, 40), BLACK);
}

TEST_F(SurfaceTest, ScreenIs640By480AndStartsBlack) {
    EXPECT_EQ(getmaxx(), 639);
    EXPECT_EQ(getmaxy(), 479);
    EXPECT_TRUE(lit(BLACK).size() == size_t{SURFACE_WIDTH} * SURFACE_HEIGHT);
}

TEST_F(SurfaceTest, RefusedLineStyleReportsMinus11OnceAndKeepsTheSettings) {
    setlinestyle(DOTTED_LINE, 1, 2);
    struct Case { int16_t style, thickness; };
    for (const Case c : {Case{5, 1}, Case{0, 4}, Case{-1, 1}, Case{1, 0}}) {
        setlinestyle(c.style, 1, c.thickness);
        EXPECT_EQ(graphresult(), grError) << c.style << "," << c.thickness;
        EXPECT_EQ(graphresult(), grOk) << "reading graphresult resets it";
    }
    line(0, 0, 7, 0);  // still dotted and two pixels wide
    EXPECT_EQ(lit(), (std::set<Pixel>{{0, 0}, {1, 0}, {4, 0}, {5, 0}, {0, 1}, {1, 1}, {4, 1}, {5, 1}}));
}

TEST_F(SurfaceTest, LineIncludesBothEndPoints) {
    struct Case { int16_t x1, y1, x2, y2; };
    for (const Case c : {Case{10, 10, 20, 10}, Case{20, 30, 20, 10}, Case{5, 5, 12, 9}, Case{40, 3, 33, 50},
                         Case{7, 7, 7, 7}, Case{100, 200, 0, 0}, Case{10, 10, 11, 30}, Case{11, 30, 10, 10},
                         Case{5, 100, 6, 101}, Case{5, 100, 6, 100}, Case{200, 50, 199, 47}, Case{300, 9, 301, 7}}) {
        cleardevice();
        line(c.x1, c.y1, c.x2, c.y2);
        const auto pixels = lit();
        EXPECT_TRUE(pixels.count({c.x1, c.y1}) && pixels.count({c.x2, c.y2}));
        const size_t steps = size_t(std::max(std::abs(c.x2 - c.x1), std::abs(c.y2 - c.y1))) + 1;
        EXPECT_EQ(pixels.size(), steps) << "one pixel per step of the major axis";
        EXPECT_EQ(pixels, reference_line(c.x1, c.y1, c.x2, c.y2));
    }
}

TEST_F(SurfaceTest, ClippingAtEachEdgeKeepsThePixelsOfTheWholeLine) {
    struct Case { int16_t x1, y1, x2, y2; };
    const Case cases[] = {
        {-30000, 100, 30000, 100},  {100, -32768, 100, 32767}, {-32768, -32768, 32767, 32767},
        {32767, 479, -32768, 0},    {-5, 240, 700, 250},       {320, -10, 330, 490},
        {639, 479, 32767, -32768},  {-32768, 32767, 32767, -32768},
    };
    for (const Case c : cases) {
        cleardevice();
        line(c.x1, c.y1, c.x2, c.y2);
        EXPECT_EQ(lit(), reference_line(c.x1, c.y1, c.x2, c.y2)) << c.x1 << "," << c.y1 << " " << c.x2 << "," << c.y2;
    }
    cleardevice();
    line(-30000, 100, 30000, 100);
    EXPECT_EQ(lit().size(), 640u);
}

TEST_F(SurfaceTest, RandomFarLinesMatchTheWholeLineDottedToo) {
    std::mt19937 rng(7);
    std::uniform_int_distribution<int> coord(-32768, 32767);
    std::uniform_int_distribution<int> near(-50, 700);
    setlinestyle(DOTTED_LINE, 1, NORM_WIDTH);
    for (int i = 0; i < 40; ++i) {
        const bool far = i % 2 == 0;
        const int x1 = far ? coord(rng) : near(rng), y1 = far ? coord(rng) : near(rng);
        const int x2 = near(rng), y2 = near(rng);
        cleardevice();
        line(int16_t(x1), int16_t(y1), int16_t(x2), int16_t(y2));
        EXPECT_EQ(lit(), reference_line(x1, y1, x2, y2, 0xCCCC)) << x1 << "," << y1 << " " << x2 << "," << y2;
    }
}

// The curve's polyline, drawn a row at a time, against its strokes drawn one by one: points near
// the screen, far beyond it, flat runs and steps of one row, in both line styles it may meet.
TEST_F(SurfaceTest, ColumnPolylineIsItsStrokesDrawnInTurn) {
    std::mt19937 rng(11);
    std::uniform_int_distribution<int> far(-32768, 32767), near(-40, 520), step(-2, 2);
    for (int trial = 0; trial < 12; ++trial) {
        int16_t rows[SURFACE_WIDTH];
        for (int x = 0; x < SURFACE_WIDTH; ++x) {
            const int kind = (x / 37 + trial) % 4;
            const int previous = x > 0 ? rows[x - 1] : 240;
            rows[x] = int16_t(kind == 0 ? far(rng) : kind == 1 ? near(rng) : std::clamp(previous + step(rng), -32768, 32767));
        }
        const int count = trial == 0 ? 1 : trial == 1 ? 2 : SURFACE_WIDTH - trial;
        setlinestyle(trial % 3 == 2 ? DOTTED_LINE : SOLID_LINE, 1, NORM_WIDTH);
        cleardevice();
        column_polyline(rows, count);
        const std::set<Pixel> gathered = lit();
        cleardevice();
        for (int x = 1; x < count; ++x) line(int16_t(x - 1), rows[x - 1], int16_t(x), rows[x]);
        EXPECT_EQ(gathered, lit()) << "trial " << trial;
    }
}

// A bit row repeated down chosen rows is each of those rows drawn pixel by pixel over what lies
// there: rows at both ends of the screen, words empty and full, bits at both ends of the row.
TEST_F(SurfaceTest, BitsInRowsAreEachSetBitsPixelInEachChosenRow) {
    std::mt19937_64 rng(5);
    for (int trial = 0; trial < 6; ++trial) {
        uint64_t rows[SURFACE_ROW_WORDS], words[SURFACE_WIDTH / 64];
        for (uint64_t& w : rows) w = rng() & rng();
        for (uint64_t& w : words) w = trial % 2 == 0 ? rng() : rng() & rng() & rng();
        words[trial % 10] = trial < 3 ? 0 : ~uint64_t{0};
        words[0] |= uint64_t{1} << 63;  // column 0
        words[9] |= 1;                  // column 639
        rows[0] |= uint64_t{1} << 63;   // row 0
        rows[7] |= uint64_t{1} << 32;   // row 479
        rows[7] |= 0xFFFFFFFFu;         // bits past the last row: no row to draw
        cleardevice();
        setcolor(LIGHTGRAY);
        line(0, 0, 639, 479);  // something to draw over
        line(0, 479, 639, 0);
        std::vector<uint8_t> expected(size_t{SURFACE_WIDTH} * SURFACE_HEIGHT);
        for (int y = 0; y < SURFACE_HEIGHT; ++y) {
            for (int x = 0; x < SURFACE_WIDTH; ++x) {
                const bool drawn = ((rows[y / 64] >> (63 - y % 64)) & 1u) && ((words[x / 64] >> (63 - x % 64)) & 1u);
                expected[size_t(y * SURFACE_WIDTH + x)] = drawn ? uint8_t{DARKGRAY} : uint8_t(getpixel(int16_t(x), int16_t(y)));
            }
        }
        setcolor(DARKGRAY);
        putbits_in_rows(rows, words);
        const std::vector<uint8_t> drawn(surface_pixels(), surface_pixels() + expected.size());
        EXPECT_EQ(drawn, expected) << "trial " << trial;
    }
}

TEST_F(SurfaceTest, DottedPatternStartsAtTheFirstEndPointEvenOffScreen) {
    setlinestyle(DOTTED_LINE, 1, NORM_WIDTH);
    line(0, 5, 9, 5);
    EXPECT_EQ(lit(), (std::set<Pixel>{{0, 5}, {1, 5}, {4, 5}, {5, 5}, {8, 5}, {9, 5}}));
    cleardevice();
    line(9, 5, 0, 5);  // from the other end the phase starts at x = 9
    EXPECT_EQ(lit(), (std::set<Pixel>{{9, 5}, {8, 5}, {5, 5}, {4, 5}, {1, 5}, {0, 5}}));
    cleardevice();
    line(-2, 5, 7, 5);  // steps 0 and 1 lie off screen: x = 0, 1 are off, 2, 3 on
    EXPECT_EQ(lit(), (std::set<Pixel>{{2, 5}, {3, 5}, {6, 5}, {7, 5}}));
}

TEST_F(SurfaceTest, ThickLinesGrowBelowOrToTheRight) {
    setlinestyle(SOLID_LINE, 1, 2);
    line(10, 10, 12, 10);
    EXPECT_EQ(lit(), (std::set<Pixel>{{10, 10}, {11, 10}, {12, 10}, {10, 11}, {11, 11}, {12, 11}}));
    cleardevice();
    line(30, 1, 30, 3);
    EXPECT_EQ(lit(), (std::set<Pixel>{{30, 1}, {30, 2}, {30, 3}, {31, 1}, {31, 2}, {31, 3}}));
    cleardevice();
    line(639, 0, 639, 1);  // the extra column lies off screen
    EXPECT_EQ(lit(), (std::set<Pixel>{{639, 0}, {639, 1}}));
    cleardevice();
    setlinestyle(SOLID_LINE, 1, THICK_WIDTH);
    line(5, 8, 5, 8);
    EXPECT_EQ(lit(), (std::set<Pixel>{{5, 7}, {5, 8}, {5, 9}}));
}

TEST_F(SurfaceTest, BarFillsEdgesIncludedWithoutOutline) {
    setcolor(WHITE);
    setfillstyle(SOLID_FILL, YELLOW);
    bar(2, 3, 5, 7);
    std::set<Pixel> block;
    for (int y = 3; y <= 7; ++y)
        for (int x = 2; x <= 5; ++x) block.insert({x, y});
    EXPECT_EQ(lit(YELLOW), block);
    EXPECT_TRUE(lit(WHITE).empty());
    cleardevice();
    bar(-32768, -32768, 32767, 32767);
    EXPECT_EQ(lit(YELLOW).size(), size_t{SURFACE_WIDTH} * SURFACE_HEIGHT);
}

TEST_F(SurfaceTest, RectangleIsItsFourSides) {
    rectangle(0, 0, 3, 2);
    EXPECT_EQ(lit(), (std::set<Pixel>{{0, 0}, {1, 0}, {2, 0}, {3, 0}, {3, 1}, {3, 2}, {2, 2}, {1, 2}, {0, 2}, {0, 1}}));
}

TEST_F(SurfaceTest, TextDrawsOnlySetGlyphPixelsFromTheCellOrigin) {
    setfillstyle(SOLID_FILL, BLUE);
    bar(0, 0, 639, 479);
    setcolor(YELLOW);
    outtextxy(100, 50, "AB");
    std::set<Pixel> expected;
    for (int cell = 0; cell < 2; ++cell) {
        const uint8_t* glyph = font8x8_glyph("AB"[cell]);
        for (int r = 0; r < 8; ++r)
            for (int c = 0; c < 8; ++c)
                if (glyph[r] & (0x80 >> c)) expected.insert({100 + 8 * cell + c, 50 + r});
    }
    ASSERT_FALSE(expected.empty());
    EXPECT_EQ(lit(YELLOW), expected);
    EXPECT_EQ(lit(BLUE).size() + expected.size(), size_t{SURFACE_WIDTH} * SURFACE_HEIGHT);
}

TEST_F(SurfaceTest, TextIsClippedAtEveryEdge) {
    setcolor(WHITE);
    outtextxy(-4, -3, "8");
    outtextxy(635, 475, "8");
    outtextxy(-32768, 100, "8888");
    outtextxy(32000, 100, "8");
    const uint8_t* eight = font8x8_glyph('8');
    std::set<Pixel> expected;
    for (int r = 0; r < 8; ++r)
        for (int c = 0; c < 8; ++c) {
            if (!(eight[r] & (0x80 >> c))) continue;
            if (c - 4 >= 0 && r - 3 >= 0) expected.insert({c - 4, r - 3});
            if (635 + c <= 639 && 475 + r <= 479) expected.insert({635 + c, 475 + r});
        }
    EXPECT_EQ(lit(), expected);
}

TEST_F(SurfaceTest, EveryPrintableCharacterHasItsOwnGlyph) {
    std::set<std::vector<uint8_t>> seen;
    for (int c = 33; c <= 126; ++c) {
        const uint8_t* g = font8x8_glyph(static_cast<char>(c));
        std::vector<uint8_t> rows(g, g + 8);
        EXPECT_NE(rows, std::vector<uint8_t>(8, 0)) << "'" << char(c) << "' is blank";
        EXPECT_TRUE(seen.insert(rows).second) << "'" << char(c) << "' looks like another character";
        for (uint8_t row : rows) EXPECT_EQ(row & 1, 0) << "'" << char(c) << "' touches its right neighbour";
    }
    EXPECT_EQ(std::vector<uint8_t>(font8x8_glyph(' '), font8x8_glyph(' ') + 8), std::vector<uint8_t>(8, 0));
}

TEST_F(SurfaceTest, GetpixelOutsideTheScreenIsBlackAndColoursUseFourBits) {
    setcolor(16 + YELLOW);
    line(0, 0, 0, 0);
    EXPECT_EQ(getpixel(0, 0), YELLOW);
    EXPECT_EQ(getpixel(-1, 0), BLACK);
    EXPECT_EQ(getpixel(640, 0), BLACK);
    EXPECT_EQ(getpixel(0, 480), BLACK);
}

TEST_F(SurfaceTest, CleardeviceBlanksTheScreen) {
    setfillstyle(SOLID_FILL, WHITE);
    bar(0, 0, 639, 479);
    cleardevice();
    EXPECT_TRUE(lit(WHITE).empty());
}

}  // namespace

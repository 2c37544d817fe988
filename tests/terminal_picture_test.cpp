// The terminal's pictures decode back to the golden frames' palette indices at the picture's own
// size, to the frame reduced by colour priority below it and smoothed as the window draws it
// above it; the picture's place in terminals of many sizes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "base64.h"
#include "cell_picture.h"
#include "golden_folder.h"
#include "graphics.h"
#include "kitty_image.h"
#include "palette.h"
#include "picture_pixels.h"
#include "sixel_image.h"
#include "terminal_layout.h"
#include "terminal_rulers.h"
#include "terminal_picture.h"
#include "terminal_pictures.h"

namespace {

std::vector<std::string> golden_frames() { return golden_frame_names(KRIVON_GOLDEN_DIR); }

std::vector<uint8_t> golden(const std::string& name) {
    const std::vector<uint8_t> frame = golden_frame(KRIVON_GOLDEN_DIR, name);
    EXPECT_FALSE(frame.empty()) << name;
    return frame;
}

PicturePlace at_scale(int scale) { return {0, 0, SURFACE_WIDTH * scale, SURFACE_HEIGHT * scale, scale, scale}; }

// The payload of the kitty graphics commands in `sequences`, and whether they say what they must.
std::vector<uint8_t> kitty_png_in(const std::string& sequences, int image_id, std::string& error) {
    std::vector<std::string> pieces;
    size_t at = 0;
    while (at < sequences.size()) {
        if (sequences.compare(at, 3, "\x1b_G") != 0) {
            error = "bytes outside a graphics command at " + std::to_string(at);
            return {};
        }
        const size_t semicolon = sequences.find(';', at);
        const size_t st = sequences.find("\x1b\\", at);
        const std::string keys = sequences.substr(at + 3, semicolon - at - 3);
        if (pieces.empty() && keys != "a=T,f=100,t=d,q=2,C=1,p=1,i=" + std::to_string(image_id) + ",m=1" &&
            keys != "a=T,f=100,t=d,q=2,C=1,p=1,i=" + std::to_string(image_id) + ",m=0") {
            error = "first command's keys: " + keys;
            return {};
        }
        if (st - semicolon - 1 > 4096) error = "a piece longer than 4096";
        pieces.push_back(sequences.substr(semicolon + 1, st - semicolon - 1));
        const bool last = keys.find("m=0") != std::string::npos;
        at = st + 2;
        if (last != (at == sequences.size())) error = "m=0 is not on the last piece";
    }
    return kitty_payload(pieces);
}

TEST(TerminalPictures, SixelDecodesToTheGoldenFrames) {
    ASSERT_GE(golden_frames().size(), 15u);
    for (const std::string& name : golden_frames()) {
        const std::vector<uint8_t> frame = golden(name);
        std::string error;
        const std::vector<uint8_t> decoded =
            frame_of(decode_sixel(sixel_image(terminal_picture(frame.data(), at_scale(1)))), 1, error);
        EXPECT_EQ(error, "") << name;
        EXPECT_EQ(differences(decoded, frame), "") << name;
    }
}

TEST(TerminalPictures, SixelAtTwiceTheSizeDecodesToTheFrame) {
    const std::vector<uint8_t> frame = golden("zoom_out_12");
    std::string error;
    const std::vector<uint8_t> decoded = frame_of(decode_sixel(sixel_image(terminal_picture(frame.data(), at_scale(2)))), 2, error);
    EXPECT_EQ(error, "");
    EXPECT_EQ(differences(decoded, frame), "");
}

// What each golden view's sixel image took when every colour of a band was sent, black included.
const std::map<std::string, int> sixel_bytes_before = {
    {"above_zero", 100024}, {"initial", 25125},  {"pan_right_40", 102219}, {"pan_right_40_zoom_in_30", 5447},
    {"zoom_in_30", 6480},   {"zoom_in_56", 6480}, {"zoom_in_58", 6480},     {"zoom_in_59", 6480},
    {"zoom_in_60", 6480},   {"zoom_in_61", 6480}, {"zoom_in_62", 6478},     {"zoom_in_63", 6478},
    {"zoom_in_64", 6478},   {"zoom_in_65", 6482}, {"zoom_in_66", 6478},     {"zoom_in_67", 6477},
    {"zoom_in_80", 4463},   {"zoom_out_1", 34171}, {"zoom_out_12", 113121}, {"zoom_out_13", 113423},
    {"zoom_out_28", 110986}, {"zoom_out_40", 107158}, {"zoom_out_5", 103341}, {"zoom_out_limit", 91348},
};

TEST(TerminalPictures, SixelSendsAtMostSixtyPercentOfTheBytesItDidAndTheStartViewInFifteenKilobytes) {
    for (const std::string& name : golden_frames()) {
        const std::vector<uint8_t> frame = golden(name);
        const size_t bytes = sixel_image(terminal_picture(frame.data(), at_scale(1))).size();
        ASSERT_TRUE(sixel_bytes_before.count(name)) << name;
        EXPECT_LE(bytes * 100, static_cast<size_t>(sixel_bytes_before.at(name)) * 60) << name << ": " << bytes;
        if (name == "initial") {
            EXPECT_LE(bytes, 15000u);
        }
    }
}

TEST(TerminalPictures, KittyPngDecodesToTheGoldenFramesAtEachScale) {
    for (const int scale : {1, 2}) {
        for (const std::string& name : golden_frames()) {
            const std::vector<uint8_t> frame = golden(name);
            std::string error;
            const std::vector<uint8_t> png =
                kitty_png_in(kitty_image(picture_png(terminal_picture(frame.data(), at_scale(scale))), 7), 7, error);
            EXPECT_EQ(error, "") << name;
            const std::vector<uint8_t> decoded = frame_of(decode_png(png), scale, error);
            EXPECT_EQ(error, "") << name << " at " << scale;
            EXPECT_EQ(differences(decoded, frame), "") << name << " at " << scale;
        }
    }
}

// A default xterm: 80 x 24 cells of 6 x 13 pixels. The picture is smaller than the frame; every
// pixel of it is a palette colour, and each of its columns over frame columns the curve crosses
// has a pixel of the curve's colour.
TEST(TerminalPictures, SmallerThanTheFrameEveryPixelIsAPaletteColourAndTheCurveIsUnbroken) {
    const PictureLayout layout = lay_out_picture({80, 24, 480, 312}, PictureGrain::pixels);
    ASSERT_TRUE(layout.fits);
    ASSERT_LT(layout.place.w, SURFACE_WIDTH);
    for (const std::string& name : golden_frames()) {
        const std::vector<uint8_t> frame = golden(name);
        const DecodedPicture picture = decode_sixel(sixel_image(terminal_picture(frame.data(), layout.place)));
        ASSERT_EQ(picture.error, "") << name;
        ASSERT_EQ(picture.width, layout.place.w);
        ASSERT_EQ(picture.height, layout.place.h);
        for (const int index : picture.indices) ASSERT_TRUE(index >= 0 && index < 16) << name << ": " << index;
        for (int o = 0; o < picture.width; ++o) {
            // The frame's columns under output column o.
            const int first = o * SURFACE_WIDTH / picture.width;
            const int end = std::max(first + 1, ((o + 1) * SURFACE_WIDTH + picture.width - 1) / picture.width);
            bool crossed = false, shown = false;
            for (int y = 0; y < SURFACE_HEIGHT && !crossed; ++y) {
                for (int x = first; x < end; ++x) crossed = crossed || frame[static_cast<size_t>(y * SURFACE_WIDTH + x)] == YELLOW;
            }
            for (int y = 0; y < picture.height; ++y) {
                shown = shown || picture.indices[static_cast<size_t>(y * picture.width + o)] == YELLOW;
            }
            EXPECT_EQ(shown, crossed) << name << ": column " << o;
        }
    }
}

// 200 x 70 cells of 8 x 16 pixels, the sixel image kept within xterm's 1000 x 1000: the picture
// at a fractional scale. Where the window's smoothing gives a palette colour the image has that
// colour's own register; elsewhere a register of the blend, near it.
TEST(TerminalPictures, LargerAtAFractionalScaleEveryPixelThatStaysOneColourKeepsItExactly) {
    const PictureLayout layout = lay_out_picture({200, 70, 1600, 1120}, PictureGrain::pixels, 1000, 1000);
    ASSERT_TRUE(layout.fits);
    ASSERT_EQ(layout.place.whole, 0);
    ASSERT_GT(layout.place.w, SURFACE_WIDTH);
    PixelPalette palette{};
    for (size_t i = 0; i < 16; ++i) palette.colour[i] = palette_argb(static_cast<uint8_t>(i)) & 0xFFFFFF;
    for (const std::string name : {"initial", "zoom_out_12", "zoom_in_80"}) {
        const std::vector<uint8_t> frame = golden(name);
        const TerminalPicture scaled = terminal_picture(frame.data(), layout.place);
        const DecodedPicture picture = decode_sixel(sixel_image(scaled));
        ASSERT_EQ(picture.error, "") << name;
        ASSERT_EQ(picture.width, layout.place.w);
        // The window's own pixels for the same place.
        std::vector<uint32_t> window(static_cast<size_t>(layout.place.w) * static_cast<size_t>(layout.place.h));
        PicturePlace at = layout.place;
        at.x = at.y = 0;
        scale_picture(frame.data(), palette, at, window.data(), layout.place.w * 4);
        int exact = 0, blends = 0;
        for (size_t i = 0; i < window.size(); ++i) {
            const uint32_t c = window[i];
            int palette_index = -1;
            for (int p = 0; p < 16; ++p) {
                if (palette.colour[p] == c) palette_index = p;
            }
            const int reg = picture.indices[i];
            if (palette_index >= 0) {
                ++exact;
                ASSERT_EQ(reg, palette_index) << name << " pixel " << i;
                continue;
            }
            ++blends;
            // A blend may round to a palette colour's percent, and then takes its register (black's
            // is left unset).
            const std::array<int, 3> got = reg == 0 ? std::array<int, 3>{0, 0, 0} : picture.registers[static_cast<size_t>(reg)];
            const int want[3] = {sixel_percent(static_cast<uint8_t>(c >> 16)), sixel_percent(static_cast<uint8_t>(c >> 8)),
                                 sixel_percent(static_cast<uint8_t>(c))};
            for (int k = 0; k < 3; ++k) ASSERT_LE(std::abs(got[static_cast<size_t>(k)] - want[k]), 3) << name << " pixel " << i;
        }
        EXPECT_GT(exact, blends) << name;
        EXPECT_GT(blends, 0) << name;
    }
}

TEST(TerminalPictures, LargerAtAFractionalScaleKittyGetsTheWindowsPixelsAsRgb) {
    const PicturePlace place = place_picture(1366, 768);
    ASSERT_EQ(place.whole, 0);
    const std::vector<uint8_t> frame = golden("initial");
    const TerminalPicture scaled = terminal_picture(frame.data(), place);
    ASSERT_TRUE(scaled.indices.empty());
    PixelPalette palette{};
    for (size_t i = 0; i < 16; ++i) palette.colour[i] = palette_argb(static_cast<uint8_t>(i)) & 0xFFFFFF;
    std::vector<uint32_t> window(static_cast<size_t>(place.w) * static_cast<size_t>(place.h));
    PicturePlace at = place;
    at.x = at.y = 0;
    scale_picture(frame.data(), palette, at, window.data(), place.w * 4);
    EXPECT_EQ(scaled.rgb, window);
    std::string error;
    const DecodedPicture png = decode_png(kitty_png_in(kitty_image(picture_png(scaled), 3), 3, error));
    EXPECT_EQ(error, "");
    ASSERT_EQ(png.error, "");
    ASSERT_EQ(png.width, place.w);
    ASSERT_EQ(png.indices.size(), window.size());
    for (size_t i = 0; i < window.size(); ++i) ASSERT_EQ(static_cast<uint32_t>(png.indices[i]), window[i]) << i;
}

// The picture in pieces of at most 4096 base64 characters, m=1 on each but the last, which says
// m=0: also when the text is a whole number of pieces long.
TEST(TerminalPictures, KittyPiecesEndWithMZeroWhateverTheirLength) {
    struct Case {
        size_t png_bytes;  // 3 bytes are 4 characters
        int pieces;
    };
    for (const Case c : {Case{3, 1}, Case{3072, 1}, Case{3075, 2}, Case{6144, 2}, Case{6147, 3}}) {
        const std::string sequences = kitty_image(std::vector<uint8_t>(c.png_bytes, 0x5A), 7);
        std::string error;
        const std::vector<uint8_t> png = kitty_png_in(sequences, 7, error);
        EXPECT_EQ(error, "") << c.png_bytes << " bytes";
        EXPECT_EQ(png, std::vector<uint8_t>(c.png_bytes, 0x5A)) << c.png_bytes << " bytes";
        size_t commands = 0;
        for (size_t at = 0; (at = sequences.find("\x1b_G", at)) != std::string::npos; ++at) ++commands;
        EXPECT_EQ(commands, static_cast<size_t>(c.pieces)) << c.png_bytes << " bytes";
    }
}

TEST(TerminalPictures, Base64) {
    const struct {
        std::vector<uint8_t> bytes;
        std::string text;
    } cases[] = {{{}, ""}, {{'f'}, "Zg=="}, {{'f', 'o'}, "Zm8="}, {{'f', 'o', 'o'}, "Zm9v"}, {{0xFF, 0xEF, 0x00, 0x01}, "/+8AAQ=="}};
    for (const auto& c : cases) {
        EXPECT_EQ(base64(c.bytes), c.text);
        EXPECT_EQ(kitty_payload({c.text}), c.bytes) << c.text;
    }
}

TEST(TerminalLayout, ThePlacementRuleInWholeCellsWithTheRulersWhereTheyFitAboveTheLineOrHowManyCellsItNeeds) {
    struct Case {
        const char* name;
        TerminalSize size;
        PictureGrain grain;
        int limit_w, limit_h;
        bool fits;
        PicturePlace place;
        int column, row, columns, rows, line_row;
        bool rulers;
        int y_ruler_column, x_ruler_row;
        std::vector<std::string> too_small;
    };
    const PictureGrain px = PictureGrain::pixels, cells = PictureGrain::half_cells;
    const Case cases[] = {
        // 8 x 16 cells. With the rulers: 11 columns left of the picture, a row under it, then the line.
        {"room for 1x alone: the rulers take theirs, 0.86x", {80, 31, 640, 496}, px, 0, 0, true, {88, 16, 552, 414, 0, 1}, 11, 1, 69, 26, 28, true, 0, 27, {}},
        {"1x with the rulers", {100, 41, 800, 656}, px, 0, 0, true, {120, 64, 640, 480, 1, 1}, 15, 4, 80, 30, 35, true, 4, 34, {}},
        {"centred in what the rulers leave", {100, 41, 800, 656}, px, 640, 480, true, {120, 64, 640, 480, 1, 1}, 15, 4, 80, 30, 35, true, 4, 34, {}},
        {"twice where it fits", {200, 70, 1600, 1120}, px, 0, 0, true, {200, 64, 1280, 960, 2, 2}, 25, 4, 160, 60, 65, true, 14, 64, {}},
        {"the picture's own size at most", {200, 70, 1600, 1120}, px, 640, 480, true, {520, 304, 640, 480, 1, 1}, 65, 19, 80, 30, 50, true, 54, 49, {}},
        {"xterm's largest sixel image: 1.56 x", {200, 70, 1600, 1120}, px, 1000, 1000, true, {344, 160, 1000, 750, 0, 2}, 43, 10, 125, 47, 58, true, 32, 57, {}},
        {"80 x 24 of 8 x 16: smaller, whole cells", {80, 24, 640, 384}, px, 0, 0, true, {128, 0, 469, 352, 0, 1}, 16, 0, 59, 22, 23, true, 5, 22, {}},
        {"a default xterm, 80 x 24 of 6 x 13", {80, 24, 484, 316}, px, 0, 0, true, {78, 0, 381, 286, 0, 1}, 13, 0, 64, 22, 23, true, 2, 22, {}},
        {"160 x 50 of 6 x 13", {160, 50, 964, 654}, px, 0, 0, true, {96, 0, 832, 624, 0, 2}, 16, 0, 139, 48, 49, true, 5, 48, {}},
        {"an odd cell height", {80, 28, 640, 504}, px, 0, 0, true, {88, 18, 552, 414, 0, 1}, 11, 1, 69, 23, 25, true, 0, 24, {}},
        // Without room for the rulers the picture and its line are as they were without them.
        {"no room for the rulers: the picture alone", {36, 11, 216, 143}, px, 0, 0, true, {18, 0, 173, 130, 0, 1}, 3, 0, 29, 10, 10, false, 0, 0, {}},
        {"too small: the cells it needs, wrapped", {30, 8, 240, 128}, px, 0, 0, false, {0, 0, 0, 0, 0, 0}, 0, 0, 0, 0, 5, false, 0, 0,
         {"The picture needs at least 20", "x 9 cells; the terminal has 30", "x 8"}},
        {"no pixel size", {200, 70, 0, 0}, px, 0, 0, false, {0, 0, 0, 0, 0, 0}, 0, 0, 0, 0, 69, false, 0, 0,
         {"The terminal does not say its size in pixels: no picture"}},
        {"text cells in 80 x 24", {80, 24, 0, 0}, cells, 0, 0, true, {16, 0, 58, 44, 0, 1}, 16, 0, 58, 22, 23, true, 5, 22, {}},
        {"text cells, limits unused", {200, 70, 1600, 1120}, cells, 640, 480, true, {15, 0, 181, 136, 0, 1}, 15, 0, 181, 68, 69, true, 4, 68, {}},
        {"text cells without room for the rulers", {40, 16, 0, 0}, cells, 0, 0, true, {0, 0, 40, 30, 0, 1}, 0, 0, 40, 15, 15, false, 0, 0, {}},
        {"text cells too small", {30, 10, 0, 0}, cells, 0, 0, false, {0, 0, 0, 0, 0, 0}, 0, 0, 0, 0, 7, false, 0, 0,
         {"The picture needs at least 40", "x 16 cells; the terminal has", "30 x 10"}},
    };
    for (const Case& c : cases) {
        const PictureLayout got = lay_out_picture(c.size, c.grain, c.limit_w, c.limit_h);
        EXPECT_EQ(got.fits, c.fits) << c.name;
        EXPECT_EQ(got.place.x, c.place.x) << c.name;
        EXPECT_EQ(got.place.y, c.place.y) << c.name;
        EXPECT_EQ(got.place.w, c.place.w) << c.name;
        EXPECT_EQ(got.place.h, c.place.h) << c.name;
        EXPECT_EQ(got.place.whole, c.place.whole) << c.name;
        EXPECT_EQ(got.column, c.column) << c.name;
        EXPECT_EQ(got.row, c.row) << c.name;
        EXPECT_EQ(got.columns, c.columns) << c.name;
        EXPECT_EQ(got.rows, c.rows) << c.name;
        EXPECT_EQ(got.line_row, c.line_row) << c.name;
        EXPECT_EQ(got.rulers, c.rulers) << c.name;
        EXPECT_EQ(got.too_small, c.too_small) << c.name;
        if (got.fits) {
            EXPECT_LE(got.column + got.columns, c.size.columns) << c.name;
            EXPECT_LT(got.line_row, c.size.rows) << c.name << ": the line on the screen";
        }
        if (got.rulers) {
            EXPECT_EQ(got.y_ruler_column, c.y_ruler_column) << c.name;
            EXPECT_EQ(got.x_ruler_row, c.x_ruler_row) << c.name;
            EXPECT_GE(got.y_ruler_column, 0) << c.name;
            EXPECT_EQ(got.y_ruler_column + y_ruler_columns, got.column) << c.name << ": the y ruler right before the picture";
            EXPECT_EQ(got.x_ruler_row, got.row + got.rows) << c.name << ": the x ruler right under it";
            EXPECT_LT(got.x_ruler_row, got.line_row) << c.name;
        }
    }
}

// Each label in the cell that shows its tick: the cell under the middle of the tick's picture
// pixel, (c + 1/2) x w / 640 pixels into the picture (the same down), by the picture's scale.
TEST(TerminalRulers, EachLabelAtItsTicksCell) {
    const PictureLayout layout = lay_out_picture({80, 24, 484, 316}, PictureGrain::pixels);  // 381 x 286 at (78, 0)
    ASSERT_TRUE(layout.rulers);
    const FrameRulers rulers{{{0, "-5"}, {64, "-4"}, {320, "0"}, {330, "x"}, {639, "5"}},
                             {{0, "6"}, {100, "12345678901"}, {240, "0"}, {479, "-6"}}};
    const struct {
        int row, column;
        std::string text;
    } want[] = {
        {22, 12, "-5"},  // column 0: pixel 78, cell 13 (6 pixels a cell), the label one to its left
        {22, 18, "-4"},  // column 64: pixel 78 + 129 x 381 / 1280 = 116, cell 19
        {22, 44, "0"},   // column 320: pixel 268, cell 44; "x" at 330 (cell 45) would touch it
        {22, 76, "5"},   // column 639: pixel 458, cell 76
        {0, 11, "6"},    // row 0: the first cell row, ending a space before the picture's column 13
        {11, 11, "0"},   // row 240: pixel 481 x 286 / 960 = 143, cell row 11; an 11-character label has no room
        {21, 10, "-6"},  // row 479: pixel 285, cell row 21
    };
    const std::vector<RulerText> got = ruler_texts(layout, rulers, 80);
    ASSERT_EQ(got.size(), std::size(want));
    for (size_t i = 0; i < got.size(); ++i) {
        EXPECT_EQ(got[i].row, want[i].row) << want[i].text;
        EXPECT_EQ(got[i].column, want[i].column) << want[i].text;
        EXPECT_EQ(got[i].text, want[i].text);
    }
    EXPECT_TRUE(ruler_texts(lay_out_picture({36, 11, 216, 143}, PictureGrain::pixels), rulers, 36).empty())
        << "no rulers where they have no room";
}

TEST(TerminalLayout, TheLineIsCutAndCentredByCharacters) {
    const struct {
        const char* name;
        std::string text;
        int columns;
        std::string line;
    } cases[] = {
        {"centred", "abcd", 8, "  abcd"},
        {"the odd space on the right", "abc", 8, "  abc"},
        {"cut", "abcd", 3, "abc"},
        {"no columns", "abcd", 0, ""},
        {"a UTF-8 folder's name centred by its characters", "saved as /h/\u00e9t\u00e9", 19, "  saved as /h/\u00e9t\u00e9"},
        {"cut between characters, never inside one", "/h/\u00e9t\u00e9", 4, "/h/\u00e9"},
        {"a three-byte character", "\u2014\u2014\u2014", 2, "\u2014\u2014"},
    };
    for (const auto& c : cases) EXPECT_EQ(centred_line(c.text, c.columns), c.line) << c.name;
}

TEST(TerminalLayout, LongTextIsWrapped) {
    EXPECT_EQ(wrapped_lines("ab cd ef", 5), (std::vector<std::string>{"ab cd", "ef"}));
    EXPECT_EQ(wrapped_lines("abcdefg hi", 4), (std::vector<std::string>{"abcd", "hi"}));
    EXPECT_EQ(wrapped_lines("", 4), (std::vector<std::string>{""}));
}

}  // namespace

namespace {

// The half cells a cell_picture draws, as a terminal shows them: each cell's upper half block in
// its foreground and background colours, by palette index (SGR's 16 colours by name, 24-bit
// colours by value), one hexadecimal digit a half cell, a line of them a row; '?' for a colour
// that is none of the palette's.
std::vector<std::string> half_cells_shown(const std::string& bytes, int width, int rows) {
    std::vector<std::string> out(static_cast<size_t>(2 * rows), std::string(static_cast<size_t>(width), ' '));
    constexpr int palette_of_sgr[16] = {0, 4, 2, 6, 1, 5, 3, 7, 8, 12, 10, 14, 9, 13, 11, 15};
    auto palette_of_rgb = [](int r, int g, int b) {
        for (size_t i = 0; i < vga_palette.size(); ++i) {
            if (vga_palette[i].r == r && vga_palette[i].g == g && vga_palette[i].b == b) return static_cast<int>(i);
        }
        return -1;
    };
    int row = 0, column = 0, fg = -1, bg = -1;
    for (size_t at = 0; at < bytes.size();) {
        if (bytes.compare(at, 3, "\u2580") == 0) {
            auto digit = [](int c) { return c < 0 ? '?' : "0123456789abcdef"[c]; };
            if (2 * row + 1 < 2 * rows && column < width) {
                out[static_cast<size_t>(2 * row)][static_cast<size_t>(column)] = digit(fg);
                out[static_cast<size_t>(2 * row + 1)][static_cast<size_t>(column)] = digit(bg);
            }
            ++column;
            at += 3;
            continue;
        }
        if (bytes.compare(at, 2, "\x1b[") != 0) return {"a byte that is neither a half block nor a sequence at " + std::to_string(at)};
        size_t end = at + 2;
        while (end < bytes.size() && !(bytes[end] >= 0x40 && bytes[end] <= 0x7E)) ++end;
        const std::string params = bytes.substr(at + 2, end - at - 2);
        std::vector<int> n;
        for (size_t p = 0; p <= params.size();) {
            const size_t semicolon = std::min(params.find(';', p), params.size());
            n.push_back(std::atoi(params.substr(p, semicolon - p).c_str()));
            p = semicolon + 1;
        }
        if (bytes[end] == 'H') {
            row = n[0] - 1;
            column = n.size() > 1 ? n[1] - 1 : 0;
        } else if (bytes[end] == 'm') {
            for (size_t i = 0; i < n.size(); ++i) {
                const int p = n[i];
                if (p == 0) fg = bg = -1;
                if (p >= 30 && p <= 37) fg = palette_of_sgr[p - 30];
                if (p >= 90 && p <= 97) fg = palette_of_sgr[p - 90 + 8];
                if (p >= 40 && p <= 47) bg = palette_of_sgr[p - 40];
                if (p >= 100 && p <= 107) bg = palette_of_sgr[p - 100 + 8];
                if ((p == 38 || p == 48) && i + 4 < n.size() && n[i + 1] == 2) {
                    (p == 38 ? fg : bg) = palette_of_rgb(n[i + 2], n[i + 3], n[i + 4]);
                    i += 4;
                }
            }
        }
        at = end + 1;
    }
    return out;
}

std::vector<std::string> fixture_lines(const std::string& name) {
    std::ifstream in(std::string(KRIVON_GOLDEN_DIR) + "/cells/" + name + ".txt");
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// Golden frames in the text cells of a 40 x 16 terminal (40 x 30 half cells), against the cell
// images of tests/golden/cells: each half cell the colour that matters most among its pixels (the
// curve over the axes over the labels over the grid over the background), in 16 colours and in
// 24-bit colour alike.
TEST(TextCells, GoldenFramesInHalfBlocksAreTheExpectedCellImages) {
    const PictureLayout layout = lay_out_picture({40, 16, 0, 0}, PictureGrain::half_cells);
    ASSERT_TRUE(layout.fits);
    ASSERT_EQ(layout.place.w, 40);
    ASSERT_EQ(layout.place.h, 30);
    for (const std::string name : {"initial", "zoom_out_12", "zoom_in_80"}) {
        const std::vector<std::string> expected = fixture_lines(name);
        ASSERT_EQ(expected.size(), 30u) << name;
        const std::vector<uint8_t> frame = golden(name);
        for (const CellColours colours : {CellColours::sixteen, CellColours::direct}) {
            const std::string bytes = cell_picture(terminal_picture(frame.data(), layout.place), 0, 0, colours);
            const std::vector<std::string> shown = half_cells_shown(bytes, layout.columns, layout.rows);
            EXPECT_EQ(shown, expected) << name << (colours == CellColours::direct ? " in 24-bit colour" : " in 16 colours");
        }
    }
}

TEST(TextCells, SixteenColoursByNameNotByIndex) {
    // The palette's 1 is blue, SGR's 1 red; its light grey SGR's white (7), its white SGR's bright white.
    const struct {
        uint8_t index;
        int sgr;
    } cases[] = {{BLACK, 0}, {BLUE, 4}, {RED, 1}, {BROWN, 3}, {LIGHTGRAY, 7}, {DARKGRAY, 8}, {LIGHTBLUE, 12}, {YELLOW, 11}, {WHITE, 15}};
    for (const auto& c : cases) EXPECT_EQ(sgr_colour(c.index), c.sgr) << int{c.index};
}

}  // namespace

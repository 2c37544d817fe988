// Both terminal pictures decode back to exactly the golden frames' palette indices, and the
// picture's place in terminals of many sizes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base64.h"
#include "golden_folder.h"
#include "graphics.h"
#include "kitty_image.h"
#include "sixel_image.h"
#include "terminal_layout.h"
#include "terminal_pictures.h"

namespace {

std::vector<std::string> golden_frames() { return golden_frame_names(KRIVON_GOLDEN_DIR); }

std::vector<uint8_t> golden(const std::string& name) {
    const std::vector<uint8_t> frame = golden_frame(KRIVON_GOLDEN_DIR, name);
    EXPECT_FALSE(frame.empty()) << name;
    return frame;
}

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
        const std::vector<uint8_t> decoded = frame_of(decode_sixel(sixel_image(frame.data(), 1)), 1, error);
        EXPECT_EQ(error, "") << name;
        EXPECT_EQ(differences(decoded, frame), "") << name;
    }
}

TEST(TerminalPictures, SixelAtTwiceTheSizeDecodesToTheFrame) {
    const std::vector<uint8_t> frame = golden("zoom_out_12");
    std::string error;
    const std::vector<uint8_t> decoded = frame_of(decode_sixel(sixel_image(frame.data(), 2)), 2, error);
    EXPECT_EQ(error, "");
    EXPECT_EQ(differences(decoded, frame), "");
}

TEST(TerminalPictures, KittyPngDecodesToTheGoldenFramesAtEachScale) {
    for (const int scale : {1, 2}) {
        for (const std::string& name : golden_frames()) {
            const std::vector<uint8_t> frame = golden(name);
            std::string error;
            const std::vector<uint8_t> png = kitty_png_in(kitty_image(sixteen_colour_png(frame.data(), scale), 7), 7, error);
            EXPECT_EQ(error, "") << name;
            const std::vector<uint8_t> decoded = frame_of(decode_png(png), scale, error);
            EXPECT_EQ(error, "") << name << " at " << scale;
            EXPECT_EQ(differences(decoded, frame), "") << name << " at " << scale;
        }
    }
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

TEST(TerminalLayout, CentredInWholeCellsAboveTheLastRowAtTheLargestScaleThatFits) {
    struct Case {
        const char* name;
        TerminalSize size;
        int max_scale;
        PictureLayout expected;
    };
    const Case cases[] = {
        // 8 x 16 cells: the picture is 80 x 30 cells, its line one more row.
        {"exactly enough", {80, 31, 640, 496}, 2, {true, 1, 0, 0, 30, ""}},
        {"centred", {100, 41, 800, 656}, 2, {true, 1, 10, 5, 35, ""}},
        {"twice where it fits", {200, 70, 1600, 1120}, 2, {true, 2, 20, 4, 64, ""}},
        {"twice not allowed", {200, 70, 1600, 1120}, 1, {true, 1, 60, 19, 49, ""}},
        {"an odd cell height rounds up", {80, 28, 640, 504}, 1, {true, 1, 0, 0, 27, ""}},
        {"80 x 24", {80, 24, 640, 384}, 2,
         {false, 0, 0, 0, 23, "The terminal has 640 x 384 pixels; the picture and its line need 640 x 496"}},
        {"one row short", {80, 30, 640, 480}, 2,
         {false, 0, 0, 0, 29, "The terminal has 640 x 480 pixels; the picture and its line need 640 x 496"}},
        {"one column short", {79, 31, 632, 496}, 1,
         {false, 0, 0, 0, 30, "The terminal has 632 x 496 pixels; the picture and its line need 640 x 496"}},
        {"no pixel size", {200, 70, 0, 0}, 2, {false, 0, 0, 0, 69, "The terminal does not say its size in pixels: no picture"}},
    };
    for (const Case& c : cases) {
        const PictureLayout got = lay_out_picture(c.size, c.max_scale);
        EXPECT_EQ(got.fits, c.expected.fits) << c.name;
        EXPECT_EQ(got.scale, c.expected.scale) << c.name;
        EXPECT_EQ(got.column, c.expected.column) << c.name;
        EXPECT_EQ(got.row, c.expected.row) << c.name;
        EXPECT_EQ(got.line_row, c.expected.line_row) << c.name;
        EXPECT_EQ(got.too_small, c.expected.too_small) << c.name;
    }
}

TEST(TerminalLayout, TheLineIsCutAndCentred) {
    EXPECT_EQ(centred_line("abcd", 8), "  abcd");
    EXPECT_EQ(centred_line("abcd", 3), "abc");
    EXPECT_EQ(centred_line("abcd", 0), "");
}

}  // namespace

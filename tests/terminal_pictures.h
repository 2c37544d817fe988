// The terminal's side of the pictures the terminal back end sends: each decoded back to palette
// indices, as a terminal would draw them, to compare with the frames.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

struct DecodedPicture {
    int width = 0, height = 0;
    std::vector<int> indices;  // row by row; -1 where the image painted nothing
    std::string error;         // empty when the bytes were a well-formed picture
    // A sixel image's colour registers (red, green, blue in percent), -1 for those never set.
    std::vector<std::array<int, 3>> registers;
    std::vector<bool> unset;  // a sixel image's pixels it left unset (shown black)
};

// A sixel image, from ESC P to ESC \, as it shows over cells cleared to black: the pixels it
// leaves unset are black (0). Each colour register 0..15 used must hold the palette colour of its
// number, in percent; registers from 16 to 255 may hold any colour.
DecodedPicture decode_sixel(std::string_view dcs);

// A palette PNG (any bit depth) as its indices; an 8-bit RGB PNG as its colours, 0xRRGGBB.
DecodedPicture decode_png(const std::vector<uint8_t>& png);

// The payloads of kitty graphics commands, joined: the pieces of one image, base64-decoded.
std::vector<uint8_t> kitty_payload(const std::vector<std::string>& pieces);

// The frame's SURFACE_WIDTH x SURFACE_HEIGHT indices in a picture drawn at `scale`; empty, with
// `error` set, when the picture's size is not the frame's times `scale` or a square of pixels
// is not of one index.
std::vector<uint8_t> frame_of(const DecodedPicture& picture, int scale, std::string& error);

// Compares indices with the frame; a description of the first differences, empty when equal.
std::string differences(const std::vector<uint8_t>& actual, const std::vector<uint8_t>& expected);

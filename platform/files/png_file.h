// Palette-indexed PNG files of the surface's pixels, in the surface's palette.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "status.h"

// A tEXt chunk: a keyword PNG names ("Title", "Description", "Software", "Creation Time", ...) and
// its Latin-1 text.
struct PngText {
    std::string key, text;
};

// What writing to a path does when the name is taken already.
enum class WhenTaken { fail, replace };

// Writes `pixels` (palette indices 0..15, row by row) as an 8-bit palette PNG with the VGA colours
// to the open file `fd`, from where it stands, with `texts` as tEXt chunks before the pixels; the
// descriptor stays open. On failure the reason is the system's (error_number its errno) or
// libpng's own (error_number 0).
Status write_palette_png_to(int fd, const uint8_t* pixels, int width, int height, const std::vector<PngText>& texts = {});

// The same written to `path`, never through a symbolic link. A taken name fails with EEXIST (when
// `taken` is fail) or is replaced. A failure leaves no file of this call's behind.
Status write_palette_png(const std::string& path, const uint8_t* pixels, int width, int height, WhenTaken taken);

// Writes 8-bit RGB pixels (three bytes a pixel, row by row) as a PNG file, replacing any file.
Status write_rgb_png(const std::string& path, const uint8_t* rgb, int width, int height);

struct IndexedImage {
    int width = 0, height = 0;
    std::vector<uint8_t> pixels;  // palette indices, row by row
};

// Reads an 8-bit palette PNG (as write_palette_png writes them) as its indices.
Status read_palette_png(const std::string& path, IndexedImage& image);

// The text chunks (tEXt, zTXt, iTXt) of a PNG file, in the file's order.
Status read_png_texts(const std::string& path, std::vector<PngText>& texts);

struct RgbImage {
    int width = 0, height = 0;
    std::vector<uint8_t> rgb;  // three bytes (red, green, blue) a pixel, row by row
};

// Reads any 8-bit PNG without alpha as the colours it shows, a palette looked up as a viewer would.
Status read_png_rgb(const std::string& path, RgbImage& image);

// Palette-indexed PNG files of the surface's pixels, in the surface's palette.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Writes `pixels` (palette indices 0..15, row by row) as an 8-bit palette PNG with the VGA
// colours, never through a symbolic link. Fails if the name is taken (when `exclusive`) or the file
// cannot be written, leaving no file: `error` says why, and `error_number`, where given, holds the
// system's errno for it (EEXIST for a taken name), or 0 for a failure of libpng's own.
bool write_palette_png(const std::string& path, const uint8_t* pixels, int width, int height, bool exclusive,
                       std::string& error, int* error_number = nullptr);

// Writes 8-bit RGB pixels (three bytes a pixel, row by row) as a PNG file, replacing any file.
bool write_rgb_png(const std::string& path, const uint8_t* rgb, int width, int height, std::string& error);

struct IndexedImage {
    int width = 0, height = 0;
    std::vector<uint8_t> pixels;  // palette indices, row by row
};

// Reads a palette PNG written by write_palette_png (or any 8-bit palette PNG) as its indices.
bool read_palette_png(const std::string& path, IndexedImage& image, std::string& error);

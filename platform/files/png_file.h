// Room platform/files: PNG files (the one writer and the readers), files written under a temporary
// name and then named (temporary_file.h), and screenshots in the user's pictures folder. It uses
// the surface (its size and palette), process/ (Status, the write loop, message text) and libpng.
//
// PNG files of the surface's pixels: the program's one writer (screenshots, the terminal's kitty
// pictures, the icons, the tests' frames) and the readers the tests and tools check them with.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "status.h"
#include "temporary_file.h"

// A tEXt chunk: a keyword PNG names ("Title", "Description", "Software", "Creation Time", ...) and
// its Latin-1 text.
struct PngText {
    std::string key, text;
};

// What the pixels handed to the writer are.
enum class PngColours {
    palette,  // indices 0..15 into the surface's palette, one a byte
    rgb,      // three bytes (red, green, blue) a pixel
};

// How hard zlib works on the pixels: the same pixels either way, in a larger file for `quick`.
enum class PngCompression {
    small,  // zlib's default level: the smallest file, in about twice the time
    quick,  // zlib's level 3, its quickest kind of search: about half the time, a file about 1.5x as large
};

// A picture to write: its pixels, row by row, and how the file holds them.
struct PngPicture {
    const uint8_t* pixels = nullptr;
    int width = 0, height = 0;  // of `pixels`
    PngColours colours = PngColours::palette;
    int scale = 1;              // each pixel written as a scale x scale square
    int palette_bits = 8;       // 8, or 4: two indices a byte in the file, the same colours, smaller
    bool filtered = true;       // false: rows unfiltered, quicker to make and larger
    PngCompression compression = PngCompression::small;
    std::vector<PngText> texts = {};  // tEXt chunks, written before the pixels
};

// Writes `picture` as a PNG file to the open file `fd` from where it stands, the descriptor left
// open: palette indices as a palette PNG of `palette_bits` with the 16 VGA colours, RGB as 8-bit
// RGB; `picture.scale` times its size. On failure the reason is the
// system's (error_number its errno) or libpng's own (error_number 0); what was written stays.
Status write_png_to(int fd, const PngPicture& picture);

// The same written to `path`, under a temporary name in the same folder first and named only when
// complete and on the disk: a failure leaves whatever was at `path` as it was and no file of this
// call's behind. A name that is taken fails with EEXIST (when `taken` is fail) or is replaced in
// one step (a symbolic link there is replaced itself, never followed); the new file's mode is
// 0644 less the umask.
Status write_png(const std::string& path, const PngPicture& picture, WhenTaken taken);

// The same as bytes in memory, in `png` (emptied first).
Status write_png_to_memory(const PngPicture& picture, std::vector<uint8_t>& png);

struct IndexedImage {
    int width = 0, height = 0;
    std::vector<uint8_t> pixels;  // palette indices, row by row
};

// Reads an 8-bit palette PNG (as write_png writes the surface's pixels) as its indices.
Status read_palette_png(const std::string& path, IndexedImage& image);

// The text chunks (tEXt, zTXt, iTXt) of a PNG file, in the file's order.
Status read_png_texts(const std::string& path, std::vector<PngText>& texts);

struct RgbImage {
    int width = 0, height = 0;
    std::vector<uint8_t> rgb;  // three bytes (red, green, blue) a pixel, row by row
};

// Reads a palette PNG (of any bit depth) or an 8-bit RGB PNG, without transparency, as the colours it
// shows, a palette looked up as a viewer would.
Status read_png_rgb(const std::string& path, RgbImage& image);

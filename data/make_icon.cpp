// Writes Krivon's icon at one size as a PNG file, for the desktop's icon theme.
//   krivon_make_icon OUT.png SIZE
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "icon.h"
#include "palette.h"
#include "png_file.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s OUT.png SIZE\n", argv[0]);
        return 2;
    }
    const int size = std::atoi(argv[2]);
    if (size < 16 || size > 512) return 2;
    const std::vector<uint8_t> icon = draw_icon(size);
    std::vector<uint8_t> rgb;
    for (const uint8_t index : icon) {
        const Rgb c = vga_palette[index & 0x0F];
        rgb.insert(rgb.end(), {c.r, c.g, c.b});
    }
    const PngPicture picture{.pixels = rgb.data(), .width = size, .height = size, .colours = PngColours::rgb};
    if (const Status written = write_png(argv[1], picture, WhenTaken::replace); !written.ok()) {
        std::fprintf(stderr, "%s: %s\n", argv[1], written.reason.c_str());
        return 1;
    }
    return 0;
}

// Writes a frame's palette indices (SURFACE_WIDTH x SURFACE_HEIGHT bytes, row by row) for tests
// that run outside this process: the frame after the keys named, or a golden image decoded.
//   krivon_frame_dump OUT.bin [plus|minus|left|right ...]
//   krivon_frame_dump OUT.bin --golden FILE.png
//   krivon_frame_dump OUT.txt --closing-text
//   krivon_frame_dump OUT.txt --readout [KEY ...]   the view's readout after the keys named
//   krivon_frame_dump OUT.txt --curve [KEY ...]     the sentence on that view's curve
//   krivon_frame_dump OUT.json --layout CSS_W CSS_H RATIO   where the page puts its picture and
//                                               rulers in a box of that size: place_screen_css
//                                               without a band
//   krivon_frame_dump OUT.json --page-facts     the palette (as 0xRRGGBB numbers), the title and
//                                               the presses of minus after which the view stays
//   krivon_frame_dump OUT.rgba --sharp FRAME.bin W H ENLARGE   the frame (as this program writes
//                                               it) scaled to W x H at a fractional scale as the
//                                               window scales it, R, G, B, A bytes a pixel
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "curve_description.h"
#include "graphics.h"
#include "headless_display.h"
#include "screen_layout.h"
#include "krivon_version.h"
#include "palette.h"
#include "picture_pixels.h"
#include "png_file.h"
#include "test_support.h"
#include "view_commands.h"

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s OUT.bin [KEY ...] | OUT.bin --golden FILE.png\n", argv[0]);
        return 2;
    }
    std::vector<uint8_t> frame;
    if (argc == 3 && std::string(argv[2]) == "--closing-text") {
        const ScriptedRun run = run_with_keys({27});
        std::ofstream(argv[1], std::ios::binary) << run.output;
        return run.status;
    }
    if (argc >= 3 && (std::string(argv[2]) == "--readout" || std::string(argv[2]) == "--curve")) {
        std::vector<int> codes;
        for (int i = 3; i < argc; ++i) codes = codes + keys(argv[i]);
        frame_after_keys(codes);
        std::ofstream out(argv[1]);
        out << (std::string(argv[2]) == "--curve" ? view_curve_description() : headless_shown_view());
        return out ? 0 : 1;
    }
    if (argc == 6 && std::string(argv[2]) == "--layout") {
        const double w = std::atof(argv[3]), h = std::atof(argv[4]), ratio = std::atof(argv[5]);
        const ScreenLayout l = place_screen_css(w, h, ratio, {false});
        std::ofstream out(argv[1]);
        out << "{\"rulers\": " << (l.rulers ? "true" : "false") << ", \"x\": " << l.picture.x << ", \"y\": " << l.picture.y
            << ", \"w\": " << l.picture.w << ", \"h\": " << l.picture.h << ", \"whole\": " << l.picture.whole
            << ", \"enlarge\": " << l.picture.enlarge
            << ", \"textScale\": " << l.text_scale << "}\n";
        return out ? 0 : 1;
    }
    if (argc == 7 && std::string(argv[2]) == "--sharp") {
        std::ifstream in(argv[3], std::ios::binary);
        const std::vector<uint8_t> indices((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        const PicturePlace place{0, 0, std::atoi(argv[4]), std::atoi(argv[5]), 0, std::atoi(argv[6])};
        if (indices.size() != size_t(SURFACE_WIDTH) * SURFACE_HEIGHT || place.w <= 0 || place.h <= 0 || place.enlarge <= 0) {
            std::fprintf(stderr, "%s: not a frame, or no fractional place\n", argv[3]);
            return 1;
        }
        // Each pixel's bytes R, G, B, A in memory, as a canvas's ImageData holds them.
        PixelPalette rgba{};
        for (size_t i = 0; i < vga_palette.size(); ++i) {
            const Rgb c = vga_palette[i];
            rgba.colour[i] = 0xFF000000u | uint32_t{c.b} << 16 | uint32_t{c.g} << 8 | c.r;
        }
        std::vector<uint32_t> pixels(size_t(place.w) * size_t(place.h));
        scale_picture_plain(indices.data(), rgba, place, pixels.data(), place.w * 4);
        std::vector<uint8_t> bytes;
        for (const uint32_t p : pixels) bytes.insert(bytes.end(), {uint8_t(p), uint8_t(p >> 8), uint8_t(p >> 16), uint8_t(p >> 24)});
        std::ofstream out(argv[1], std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        return out ? 0 : 1;
    }
    if (argc == 3 && std::string(argv[2]) == "--page-facts") {
        std::ofstream out(argv[1]);
        out << "{\"title\": \"" << krivon_title << "\", \"palette\": [";
        for (size_t i = 0; i < vga_palette.size(); ++i) {
            const Rgb c = vga_palette[i];
            out << (i ? ", " : "") << (c.r << 16 | c.g << 8 | c.b);
        }
        out << "], \"zoomOutLimit\": " << runs_until_it_stops(zoom_out) << "}\n";
        return out ? 0 : 1;
    }
    if (argc == 4 && std::string(argv[2]) == "--golden") {
        IndexedImage image;
        if (const Status read = read_palette_png(argv[3], image); !read.ok()) {
            std::fprintf(stderr, "%s: %s\n", argv[3], read.reason.c_str());
            return 1;
        }
        frame = image.pixels;
    } else {
        std::vector<int> codes;
        for (int i = 2; i < argc; ++i) codes = codes + keys(argv[i]);
        frame = frame_after_keys(codes);
    }
    std::ofstream(argv[1], std::ios::binary).write(reinterpret_cast<const char*>(frame.data()),
                                                   static_cast<std::streamsize>(frame.size()));
    return frame.empty() ? 1 : 0;
}

/*
 * Encodes a picture as a PNG, cuts the PNG's base64 into kitty escape sequences, and builds the
 * sequence that deletes an image. The id an image is shown under is the one that later deletes it.
 * A failed encoding reaches the caller only as an empty vector.
 */
#include "kitty_image.h"

#include <algorithm>

#include "base64.h"
#include "graphics.h"
#include "png_file.h"

namespace {

// A multiple of 4, as the protocol wants of every piece but the last.
constexpr size_t piece_size = 4096;

}  // namespace

std::vector<uint8_t> picture_png(const TerminalPicture& picture) {
    std::vector<uint8_t> png;
    Status written;
    if (picture.indexed()) {
        // Unfiltered rows: the picture is made anew for every frame, and unfiltered rows are
        // quicker to make.
        const bool whole = picture.frame != nullptr;
        written = write_png_to_memory({.pixels = whole ? picture.frame : picture.indices.data(),
                                       .width = whole ? SURFACE_WIDTH : picture.width,
                                       .height = whole ? SURFACE_HEIGHT : picture.height,
                                       .scale = whole ? picture.whole : 1,
                                       .palette_bits = 4,
                                       .filtered = false},
                                      png);
    } else {
        // A smoothed picture is gradients, which filtered rows hold in far fewer bytes.
        std::vector<uint8_t> rgb(picture.rgb.size() * 3);
        for (size_t i = 0; i < picture.rgb.size(); ++i) {
            rgb[3 * i] = static_cast<uint8_t>(picture.rgb[i] >> 16);
            rgb[3 * i + 1] = static_cast<uint8_t>(picture.rgb[i] >> 8);
            rgb[3 * i + 2] = static_cast<uint8_t>(picture.rgb[i]);
        }
        written = write_png_to_memory(
            {.pixels = rgb.data(), .width = picture.width, .height = picture.height, .colours = PngColours::rgb}, png);
    }
    if (!written.ok()) png.clear();
    return png;
}

std::string kitty_image(const std::vector<uint8_t>& png, int image_id) {
    const std::string data = base64(png);
    std::string out;
    out.reserve(data.size() + data.size() / piece_size * 16 + 64);
    // 10000 characters go out as 4096, 4096 and 1808, the last marked m=0; empty data still makes
    // one piece.
    for (size_t at = 0; at < data.size() || at == 0; at += piece_size) {
        const bool last = at + piece_size >= data.size();
        out += "\x1b_G";
        // Only the first piece carries the image's keys; later ones continue it with m alone.
        if (at == 0) out += "a=T,f=100,t=d,q=2,C=1,p=1,i=" + std::to_string(image_id) + ',';
        out += last ? "m=0;" : "m=1;";
        out.append(data, at, std::min(piece_size, data.size() - at));
        out += "\x1b\\";
        if (data.empty()) break;
    }
    return out;
}

std::string kitty_delete_image(int image_id) { return "\x1b_Ga=d,d=I,q=2,i=" + std::to_string(image_id) + "\x1b\\"; }

/*
 * Turns a frame of palette indices into a picture of a given size, in a form that terminal_picture
 * picks by scale. A whole scale only points at the frame; a size within the frame's is merged by
 * colour priority into palette indices; the remaining sizes are scaled to RGB. One form is filled
 * per picture, and TerminalPicture::indexed tells a reader whether index may be called.
 */
#include "terminal_picture.h"

#include <algorithm>
#include <array>

#include "graphics.h"
#include "palette.h"
#include "picture_pixels.h"

namespace {

// The first and one-past-last frame pixel an output pixel's rectangle touches, along an axis of
// `length` frame pixels shown as `out_length` (<= length): each frame pixel is under at least one
// output pixel, so a line one pixel wide stays unbroken.
struct Span {
    int first, end;
};

std::vector<Span> spans(int out_length, int length) {
    std::vector<Span> out(static_cast<size_t>(out_length));
    for (int o = 0; o < out_length; ++o) {
        // The start rounds down and the end rounds up, so neighbours may share a pixel. With 640
        // shown as 400, output 0 covers pixels 0 to 1 and output 1 covers 1 to 3 (640 / 400 = 1,
        // and 1679 / 400 = 4 is one past the last).
        const int64_t first = int64_t{o} * length / out_length;
        const int64_t end = (int64_t{o + 1} * length + out_length - 1) / out_length;
        out[static_cast<size_t>(o)] = {static_cast<int>(first), static_cast<int>(std::max(end, first + 1))};
    }
    return out;
}

// Merging across and then down finds the same highest priority as searching each whole rectangle,
// without going over a shared frame row again for every output row that touches it.
TerminalPicture reduced(const uint8_t* frame, int w, int h) {
    TerminalPicture p;
    p.width = w;
    p.height = h;
    p.indices.resize(static_cast<size_t>(w) * static_cast<size_t>(h));
    const std::vector<Span> across = spans(w, SURFACE_WIDTH), down = spans(h, SURFACE_HEIGHT);
    // Each frame row first merged across into the output's columns, then rows merged down.
    std::vector<uint8_t> merged(static_cast<size_t>(w) * SURFACE_HEIGHT);
    for (int y = 0; y < SURFACE_HEIGHT; ++y) {
        const uint8_t* row = frame + static_cast<size_t>(y) * SURFACE_WIDTH;
        for (int o = 0; o < w; ++o) {
            const Span s = across[static_cast<size_t>(o)];
            uint8_t best = row[s.first] & 0x0F;
            for (int x = s.first + 1; x < s.end; ++x) {
                const uint8_t c = row[x] & 0x0F;
                // Only a strictly higher priority replaces, so among equals the leftmost colour
                // stays, and the pass downwards keeps the topmost likewise.
                if (colour_priority(c) > colour_priority(best)) best = c;
            }
            merged[static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(o)] = best;
        }
    }
    for (int o = 0; o < h; ++o) {
        const Span s = down[static_cast<size_t>(o)];
        uint8_t* out = p.indices.data() + static_cast<size_t>(o) * static_cast<size_t>(w);
        std::copy_n(merged.data() + static_cast<size_t>(s.first) * static_cast<size_t>(w), w, out);
        for (int y = s.first + 1; y < s.end; ++y) {
            const uint8_t* row = merged.data() + static_cast<size_t>(y) * static_cast<size_t>(w);
            for (int x = 0; x < w; ++x) {
                if (colour_priority(row[x]) > colour_priority(out[x])) out[x] = row[x];
            }
        }
    }
    return p;
}

TerminalPicture smoothed(const uint8_t* frame, const PicturePlace& place) {
    TerminalPicture p;
    p.width = place.w;
    p.height = place.h;
    p.rgb.resize(static_cast<size_t>(place.w) * static_cast<size_t>(place.h));
    PixelPalette palette{};
    for (size_t i = 0; i < vga_palette.size(); ++i) palette.colour[i] = palette_argb(static_cast<uint8_t>(i)) & 0xFFFFFF;
    PicturePlace at = place;
    // The buffer holds the picture alone, so its offset on the screen must not shift the drawing
    // inside it.
    at.x = at.y = 0;
    scale_picture(frame, palette, at, p.rgb.data(), place.w * static_cast<int>(sizeof(uint32_t)));
    return p;
}

}  // namespace

int colour_priority(uint8_t index) {
    switch (index & 0x0F) {
        case YELLOW: return 5;
        case LIGHTGRAY: return 4;
        case WHITE: return 3;
        case DARKGRAY: return 1;
        case BLACK: return 0;
        default: return 2;
    }
}

TerminalPicture terminal_picture(const uint8_t* frame, const PicturePlace& place) {
    if (place.w <= 0 || place.h <= 0) return {};
    if (place.whole >= 1) {
        TerminalPicture p;
        p.width = SURFACE_WIDTH * place.whole;
        p.height = SURFACE_HEIGHT * place.whole;
        p.frame = frame;
        p.whole = place.whole;
        return p;
    }
    // Both sides must fit, because spans needs an output no longer than the frame; a single longer
    // side sends the picture to smoothed.
    if (place.w <= SURFACE_WIDTH && place.h <= SURFACE_HEIGHT) return reduced(frame, place.w, place.h);
    return smoothed(frame, place);
}

// The frame at the size the terminal shows it: at a whole scale each pixel a square of its colour;
// smaller, each pixel the colour that matters most among those it covers, so that nothing thin
// (the curve, an axis) breaks and every pixel keeps a palette colour; larger at a fractional
// scale, enlarged by a whole factor and smoothed down as the window draws it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "graphics.h"
#include "picture_place.h"

struct TerminalPicture {
    int width = 0, height = 0;
    // At a whole scale: the frame itself, each of its pixels whole x whole; else null.
    const uint8_t* frame = nullptr;
    int whole = 0;
    // Smaller than the frame: palette indices row by row; else empty.
    std::vector<uint8_t> indices;
    // Larger at a fractional scale: each pixel as 0xRRGGBB; else empty.
    std::vector<uint32_t> rgb;

    // Whether every pixel is a palette colour (a whole scale or smaller), and then pixel (x, y)'s.
    bool indexed() const { return frame != nullptr || !indices.empty(); }
    uint8_t index(int x, int y) const {
        if (frame) return frame[static_cast<std::size_t>(y / whole) * SURFACE_WIDTH + static_cast<std::size_t>(x / whole)] & 0x0F;
        return indices[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)];
    }
};

// How much a palette index matters when pixels are merged: the curve's yellow, then the axes'
// light grey, then the labels' white, then the grid's dark grey, then the black background
// (other colours, which the frame does not use, between the labels and the grid). Higher wins.
int colour_priority(uint8_t index);

// The frame (SURFACE_WIDTH x SURFACE_HEIGHT palette indices) at place.w x place.h: whole x whole
// squares at a whole scale (the frame not copied: it must outlive the picture); below the picture's size each output pixel the index of highest
// colour_priority among the frame pixels its rectangle touches; above it at a fractional scale as
// scale_picture draws it. An empty place gives an empty picture.
TerminalPicture terminal_picture(const uint8_t* frame, const PicturePlace& place);

// The picture's palette indices turned into 32-bit pixels (a window's, or the page's ImageData) at
// the place the size rule gives it: the palette expansion and the scaling, on the CPU.
#pragma once

#include <cstdint>

#include "picture_place.h"

// The 32-bit value each of the 16 palette indices stands for in the destination's own pixel
// format, which holds each channel in a byte of its own.
struct PixelPalette {
    uint32_t colour[16];
};

// out[i] = palette.colour[indices[i] & 15] for i < count.
void expand_indices(const uint8_t* indices, int count, const PixelPalette& palette, uint32_t* out);

// The same by a plain table lookup, one pixel at a time (what expand_indices does where the CPU
// has no byte shuffle: SSSE3 on x86, SIMD128 in WebAssembly).
void expand_indices_plain(const uint8_t* indices, int count, const PixelPalette& palette, uint32_t* out);

// Writes the 640 x 480 picture `indices` into the rectangle `place` of the 32-bit pixels `dst`
// (`pitch` bytes a row), which must lie inside them; nothing outside it is touched. At a whole
// scale each picture pixel becomes a whole x whole block; at a fractional one the picture is
// enlarged by place.enlarge (nearest neighbour) and that scaled linearly to place.w x place.h, as
// a GPU's linear filter samples it at the output pixels' centres: sharp inside each pixel, every
// column as wide as the next, the edges between pixels blended.
void scale_picture(const uint8_t* indices, const PixelPalette& palette, const PicturePlace& place, uint32_t* dst,
                   int pitch);

// The same one pixel at a time, without the CPU's vector lanes: the pixels scale_picture gives on
// every CPU.
void scale_picture_plain(const uint8_t* indices, const PixelPalette& palette, const PicturePlace& place, uint32_t* dst,
                         int pitch);

#include "picture_pixels.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <vector>

#include "graphics.h"

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#define KRIVON_X86_VECTORS 1
#elif defined(__wasm_simd128__)
#include <wasm_simd128.h>
#endif

namespace {

#if KRIVON_X86_VECTORS
// The byte planes of the 16 colours: plane b holds byte b of each, for one shuffle each.
struct ColourPlanes {
    __m128i plane[4];
};

__attribute__((target("ssse3"))) ColourPlanes colour_planes(const PixelPalette& palette) {
    alignas(16) uint8_t planes[4][16];
    for (int i = 0; i < 16; ++i) {
        for (int b = 0; b < 4; ++b) planes[b][i] = static_cast<uint8_t>(palette.colour[i] >> (8 * b));
    }
    ColourPlanes made;
    for (int b = 0; b < 4; ++b) made.plane[b] = _mm_load_si128(reinterpret_cast<const __m128i*>(planes[b]));
    return made;
}

// The pixels of sixteen indices, four to a vector, in order.
__attribute__((target("ssse3"), always_inline)) inline void expand_sixteen(const ColourPlanes& c, const uint8_t* indices,
                                                                           __m128i (&pixels)[4]) {
    const __m128i index = _mm_and_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(indices)), _mm_set1_epi8(0x0F));
    const __m128i b0 = _mm_shuffle_epi8(c.plane[0], index), b1 = _mm_shuffle_epi8(c.plane[1], index);
    const __m128i b2 = _mm_shuffle_epi8(c.plane[2], index), b3 = _mm_shuffle_epi8(c.plane[3], index);
    const __m128i low01 = _mm_unpacklo_epi8(b0, b1), high01 = _mm_unpackhi_epi8(b0, b1);
    const __m128i low23 = _mm_unpacklo_epi8(b2, b3), high23 = _mm_unpackhi_epi8(b2, b3);
    pixels[0] = _mm_unpacklo_epi16(low01, low23);
    pixels[1] = _mm_unpackhi_epi16(low01, low23);
    pixels[2] = _mm_unpacklo_epi16(high01, high23);
    pixels[3] = _mm_unpackhi_epi16(high01, high23);
}

// Four pixels into the window's row: through the cache, or past it (streamed).
__attribute__((target("ssse3"), always_inline)) inline void store_four(__m128i* at, __m128i pixels, bool streamed) {
    if (streamed) {
        _mm_stream_si128(at, pixels);
    } else {
        _mm_storeu_si128(at, pixels);
    }
}

// Sixteen indices at a time: each byte of the 16 colours is one shuffle table. Streamed: into a
// window's row, stored past the cache from the first pixel on 16 bytes on (the caller fences those
// stores, _mm_sfence, before the pixels are shown).
template <bool streamed>
__attribute__((target("ssse3"))) void expand_ssse3(const uint8_t* indices, int count, const PixelPalette& palette,
                                                   uint32_t* out) {
    int i = 0;
    if constexpr (streamed) {
        for (; i < count && reinterpret_cast<uintptr_t>(out + i) % 16 != 0; ++i) out[i] = palette.colour[indices[i] & 15];
    }
    const ColourPlanes planes = colour_planes(palette);
    for (; i + 16 <= count; i += 16) {
        __m128i pixels[4];
        expand_sixteen(planes, indices + i, pixels);
        auto* to = reinterpret_cast<__m128i*>(out + i);
        for (int v = 0; v < 4; ++v) store_four(to + v, pixels[v], streamed);
    }
    expand_indices_plain(indices + i, count - i, palette, out + i);
}

// Each of `count` indices as two pixels side by side, in the row `upper` and in the row `lower`:
// a picture row at twice its size in one pass, without reading back the first row for the second.
// Where both rows start on 16 bytes (or on 8, after one index), the vectors are stored past the
// cache (the rows are megabytes the window system reads next, not this program); the caller
// fences those stores (_mm_sfence) before the pixels are shown.
__attribute__((target("ssse3"))) void expand_twice_ssse3(const uint8_t* indices, int count, const PixelPalette& palette,
                                                         uint32_t* upper, uint32_t* lower) {
    const auto misaligned = [](const uint32_t* row) { return reinterpret_cast<uintptr_t>(row) % 16; };
    int i = 0;
    if (misaligned(upper) == 8 && misaligned(lower) == 8 && count > 0) {
        upper[0] = upper[1] = lower[0] = lower[1] = palette.colour[indices[0] & 15];
        i = 1;
    }
    const bool streamed = misaligned(upper + 2 * i) == 0 && misaligned(lower + 2 * i) == 0;
    const ColourPlanes planes = colour_planes(palette);
    for (; i + 16 <= count; i += 16) {
        __m128i pixels[4];
        expand_sixteen(planes, indices + i, pixels);
        auto* up = reinterpret_cast<__m128i*>(upper + 2 * i);
        auto* low = reinterpret_cast<__m128i*>(lower + 2 * i);
        for (int v = 0; v < 4; ++v) {
            const __m128i first = _mm_unpacklo_epi32(pixels[v], pixels[v]);
            const __m128i second = _mm_unpackhi_epi32(pixels[v], pixels[v]);
            store_four(up + 2 * v, first, streamed);
            store_four(up + 2 * v + 1, second, streamed);
            store_four(low + 2 * v, first, streamed);
            store_four(low + 2 * v + 1, second, streamed);
        }
    }
    for (; i < count; ++i) upper[2 * i] = upper[2 * i + 1] = lower[2 * i] = lower[2 * i + 1] = palette.colour[indices[i] & 15];
}

const bool has_ssse3 = __builtin_cpu_supports("ssse3");
#elif defined(__wasm_simd128__)
// The same shuffles in WebAssembly, where the page's engine has them whenever the module loads.
void expand_simd128(const uint8_t* indices, int count, const PixelPalette& palette, uint32_t* out) {
    uint8_t planes[4][16];
    for (int i = 0; i < 16; ++i) {
        for (int b = 0; b < 4; ++b) planes[b][i] = static_cast<uint8_t>(palette.colour[i] >> (8 * b));
    }
    const v128_t p0 = wasm_v128_load(planes[0]), p1 = wasm_v128_load(planes[1]);
    const v128_t p2 = wasm_v128_load(planes[2]), p3 = wasm_v128_load(planes[3]);
    const v128_t low_four = wasm_i8x16_splat(0x0F);
    int i = 0;
    for (; i + 16 <= count; i += 16) {
        const v128_t index = wasm_v128_and(wasm_v128_load(indices + i), low_four);
        const v128_t b0 = wasm_i8x16_swizzle(p0, index), b1 = wasm_i8x16_swizzle(p1, index);
        const v128_t b2 = wasm_i8x16_swizzle(p2, index), b3 = wasm_i8x16_swizzle(p3, index);
        const v128_t low01 = wasm_i8x16_shuffle(b0, b1, 0, 16, 1, 17, 2, 18, 3, 19, 4, 20, 5, 21, 6, 22, 7, 23);
        const v128_t high01 = wasm_i8x16_shuffle(b0, b1, 8, 24, 9, 25, 10, 26, 11, 27, 12, 28, 13, 29, 14, 30, 15, 31);
        const v128_t low23 = wasm_i8x16_shuffle(b2, b3, 0, 16, 1, 17, 2, 18, 3, 19, 4, 20, 5, 21, 6, 22, 7, 23);
        const v128_t high23 = wasm_i8x16_shuffle(b2, b3, 8, 24, 9, 25, 10, 26, 11, 27, 12, 28, 13, 29, 14, 30, 15, 31);
        wasm_v128_store(out + i, wasm_i16x8_shuffle(low01, low23, 0, 8, 1, 9, 2, 10, 3, 11));
        wasm_v128_store(out + i + 4, wasm_i16x8_shuffle(low01, low23, 4, 12, 5, 13, 6, 14, 7, 15));
        wasm_v128_store(out + i + 8, wasm_i16x8_shuffle(high01, high23, 0, 8, 1, 9, 2, 10, 3, 11));
        wasm_v128_store(out + i + 12, wasm_i16x8_shuffle(high01, high23, 4, 12, 5, 13, 6, 14, 7, 15));
    }
    expand_indices_plain(indices + i, count - i, palette, out + i);
}
#endif

#if KRIVON_X86_VECTORS || defined(__wasm_simd128__)
// Eight 16-bit lanes, two channels of each of four pixels: GCC and Clang both take these, as SSE on
// x86 and SIMD128 in WebAssembly. Without them the same code runs one pixel at a time.
#define KRIVON_PIXEL_LANES 1
typedef uint16_t Lanes __attribute__((vector_size(16)));

Lanes load_lanes(const uint32_t* four) {
    Lanes l;
    std::memcpy(&l, four, sizeof l);
    return l;
}

void store_lanes(uint32_t* four, Lanes l) { std::memcpy(four, &l, sizeof l); }

// blend() of four pixels, each with the weight in its two lanes: every channel a * (256 - w) + b * w,
// at most 255 * 256, fits its lane.
Lanes blend_lanes(Lanes a, Lanes b, Lanes w) {
    const Lanes v = 256 - w;
    const Lanes low = ((a & 0xFF) * v + (b & 0xFF) * w) >> 8;
    const Lanes high = ((a >> 8) * v + (b >> 8) * w) & 0xFF00;
    return low | high;
}

// The bytes of `four` that `mask` names, as a byte shuffle does (SSSE3, SIMD128's swizzle).
#if KRIVON_X86_VECTORS
#define KRIVON_PICKS __attribute__((target("ssse3")))
KRIVON_PICKS Lanes pick(Lanes four, Lanes mask) {
    return reinterpret_cast<Lanes>(_mm_shuffle_epi8(reinterpret_cast<__m128i>(four), reinterpret_cast<__m128i>(mask)));
}
#else
#define KRIVON_PICKS
Lanes pick(Lanes four, Lanes mask) {
    return reinterpret_cast<Lanes>(wasm_i8x16_swizzle(reinterpret_cast<v128_t>(four), reinterpret_cast<v128_t>(mask)));
}
#endif
#endif

// The output pixels along an axis: for each, the two picture pixels its sample lies between and the
// second's weight in 1/256 (0 where both are the same pixel, inside it). Enlarged (the outputs at
// least as many as the picture's pixels), four outputs lie over at most four pixels side by side
// from the first's: for each four, that pixel, which bytes of the four make each output's first
// pixel (the next four's make its second), and the weights, each twice for the lanes of its pixel.
struct Taps {
    std::vector<int> first, second, weight;
    std::vector<int> four_from;
    std::vector<uint8_t> four_bytes;
    std::vector<uint16_t> four_weights;
};

// The taps of `out_length` output pixels over `length` picture pixels enlarged by `enlarge`: the
// sample of output pixel o lies at (o + 1/2) * length * enlarge / out_length - 1/2 enlarged pixels.
Taps taps(int out_length, int length, int enlarge) {
    const auto n = static_cast<size_t>(out_length);
    Taps made{std::vector<int>(n), std::vector<int>(n), std::vector<int>(n), {}, {}, {}};
    const int64_t enlarged = int64_t{length} * enlarge;
    for (size_t o = 0; o < n; ++o) {
        const int64_t at = std::max<int64_t>((2 * int64_t(o) + 1) * enlarged * 256 / (2 * int64_t{out_length}) - 128, 0);
        const int64_t i0 = at >> 8, i1 = std::min(i0 + 1, enlarged - 1);
        const int first = static_cast<int>(i0 / enlarge), second = static_cast<int>(i1 / enlarge);
        made.first[o] = first;
        made.second[o] = second;
        made.weight[o] = first == second ? 0 : static_cast<int>(at & 255);
    }
    if (out_length < length) return made;  // made smaller: pixel by pixel
    for (size_t o = 0; o + 4 <= n; o += 4) {
        const int from = made.first[o];
        made.four_from.push_back(from);
        for (size_t k = 0; k < 4; ++k) {
            const auto byte = static_cast<uint8_t>(4 * (made.first[o + k] - from));
            for (uint8_t b = 0; b < 4; ++b) made.four_bytes.push_back(static_cast<uint8_t>(byte + b));
            const auto w = static_cast<uint16_t>(made.weight[o + k]);
            made.four_weights.insert(made.four_weights.end(), {w, w});
        }
    }
    return made;
}

// a + (b - a) * weight / 256 in each byte, rounded down.
uint32_t blend(uint32_t a, uint32_t b, int weight) {
    if (weight == 0 || a == b) return a;  // inside a pixel, or inside a run of one colour
    const auto w = static_cast<uint32_t>(weight), v = 256 - w;
    const uint32_t even = (((a & 0x00FF00FFu) * v + (b & 0x00FF00FFu) * w) >> 8) & 0x00FF00FFu;
    const uint32_t odd = ((((a >> 8) & 0x00FF00FFu) * v + ((b >> 8) & 0x00FF00FFu) * w) >> 8) & 0x00FF00FFu;
    return even | odd << 8;
}

// How a picture is scaled: with the CPU's vector lanes where it has them (four pixels at a time), or
// one pixel at a time. Both give the same pixels.
enum class Scaling { vectors, plain };

// out[x] = blend(a[x], b[x], weight) for x < count.
void blend_rows(const uint32_t* a, const uint32_t* b, int weight, int count, uint32_t* out, Scaling how) {
    int x = 0;
#if KRIVON_PIXEL_LANES
    if (how == Scaling::vectors) {
        const Lanes w = Lanes{} + static_cast<uint16_t>(weight);
        for (; x + 4 <= count; x += 4) store_lanes(out + x, blend_lanes(load_lanes(a + x), load_lanes(b + x), w));
    }
#endif
    for (; x < count; ++x) out[x] = blend(a[x], b[x], weight);
}

// A picture row scaled to the output's width, pixel by pixel, from four at a time on.
void scale_row_from(const uint32_t* expanded, const Taps& across, int from, uint32_t* out) {
    const int count = static_cast<int>(across.first.size());
    for (int o = from; o < count; ++o) {
        const auto i = size_t(o);
        out[o] = blend(expanded[across.first[i]], expanded[across.second[i]], across.weight[i]);
    }
}

#if KRIVON_PIXEL_LANES
// The same four pixels at a time: each four's first pixels picked from the four picture pixels
// from its first's, their second from the four after that one (`expanded` has four pixels more).
KRIVON_PICKS void scale_row_in_fours(const uint32_t* expanded, const Taps& across, uint32_t* out) {
    const size_t fours = across.four_from.size();
    for (size_t f = 0; f < fours; ++f) {
        const uint32_t* at = expanded + across.four_from[f];
        Lanes bytes, weights;
        std::memcpy(&bytes, &across.four_bytes[16 * f], sizeof bytes);
        std::memcpy(&weights, &across.four_weights[8 * f], sizeof weights);
        store_lanes(out + 4 * f, blend_lanes(pick(load_lanes(at), bytes), pick(load_lanes(at + 1), bytes), weights));
    }
    scale_row_from(expanded, across, static_cast<int>(4 * fours), out);
}
#endif

// A picture row scaled to the output's width; `expanded` has four pixels more.
void scale_row(const uint32_t* expanded, const Taps& across, uint32_t* out, Scaling how) {
#if KRIVON_PIXEL_LANES
#if KRIVON_X86_VECTORS
    const bool picks = has_ssse3;
#else
    const bool picks = true;
#endif
    if (how == Scaling::vectors && picks && !across.four_from.empty()) {
        scale_row_in_fours(expanded, across, out);
        return;
    }
#endif
    scale_row_from(expanded, across, 0, out);
}

uint32_t* row_at(uint32_t* dst, int pitch, int y) {
    return reinterpret_cast<uint32_t*>(reinterpret_cast<uint8_t*>(dst) + static_cast<ptrdiff_t>(y) * pitch);
}

void expand_row(const uint8_t* indices, const PixelPalette& palette, uint32_t* out, Scaling how) {
    if (how == Scaling::vectors) {
        expand_indices(indices, SURFACE_WIDTH, palette, out);
    } else {
        expand_indices_plain(indices, SURFACE_WIDTH, palette, out);
    }
}

// Each pixel of a picture row k times, side by side; a fixed k lets the compiler unroll it.
template <int k>
void widen(const uint32_t (&row)[SURFACE_WIDTH], uint32_t* out) {
    for (int x = 0; x < SURFACE_WIDTH; ++x) {
        for (int i = 0; i < k; ++i) out[x * k + i] = row[x];
    }
}

void widen(const uint32_t (&row)[SURFACE_WIDTH], uint32_t* out, int k) {
    for (const uint32_t c : row) {
        for (int i = 0; i < k; ++i) *out++ = c;
    }
}

void scale_whole(const uint8_t* indices, const PixelPalette& palette, const PicturePlace& place, uint32_t* dst,
                 int pitch, Scaling how) {
    const int k = place.whole;
#if KRIVON_X86_VECTORS
    // The window's pixels written once and not read again here, the rows as they are or twice as
    // large in one pass.
    if ((k == 1 || k == 2) && how == Scaling::vectors && has_ssse3) {
        for (int y = 0; y < SURFACE_HEIGHT; ++y) {
            const uint8_t* row = indices + y * SURFACE_WIDTH;
            uint32_t* first = row_at(dst, pitch, place.y + k * y) + place.x;
            if (k == 1) {
                expand_ssse3<true>(row, SURFACE_WIDTH, palette, first);
            } else {
                expand_twice_ssse3(row, SURFACE_WIDTH, palette, first, row_at(dst, pitch, place.y + 2 * y + 1) + place.x);
            }
        }
        _mm_sfence();
        return;
    }
#endif
    uint32_t expanded[SURFACE_WIDTH];
    for (int y = 0; y < SURFACE_HEIGHT; ++y) {
        uint32_t* first = row_at(dst, pitch, place.y + y * k) + place.x;
        if (k == 1) {
            expand_row(indices + y * SURFACE_WIDTH, palette, first, how);
            continue;
        }
        expand_row(indices + y * SURFACE_WIDTH, palette, expanded, how);
        switch (k) {
            case 2: widen<2>(expanded, first); break;
            case 3: widen<3>(expanded, first); break;
            case 4: widen<4>(expanded, first); break;
            default: widen(expanded, first, k);
        }
        for (int r = 1; r < k; ++r) std::memcpy(row_at(dst, pitch, place.y + y * k + r) + place.x, first, sizeof *first * size_t(place.w));
    }
}

void scale_fractional(const uint8_t* indices, const PixelPalette& palette, const PicturePlace& place, uint32_t* dst,
                      int pitch, Scaling how) {
    const Taps across = taps(place.w, SURFACE_WIDTH, place.enlarge);
    const Taps down = taps(place.h, SURFACE_HEIGHT, place.enlarge);
    // The scaled rows of the two picture rows last used, so that each is scaled once.
    std::vector<uint32_t> scaled[2] = {std::vector<uint32_t>(size_t(place.w)), std::vector<uint32_t>(size_t(place.w))};
    int held[2] = {-1, -1};
    uint32_t expanded[SURFACE_WIDTH + 4] = {};  // four more for the last four outputs' picks
    auto scaled_row = [&](int y) -> const uint32_t* {
        for (int s = 0; s < 2; ++s) {
            if (held[s] == y) return scaled[s].data();
        }
        const int s = held[0] < held[1] ? 0 : 1;  // rows only move down: the older is the lower number
        expand_row(indices + y * SURFACE_WIDTH, palette, expanded, how);
        scale_row(expanded, across, scaled[s].data(), how);
        held[s] = y;
        return scaled[s].data();
    };
    for (int o = 0; o < place.h; ++o) {
        const auto d = size_t(o);
        uint32_t* out = row_at(dst, pitch, place.y + o) + place.x;
        const uint32_t* upper = scaled_row(down.first[d]);
        if (down.weight[d] == 0) {
            std::memcpy(out, upper, sizeof *out * size_t(place.w));
            continue;
        }
        blend_rows(upper, scaled_row(down.second[d]), down.weight[d], place.w, out, how);
    }
}

void scale(const uint8_t* indices, const PixelPalette& palette, const PicturePlace& place, uint32_t* dst, int pitch,
           Scaling how) {
    if (place.w <= 0 || place.h <= 0) return;
    if (place.whole > 0) {
        scale_whole(indices, palette, place, dst, pitch, how);
    } else {
        scale_fractional(indices, palette, place, dst, pitch, how);
    }
}

}  // namespace

void expand_indices_plain(const uint8_t* indices, int count, const PixelPalette& palette, uint32_t* out) {
    for (int i = 0; i < count; ++i) out[i] = palette.colour[indices[i] & 15];
}

void expand_indices(const uint8_t* indices, int count, const PixelPalette& palette, uint32_t* out) {
#if KRIVON_X86_VECTORS
    if (has_ssse3) {
        expand_ssse3<false>(indices, count, palette, out);
        return;
    }
#elif defined(__wasm_simd128__)
    expand_simd128(indices, count, palette, out);
    return;
#endif
    expand_indices_plain(indices, count, palette, out);
}

void scale_picture(const uint8_t* indices, const PixelPalette& palette, const PicturePlace& place, uint32_t* dst,
                   int pitch) {
    scale(indices, palette, place, dst, pitch, Scaling::vectors);
}

void scale_picture_plain(const uint8_t* indices, const PixelPalette& palette, const PicturePlace& place, uint32_t* dst,
                         int pitch) {
    scale(indices, palette, place, dst, pitch, Scaling::plain);
}

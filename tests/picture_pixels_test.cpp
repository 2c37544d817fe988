// The window's pixels from the picture: the palette step against a plain lookup, whole scales
// against blocks, and the sharp fractional scale against the linear filter of the enlarged picture.
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

#include "graphics.h"
#include "picture_pixels.h"
#include "picture_place.h"

namespace {

PixelPalette test_palette() {
    PixelPalette p{};
    for (uint32_t i = 0; i < 16; ++i) p.colour[i] = 0xFF000000u | (i * 17u) << 16 | (255 - i * 13u) << 8 | (i * 7u + 3);
    return p;
}

// A picture of runs of random colours, some long, some a pixel wide.
std::vector<uint8_t> test_picture() {
    std::mt19937 rng(5);
    std::vector<uint8_t> picture(SURFACE_WIDTH * SURFACE_HEIGHT);
    for (size_t i = 0; i < picture.size();) {
        const auto colour = static_cast<uint8_t>(rng() % 16);
        const size_t run = rng() % 3 == 0 ? 1 : rng() % 40;
        for (size_t k = 0; k < run && i < picture.size(); ++k) picture[i++] = colour;
    }
    return picture;
}

TEST(PicturePixels, ThePaletteStepIsTheTableLookup) {
    const PixelPalette palette = test_palette();
    std::vector<uint8_t> indices(1000);
    for (size_t i = 0; i < indices.size(); ++i) indices[i] = static_cast<uint8_t>((i * 37 + i / 3) & 0xFF);  // high bits too
    for (const int count : {0, 1, 15, 16, 17, 640, 999}) {
        std::vector<uint32_t> fast(1000, 1), plain(1000, 1);
        expand_indices(indices.data(), count, palette, fast.data());
        expand_indices_plain(indices.data(), count, palette, plain.data());
        EXPECT_EQ(fast, plain) << count << " pixels";
        for (int i = 0; i < count; ++i) ASSERT_EQ(plain[size_t(i)], palette.colour[indices[size_t(i)] & 15]);
    }
}

struct Target {
    int w, h;
    std::vector<uint32_t> pixels;
    Target(int w_, int h_) : w(w_), h(h_), pixels(size_t(w_) * size_t(h_), 0xDEADBEEF) {}
    uint32_t at(int x, int y) const { return pixels[size_t(y) * size_t(w) + size_t(x)]; }
};

TEST(PicturePixels, AWholeScaleMakesBlocksAndTouchesNothingElse) {
    const PixelPalette palette = test_palette();
    const std::vector<uint8_t> picture = test_picture();
    for (const int k : {1, 2, 3, 5}) {
        Target t(SURFACE_WIDTH * k + 7, SURFACE_HEIGHT * k + 5);
        const PicturePlace place{3, 2, SURFACE_WIDTH * k, SURFACE_HEIGHT * k, k, k};
        scale_picture(picture.data(), palette, place, t.pixels.data(), t.w * 4);
        size_t wrong = 0;
        for (int y = 0; y < t.h; ++y) {
            for (int x = 0; x < t.w; ++x) {
                const bool inside = x >= 3 && y >= 2 && x < 3 + place.w && y < 2 + place.h;
                const uint32_t expected =
                    inside ? palette.colour[picture[size_t((y - 2) / k) * SURFACE_WIDTH + size_t((x - 3) / k)]] : 0xDEADBEEF;
                wrong += t.at(x, y) != expected;
            }
        }
        EXPECT_EQ(wrong, 0u) << "scale " << k;
    }
}

// The enlarged picture sampled linearly at each output pixel's centre, in doubles.
uint32_t filtered(const std::vector<uint8_t>& picture, const PixelPalette& palette, const PicturePlace& place, int ox,
                  int oy) {
    const int e = place.enlarge;
    auto axis = [e](int o, int out, int length, int& a, int& b, double& f) {
        const double u = std::max((o + 0.5) * length * e / out - 0.5, 0.0);
        const int i0 = int(u), i1 = std::min(i0 + 1, length * e - 1);
        a = i0 / e, b = i1 / e, f = u - i0;
    };
    int x0, x1, y0, y1;
    double fx, fy;
    axis(ox, place.w, SURFACE_WIDTH, x0, x1, fx);
    axis(oy, place.h, SURFACE_HEIGHT, y0, y1, fy);
    auto c = [&](int x, int y) { return palette.colour[picture[size_t(y) * SURFACE_WIDTH + size_t(x)]]; };
    uint32_t out = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        auto ch = [&](int x, int y) { return double((c(x, y) >> shift) & 0xFF); };
        const double top = ch(x0, y0) * (1 - fx) + ch(x1, y0) * fx, bottom = ch(x0, y1) * (1 - fx) + ch(x1, y1) * fx;
        out |= uint32_t(std::lround(top * (1 - fy) + bottom * fy)) << shift;
    }
    return out;
}

TEST(PicturePixels, AFractionalScaleIsTheLinearFilterOfTheEnlargedPicture) {
    const PixelPalette palette = test_palette();
    const std::vector<uint8_t> picture = test_picture();
    for (const auto& space : {std::pair{1366, 768}, std::pair{1000, 700}, std::pair{500, 400}, std::pair{2000, 1300}}) {
        const PicturePlace place = place_picture(space.first, space.second);
        ASSERT_EQ(place.whole, 0);
        Target t(space.first, space.second);
        scale_picture(picture.data(), palette, place, t.pixels.data(), t.w * 4);
        size_t wrong = 0, outside = 0, sharp = 0;
        for (int y = 0; y < t.h; ++y) {
            for (int x = 0; x < t.w; ++x) {
                const bool inside = x >= place.x && y >= place.y && x < place.x + place.w && y < place.y + place.h;
                if (!inside) {
                    outside += t.at(x, y) != 0xDEADBEEF;
                    continue;
                }
                const uint32_t got = t.at(x, y), expected = filtered(picture, palette, place, x - place.x, y - place.y);
                for (int shift = 0; shift < 32; shift += 8) {
                    const int d = int((got >> shift) & 0xFF) - int((expected >> shift) & 0xFF);
                    if (d > 3 || d < -3) {
                        ++wrong;
                        break;
                    }
                }
                sharp += got == expected;
            }
        }
        EXPECT_EQ(wrong, 0u) << space.first << " x " << space.second;
        EXPECT_EQ(outside, 0u) << space.first << " x " << space.second;
        if (place.enlarge >= 2) {
            EXPECT_GT(sharp, size_t(place.w) * size_t(place.h) / 2) << "most pixels lie inside one picture pixel";
        }
    }
}

// The vector lanes (SSE2 here, SIMD128 in the page: the same code) give the plain code's pixels
// exactly, at every place the size rule gives and at odd sizes and places of their own, whole and
// fractional, on a picture of random runs and on one of random single pixels.
TEST(PicturePixels, TheVectorLanesGiveThePlainPixels) {
    const PixelPalette palette = test_palette();
    std::vector<uint8_t> speckled(SURFACE_WIDTH * SURFACE_HEIGHT);
    std::mt19937 rng(11);
    for (uint8_t& p : speckled) p = static_cast<uint8_t>(rng());  // high bits too
    std::vector<PicturePlace> places;
    for (int w = 480; w <= 2600; w += 37) places.push_back(place_picture(w, w * 3 / 4 + int(rng() % 200) - 100));
    for (const int e : {2, 3, 4, 6}) {
        for (int i = 0; i < 6; ++i) {
            const int w = SURFACE_WIDTH * (e - 1) + 1 + int(rng() % (SURFACE_WIDTH - 1));
            places.push_back({int(rng() % 5), int(rng() % 3), w, int(rng() % 4) + w * 3 / 4 - 1, 0, e});
        }
    }
    size_t fractional = 0;
    for (const std::vector<uint8_t>& picture : {test_picture(), speckled}) {
        for (const PicturePlace& place : places) {
            const int w = place.x + place.w + 3, h = place.y + place.h + 2;
            Target vectors(w, h), plain(w, h);
            scale_picture(picture.data(), palette, place, vectors.pixels.data(), w * 4);
            scale_picture_plain(picture.data(), palette, place, plain.pixels.data(), w * 4);
            size_t differing = 0;
            for (size_t i = 0; i < plain.pixels.size(); ++i) differing += vectors.pixels[i] != plain.pixels[i];
            EXPECT_EQ(differing, 0u) << place.w << " x " << place.h << " at " << place.x << ", " << place.y
                                     << " enlarged " << place.enlarge;
            fractional += place.whole == 0;
        }
    }
    EXPECT_GT(fractional, 100u);
}

// At its own size and at twice it, each picture row is written straight into its window rows,
// with stores that depend on where the rows start: every start in 16 bytes (the picture's left
// edge at each of four pixels, rows of a width of each remainder) gives the plain pixels, and
// nothing beside them.
TEST(PicturePixels, OnceAndTwiceItsSizeGiveThePlainPixelsAtEveryAlignment) {
    const PixelPalette palette = test_palette();
    std::vector<uint8_t> speckled(SURFACE_WIDTH * SURFACE_HEIGHT);
    std::mt19937 rng(29);
    for (uint8_t& p : speckled) p = static_cast<uint8_t>(rng());  // high bits too
    for (const std::vector<uint8_t>& picture : {test_picture(), speckled}) {
        for (const int k : {1, 2}) {
            for (int left = 0; left < 4; ++left) {
                for (int right = 0; right < 4; ++right) {
                    const PicturePlace place{left, 1, k * SURFACE_WIDTH, k * SURFACE_HEIGHT, k, k};
                    const int w = left + place.w + right, h = place.h + 2;
                    Target scaled(w, h), plain(w, h);
                    scale_picture(picture.data(), palette, place, scaled.pixels.data(), w * 4);
                    scale_picture_plain(picture.data(), palette, place, plain.pixels.data(), w * 4);
                    size_t differing = 0;
                    for (size_t i = 0; i < plain.pixels.size(); ++i) differing += scaled.pixels[i] != plain.pixels[i];
                    EXPECT_EQ(differing, 0u) << "scale " << k << ", left edge at " << left << ", " << right
                                             << " pixels right of the picture";
                }
            }
        }
    }
}

}  // namespace

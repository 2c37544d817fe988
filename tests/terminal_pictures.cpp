/*
 * Turns the pictures a terminal would be sent back into pixel values and holds them to strict
 * rules on the way, so that they can be compared with an expected frame. decode_sixel and
 * decode_png each fill a DecodedPicture and report trouble in its error text; kitty_payload
 * rebuilds the bytes of a base64 transfer, a form decode_png accepts. frame_of passes on such an
 * error or shrinks a scaled picture to one byte per surface pixel, and differences puts into words
 * where two such frames disagree.
 */
#include "terminal_pictures.h"

#include <png.h>

#include <cmath>
#include <cstring>

#include "graphics.h"
#include "palette.h"
#include "sixel_image.h"

namespace {

// Leaves i on the first character it does not take, and gives 0 without moving when there is no
// digit or i is past the end, so callers may step over separators unchecked. The bound is tested
// before each digit, so the result stays below 10000000 and cannot overflow an int; digits after
// that stay unread.
int read_number(std::string_view s, size_t& i) {
    int n = 0;
    while (i < s.size() && s[i] >= '0' && s[i] <= '9' && n < 1000000) n = n * 10 + (s[i++] - '0');
    return n;
}

// The read position libpng hands back to read_bytes on every call. It only borrows the vector,
// which must outlive the decoding.
struct ReadState {
    const std::vector<uint8_t>* bytes;
    size_t at = 0;
};

void read_bytes(png_structp png, png_bytep out, size_t length) {
    auto* state = static_cast<ReadState*>(png_get_io_ptr(png));
    // png_error does not return: it jumps to the setjmp in decode_png, so the copy below never
    // runs past the end of the bytes.
    if (state->at + length > state->bytes->size()) png_error(png, "truncated");
    std::memcpy(out, state->bytes->data() + state->at, length);
    state->at += length;
}

}  // namespace

DecodedPicture decode_sixel(std::string_view s) {
    DecodedPicture picture;
    const size_t q = s.find('q');
    // The order matters: only a string that starts with the two bytes of ESC P gets as far as
    // s.size() - 2, which would wrap around for a shorter one.
    if (s.substr(0, 2) != "\x1bP" || q == std::string_view::npos || s.substr(s.size() - 2) != "\x1b\\") {
        picture.error = "not a sixel string";
        return picture;
    }
    size_t i = q + 1;
    if (i < s.size() && s[i] == '"') {
        ++i;
        read_number(s, i);
        ++i;
        read_number(s, i);
        ++i;
        picture.width = read_number(s, i);
        ++i;
        picture.height = read_number(s, i);
    }
    if (picture.width <= 0 || picture.height <= 0) {
        picture.error = "no raster attributes";
        return picture;
    }
    // The whole introducer is compared, so an equivalent spelling with a parameter left out is
    // refused too.
    if (s.substr(0, q + 1) != "\x1bP0;1;0q") {
        picture.error = "not P2 = 1 (pixels left unset keep the black of the cells under them)";
        return picture;
    }
    // Unpainted pixels read as 0, the same as pixels painted with register 0; only the unset flags
    // tell the two apart.
    picture.indices.assign(static_cast<size_t>(picture.width) * static_cast<size_t>(picture.height), 0);
    picture.registers.assign(256, {-1, -1, -1});
    picture.unset.assign(picture.indices.size(), true);
    int colour = 0, x = 0, band = 0;
    bool defined[256] = {};
    // Leaves out the closing ESC \, which the loop would otherwise report as an unexpected byte.
    const size_t end = s.size() - 2;
    while (i < end) {
        const char ch = s[i];
        if (ch == '#') {
            ++i;
            const int n = read_number(s, i);
            if (i < end && s[i] == ';') {
                ++i;
                const int space = read_number(s, i);
                int v[3] = {};
                for (int& c : v) {
                    ++i;
                    c = read_number(s, i);
                }
                // The mask keeps the lookup in range before n has been checked; for registers
                // above 15 the entry found is not compared.
                const Rgb want = vga_palette[static_cast<size_t>(n) & 15];
                // Each channel of a palette register as the nearest whole percent of its palette value.
                const auto percent = [](uint8_t channel) { return static_cast<int>(std::lround(channel * 100.0 / 255.0)); };
                if (n > 255 || space != 2 ||
                    (n <= 15 && (v[0] != percent(want.r) || v[1] != percent(want.g) || v[2] != percent(want.b)))) {
                    picture.error = "register " + std::to_string(n) + " is not its palette colour";
                    return picture;
                }
                if (v[0] > 100 || v[1] > 100 || v[2] > 100) {
                    picture.error = "register " + std::to_string(n) + " beyond 100 %";
                    return picture;
                }
                defined[n] = true;
                picture.registers[static_cast<size_t>(n)] = {v[0], v[1], v[2]};
            }
            // Reached with or without a definition: "#3" alone selects register 3, while
            // "#3;2;r;g;b" sets it and selects it.
            colour = n;
        } else if (ch == '$') {
            // Back to the left edge of the same band, so that another colour can be laid over it;
            // where two colours set the same pixel, the later one stays.
            x = 0;
            ++i;
        } else if (ch == '-') {
            x = 0;
            band += 6;
            ++i;
        } else if (ch == '!' || (ch >= '?' && ch <= '~')) {
            int count = 1;
            if (ch == '!') {
                ++i;
                count = read_number(s, i);
            }
            if (i >= end || s[i] < '?' || s[i] > '~') {
                picture.error = "a repeat without its character";
                return picture;
            }
            // Drawing starts with register 0 selected but not defined, so data that comes before
            // any colour definition fails here.
            if (!defined[colour & 255]) {
                picture.error = "colour register " + std::to_string(colour) + " used before it is set";
                return picture;
            }
            // Six bits, the lowest being the top row of the band: '?' gives 0 and only moves x on,
            // '@' gives 1 and paints the top pixel, '~' gives 63 and paints all six. "!12~" fills
            // a block 12 wide and 6 high.
            const int bits = s[i++] - '?';
            for (int k = 0; k < count; ++k, ++x) {
                for (int r = 0; r < 6; ++r) {
                    if (!(bits >> r & 1)) continue;
                    // Only set bits are tested, so a band may reach below a height that is not a
                    // multiple of 6 as long as nothing is painted there.
                    if (x >= picture.width || band + r >= picture.height) {
                        picture.error = "a pixel outside the raster";
                        return picture;
                    }
                    const size_t at = static_cast<size_t>(band + r) * static_cast<size_t>(picture.width) + static_cast<size_t>(x);
                    picture.indices[at] = colour;
                    picture.unset[at] = false;
                }
            }
        } else {
            picture.error = std::string("unexpected byte in a sixel image: ") + std::to_string(ch);
            return picture;
        }
    }
    // A graphics newline after the last band moves the cursor below the picture: at the bottom of
    // the screen, the screen scrolls.
    if (band >= picture.height) picture.error = "a '-' after the last band";
    return picture;
}

DecodedPicture decode_png(const std::vector<uint8_t>& bytes) {
    DecodedPicture picture;
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    ReadState state{&bytes};
    std::vector<uint8_t> row;
    // Every libpng failure lands here, including the png_error calls in read_bytes and below.
    // Their own messages do not reach the caller, and the reset drops rows decoded before the
    // failure.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        picture = {};
        picture.error = "not a readable PNG";
        return picture;
    }
    png_set_read_fn(png, &state, read_bytes);
    png_read_info(png, info);
    const int type = png_get_color_type(png, info);
    if (type == PNG_COLOR_TYPE_RGB && png_get_bit_depth(png, info) == 8) {
        picture.width = static_cast<int>(png_get_image_width(png, info));
        picture.height = static_cast<int>(png_get_image_height(png, info));
        row.resize(static_cast<size_t>(picture.width) * 3);
        for (int y = 0; y < picture.height; ++y) {
            png_read_row(png, row.data(), nullptr);
            // Packs three bytes into one number: 170, 85, 0 becomes 0xAA5500.
            for (size_t x = 0; x < row.size(); x += 3) picture.indices.push_back(row[x] << 16 | row[x + 1] << 8 | row[x + 2]);
        }
        png_read_end(png, nullptr);
        png_destroy_read_struct(&png, &info, nullptr);
        return picture;
    }
    if (type != PNG_COLOR_TYPE_PALETTE) png_error(png, "neither a palette PNG nor 8-bit RGB");
    png_colorp colours = nullptr;
    int count = 0;
    png_get_PLTE(png, info, &colours, &count);
    // Entries from 16 on are not compared, and a shorter palette passes if the entries it has
    // match.
    for (int c = 0; c < count && c < 16; ++c) {
        const Rgb want = vga_palette[static_cast<size_t>(c)];
        if (colours[c].red != want.r || colours[c].green != want.g || colours[c].blue != want.b) {
            png_error(png, "a palette entry that is not the surface's colour");
        }
    }
    // Must come before the first row is read: it spreads pixels of 1, 2 or 4 bits to a byte each,
    // which is what makes a row buffer of width bytes match the indices.
    png_set_packing(png);
    picture.width = static_cast<int>(png_get_image_width(png, info));
    picture.height = static_cast<int>(png_get_image_height(png, info));
    row.resize(static_cast<size_t>(picture.width));
    picture.indices.reserve(static_cast<size_t>(picture.width) * static_cast<size_t>(picture.height));
    for (int y = 0; y < picture.height; ++y) {
        png_read_row(png, row.data(), nullptr);
        picture.indices.insert(picture.indices.end(), row.begin(), row.end());
    }
    png_read_end(png, nullptr);
    png_destroy_read_struct(&png, &info, nullptr);
    return picture;
}

std::vector<uint8_t> kitty_payload(const std::vector<std::string>& pieces) {
    std::string joined;
    for (const std::string& p : pieces) joined += p;
    std::vector<uint8_t> out;
    uint32_t bits = 0;
    int have = 0;
    for (const char ch : joined) {
        int v;
        if (ch >= 'A' && ch <= 'Z') v = ch - 'A';
        else if (ch >= 'a' && ch <= 'z') v = ch - 'a' + 26;
        else if (ch >= '0' && ch <= '9') v = ch - '0' + 52;
        else if (ch == '+') v = 62;
        else if (ch == '/') v = 63;
        else continue;  // padding
        // Old bits drift out at the top of the word harmlessly, as only the lowest have bits are
        // still wanted. For "TW", 19 and 22 make 1238 with 12 bits held; shifted right by 4 that
        // gives 77, and 4 bits wait for the next character. Fewer than 8 bits left at the end are
        // dropped.
        bits = bits << 6 | static_cast<uint32_t>(v);
        have += 6;
        if (have >= 8) {
            have -= 8;
            out.push_back(static_cast<uint8_t>(bits >> have));
        }
    }
    return out;
}

// Writes error only on failure, so the caller should pass in an empty string if it tells success
// by that.
std::vector<uint8_t> frame_of(const DecodedPicture& picture, int scale, std::string& error) {
    if (!picture.error.empty()) {
        error = picture.error;
        return {};
    }
    if (picture.width != SURFACE_WIDTH * scale || picture.height != SURFACE_HEIGHT * scale) {
        error = "a picture of " + std::to_string(picture.width) + " x " + std::to_string(picture.height) + " at scale " +
                std::to_string(scale);
        return {};
    }
    std::vector<uint8_t> frame(static_cast<size_t>(SURFACE_WIDTH) * SURFACE_HEIGHT);
    for (int y = 0; y < picture.height; ++y) {
        for (int x = 0; x < picture.width; ++x) {
            const int v = picture.indices[static_cast<size_t>(y) * static_cast<size_t>(picture.width) + static_cast<size_t>(x)];
            uint8_t& f = frame[static_cast<size_t>(y / scale) * SURFACE_WIDTH + static_cast<size_t>(x / scale)];
            if (v < 0) {
                error = "pixel (" + std::to_string(x) + ", " + std::to_string(y) + ") is not painted";
                return {};
            }
            // Row order reaches the top left pixel of each square first; it sets the value and the
            // others must equal it. At scale 2, pixel (5, 3) belongs to frame pixel (2, 1) and is
            // compared with what (4, 2) stored.
            if (x % scale == 0 && y % scale == 0) {
                f = static_cast<uint8_t>(v);
            } else if (f != v) {
                error = "the square of pixel (" + std::to_string(x / scale) + ", " + std::to_string(y / scale) +
                        ") is not of one colour";
                return {};
            }
        }
    }
    return frame;
}

std::string differences(const std::vector<uint8_t>& actual, const std::vector<uint8_t>& expected) {
    // Also keeps expected[i] in range in the loop below.
    if (actual.size() != expected.size()) {
        return std::to_string(actual.size()) + " pixels instead of " + std::to_string(expected.size());
    }
    std::string out;
    int count = 0;
    for (size_t i = 0; i < actual.size(); ++i) {
        if (actual[i] == expected[i]) continue;
        // All differences are counted, but only the first five are spelled out, to keep the
        // message short when a whole frame is wrong.
        if (++count <= 5) {
            out += " (" + std::to_string(i % SURFACE_WIDTH) + ", " + std::to_string(i / SURFACE_WIDTH) + "): " +
                   std::to_string(actual[i]) + " instead of " + std::to_string(expected[i]) + ';';
        }
    }
    return count == 0 ? std::string() : std::to_string(count) + " pixels differ:" + out;
}

#include "kitty_image.h"

#include <png.h>

#include <algorithm>

#include "graphics.h"
#include "palette.h"

namespace {

constexpr size_t piece_size = 4096;

void append_bytes(png_structp png, png_bytep data, size_t length) {
    auto* out = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + length);
}

void no_flush(png_structp) {}

}  // namespace

std::vector<uint8_t> picture_png(const TerminalPicture& picture) {
    const int width = picture.width;
    const int height = picture.height;
    const bool indexed = !picture.indices.empty();
    std::vector<uint8_t> out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!info) {
        png_destroy_write_struct(&png, nullptr);
        return {};
    }
    std::vector<uint8_t> row(static_cast<size_t>(width) * (indexed ? 1 : 3));
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return {};
    }
    png_set_write_fn(png, &out, append_bytes, no_flush);
    png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), indexed ? 4 : 8,
                 indexed ? PNG_COLOR_TYPE_PALETTE : PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_color colours[vga_palette.size()];
    for (size_t i = 0; i < vga_palette.size(); ++i) colours[i] = {vga_palette[i].r, vga_palette[i].g, vga_palette[i].b};
    if (indexed) png_set_PLTE(png, info, colours, static_cast<int>(vga_palette.size()));
    // Rows of a palette image repeat whole: no filter; a smoothed one is gradients: each row's best.
    png_set_filter(png, 0, indexed ? PNG_FILTER_NONE : PNG_ALL_FILTERS);
    png_write_info(png, info);
    if (indexed) png_set_packing(png);  // one index a byte in, two a byte in the file
    const size_t w = static_cast<size_t>(width);
    for (int y = 0; y < height; ++y) {
        const size_t at = static_cast<size_t>(y) * w;
        if (indexed) {
            for (size_t x = 0; x < w; ++x) row[x] = picture.indices[at + x] & 0x0F;
        } else {
            for (size_t x = 0; x < w; ++x) {
                const uint32_t c = picture.rgb[at + x];
                row[3 * x] = static_cast<uint8_t>(c >> 16);
                row[3 * x + 1] = static_cast<uint8_t>(c >> 8);
                row[3 * x + 2] = static_cast<uint8_t>(c);
            }
        }
        png_write_row(png, row.data());
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return out;
}

std::string base64(const std::vector<uint8_t>& bytes) {
    static constexpr char digits[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    out.reserve((bytes.size() + 2) / 3 * 4);
    for (size_t i = 0; i < bytes.size(); i += 3) {
        const size_t left = bytes.size() - i;
        const uint32_t v = uint32_t{bytes[i]} << 16 | (left > 1 ? uint32_t{bytes[i + 1]} << 8 : 0) |
                           (left > 2 ? uint32_t{bytes[i + 2]} : 0);
        out += digits[v >> 18 & 63];
        out += digits[v >> 12 & 63];
        out += left > 1 ? digits[v >> 6 & 63] : '=';
        out += left > 2 ? digits[v & 63] : '=';
    }
    return out;
}

std::string kitty_image(const std::vector<uint8_t>& png, int image_id) {
    const std::string data = base64(png);
    std::string out;
    out.reserve(data.size() + data.size() / piece_size * 16 + 64);
    for (size_t at = 0; at < data.size() || at == 0; at += piece_size) {
        const bool last = at + piece_size >= data.size();
        out += "\x1b_G";
        if (at == 0) out += "a=T,f=100,t=d,q=2,C=1,p=1,i=" + std::to_string(image_id) + ',';
        out += last ? "m=0;" : "m=1;";
        out.append(data, at, std::min(piece_size, data.size() - at));
        out += "\x1b\\";
        if (data.empty()) break;
    }
    return out;
}

std::string kitty_delete_image(int image_id) { return "\x1b_Ga=d,d=I,q=2,i=" + std::to_string(image_id) + "\x1b\\"; }

#include "png_file.h"

#include <fcntl.h>
#include <png.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include "palette.h"
#include "write_all.h"

namespace {

// Where libpng's bytes go, and why they did not: what its callbacks share. Nothing in it needs
// destroying, since libpng leaves its callbacks by a long jump.
struct Output {
    int fd = -1;                             // the file written, or -1 for `memory`
    std::vector<uint8_t>* memory = nullptr;  // made and destroyed by the caller of run_libpng
    int write_errno = 0;                     // the system's reason a write failed
    char message[160] = {};                  // libpng's reason
};

void write_data(png_structp png, png_bytep data, size_t length) {
    auto* output = static_cast<Output*>(png_get_io_ptr(png));
    if (output->memory) {
        output->memory->insert(output->memory->end(), data, data + length);
        return;
    }
    output->write_errno = write_all(output->fd, data, length);
    if (output->write_errno != 0) png_error(png, "write failed");
}

void flush_data(png_structp) {}

[[noreturn]] void on_error(png_structp png, png_const_charp message) {
    auto* output = static_cast<Output*>(png_get_error_ptr(png));
    std::snprintf(output->message, sizeof output->message, "%s", message);
    png_longjmp(png, 1);
}

void on_warning(png_structp, png_const_charp) {}  // nothing a warning says changes the file

// Writes `picture` through libpng, with `chunks` as its text and `row` (room for one row of the
// file, one index or three bytes a pixel) for the rows that are scaled. libpng's errors leave this
// function by a long jump back to its setjmp, which skips destructors: nothing here may need one.
// Everything that does (the chunks, the row, the memory written to) belongs to the caller.
bool run_libpng(const PngPicture& picture, png_text* chunks, int chunk_count, uint8_t* row, Output& output) {
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &output, on_error, on_warning);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!info) {
        png_destroy_write_struct(&png, nullptr);
        std::snprintf(output.message, sizeof output.message, "out of memory");
        return false;
    }
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    const bool palette = picture.colours == PngColours::palette;
    const int scale = picture.scale;
    const int width = picture.width * scale, height = picture.height * scale;
    png_set_write_fn(png, &output, write_data, flush_data);
    png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height),
                 palette ? picture.palette_bits : 8, palette ? PNG_COLOR_TYPE_PALETTE : PNG_COLOR_TYPE_RGB,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_color plte[vga_palette.size()];
    for (size_t i = 0; i < vga_palette.size(); ++i) plte[i] = {vga_palette[i].r, vga_palette[i].g, vga_palette[i].b};
    if (palette) png_set_PLTE(png, info, plte, static_cast<int>(vga_palette.size()));
    if (chunk_count > 0) png_set_text(png, info, chunks, chunk_count);
    if (!picture.filtered) png_set_filter(png, 0, PNG_FILTER_NONE);
    if (picture.compression == PngCompression::quick) png_set_compression_level(png, 3);
    png_write_info(png, info);
    if (palette && picture.palette_bits < 8) png_set_packing(png);  // one index a byte in, packed in the file
    const size_t source_row = static_cast<size_t>(picture.width) * (palette ? 1 : 3);
    for (int y = 0; y < height; ++y) {
        const uint8_t* source = picture.pixels + static_cast<size_t>(y / scale) * source_row;
        if (scale == 1) {
            png_write_row(png, source);
            continue;
        }
        if (palette) {
            for (int x = 0; x < width; ++x) row[x] = source[x / scale];
        } else {
            for (int x = 0; x < width; ++x) {
                for (size_t b = 0; b < 3; ++b) row[static_cast<size_t>(x) * 3 + b] = source[static_cast<size_t>(x / scale) * 3 + b];
            }
        }
        png_write_row(png, row);
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return true;
}

// Writes `picture` to `output`: what needs destroying is made here, outside libpng's long jumps.
Status write_png_through(const PngPicture& picture, Output& output) {
    std::vector<png_text> chunks(picture.texts.size());
    for (size_t i = 0; i < chunks.size(); ++i) {
        chunks[i].compression = PNG_TEXT_COMPRESSION_NONE;
        chunks[i].key = const_cast<char*>(picture.texts[i].key.c_str());  // libpng copies them; it only reads
        chunks[i].text = const_cast<char*>(picture.texts[i].text.c_str());
        chunks[i].text_length = picture.texts[i].text.size();
    }
    const size_t pixel_bytes = picture.colours == PngColours::palette ? 1 : 3;
    std::vector<uint8_t> row(picture.scale > 1 ? static_cast<size_t>(picture.width * picture.scale) * pixel_bytes : 0);
    if (run_libpng(picture, chunks.data(), static_cast<int>(chunks.size()), row.data(), output)) return {};
    if (output.write_errno != 0) return Status::from_errno(output.write_errno);
    return Status::failure(std::string("libpng: ") + output.message);
}

struct File {
    std::FILE* f = nullptr;
    ~File() {
        if (f) std::fclose(f);
    }
};

// Opens the PNG at `path`, reads its header and hands libpng's structures to `body`, which says
// (by returning a reason) why the file is not one it takes, if it is not. An error of libpng's on
// the way makes it "not a readable PNG file". (body is left by a long jump on such an error: it
// must hold nothing that needs destroying.)
template <typename Body>
Status read_png_file(const std::string& path, Body body) {
    File file{std::fopen(path.c_str(), "rbe")};
    if (!file.f) return Status::from_errno(errno);
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!info) {
        png_destroy_read_struct(&png, nullptr, nullptr);
        return Status::from_errno(ENOMEM);
    }
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        return Status::failure("not a readable PNG file");
    }
    png_init_io(png, file.f);
    png_read_info(png, info);
    const char* refused = body(png, info);
    png_destroy_read_struct(&png, &info, nullptr);
    return refused ? Status::failure(refused) : Status{};
}

// Reads the 8-bit PNG at `path` row by row into `out`, after `prepare` has set libpng's
// transformations and said (by its return value) why the file is not one it takes, if it is not.
template <typename Prepare>
Status read_png(const std::string& path, int& width, int& height, std::vector<uint8_t>& out, int bytes_per_pixel,
                Prepare prepare) {
    return read_png_file(path, [&](png_structp png, png_infop info) -> const char* {
        if (const char* refused = prepare(png, info)) return refused;
        width = static_cast<int>(png_get_image_width(png, info));
        height = static_cast<int>(png_get_image_height(png, info));
        const size_t row_bytes = static_cast<size_t>(width) * static_cast<size_t>(bytes_per_pixel);
        out.assign(row_bytes * static_cast<size_t>(height), 0);
        for (int y = 0; y < height; ++y) png_read_row(png, out.data() + static_cast<size_t>(y) * row_bytes, nullptr);
        png_read_end(png, nullptr);
        return nullptr;
    });
}

}  // namespace

Status write_png_to(int fd, const PngPicture& picture) {
    Output output;
    output.fd = fd;
    return write_png_through(picture, output);
}

Status write_png_to_memory(const PngPicture& picture, std::vector<uint8_t>& png) {
    png.clear();
    Output output;
    output.memory = &png;
    return write_png_through(picture, output);
}

Status write_png(const std::string& path, const PngPicture& picture, WhenTaken taken) {
    return write_file(path, taken, [&](int fd) { return write_png_to(fd, picture); });
}

Status read_palette_png(const std::string& path, IndexedImage& image) {
    return read_png(path, image.width, image.height, image.pixels, 1, [](png_structp png, png_infop info) -> const char* {
        const bool indexed = png_get_color_type(png, info) == PNG_COLOR_TYPE_PALETTE && png_get_bit_depth(png, info) == 8;
        return indexed ? nullptr : "not an 8-bit palette PNG";
    });
}

Status read_png_rgb(const std::string& path, RgbImage& image) {
    return read_png(path, image.width, image.height, image.rgb, 3, [](png_structp png, png_infop info) -> const char* {
        const int type = png_get_color_type(png, info);
        const int depth = png_get_bit_depth(png, info);
        if (!(type == PNG_COLOR_TYPE_PALETTE || (type == PNG_COLOR_TYPE_RGB && depth == 8))) {
            return "not a palette or 8-bit PNG of colours without alpha";
        }
        if (type == PNG_COLOR_TYPE_PALETTE) png_set_palette_to_rgb(png);
        if (png_get_valid(png, info, PNG_INFO_tRNS)) return "a PNG with transparency";
        png_read_update_info(png, info);
        return nullptr;
    });
}

Status read_png_texts(const std::string& path, std::vector<PngText>& texts) {
    texts.clear();
    return read_png_file(path, [&](png_structp png, png_infop info) -> const char* {
        png_textp chunks = nullptr;
        const int count = png_get_text(png, info, &chunks, nullptr);
        for (int i = 0; i < count; ++i) texts.push_back({chunks[i].key, std::string(chunks[i].text, chunks[i].text_length)});
        return nullptr;
    });
}

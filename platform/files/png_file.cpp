#include "png_file.h"

#include <fcntl.h>
#include <png.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include "palette.h"

namespace {

// Where libpng's errors end up: its own message, and the system's reason where a write failed.
struct WriteState {
    int fd = -1;
    int write_errno = 0;
    std::string message;
};

void write_data(png_structp png, png_bytep data, size_t length) {
    auto* state = static_cast<WriteState*>(png_get_io_ptr(png));
    while (length > 0) {
        const ssize_t n = write(state->fd, data, length);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            state->write_errno = n < 0 ? errno : ENOSPC;
            png_error(png, "write failed");
        }
        data += n;
        length -= static_cast<size_t>(n);
    }
}

void flush_data(png_structp) {}

[[noreturn]] void on_error(png_structp png, png_const_charp message) {
    auto* state = static_cast<WriteState*>(png_get_error_ptr(png));
    state->message = message;
    png_longjmp(png, 1);
}

void on_warning(png_structp, png_const_charp) {}  // nothing a warning says changes the file

enum class Colours { palette, rgb };

Status write_png(int fd, const uint8_t* pixels, int width, int height, Colours colours,
                 const std::vector<PngText>& texts = {}) {
    WriteState state;
    state.fd = fd;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &state, on_error, on_warning);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!info) {
        png_destroy_write_struct(&png, nullptr);
        return Status::from_errno(ENOMEM);
    }
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return state.write_errno != 0 ? Status::from_errno(state.write_errno) : Status::failure("libpng: " + state.message);
    }
    const bool palette = colours == Colours::palette;
    png_set_write_fn(png, &state, write_data, flush_data);
    png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
                 palette ? PNG_COLOR_TYPE_PALETTE : PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_color plte[vga_palette.size()];
    for (size_t i = 0; i < vga_palette.size(); ++i) plte[i] = {vga_palette[i].r, vga_palette[i].g, vga_palette[i].b};
    if (palette) png_set_PLTE(png, info, plte, static_cast<int>(vga_palette.size()));
    std::vector<png_text> chunks(texts.size());
    for (size_t i = 0; i < texts.size(); ++i) {
        chunks[i].compression = PNG_TEXT_COMPRESSION_NONE;
        chunks[i].key = const_cast<char*>(texts[i].key.c_str());  // libpng copies them; it only reads
        chunks[i].text = const_cast<char*>(texts[i].text.c_str());
        chunks[i].text_length = texts[i].text.size();
    }
    if (!chunks.empty()) png_set_text(png, info, chunks.data(), static_cast<int>(chunks.size()));
    png_write_info(png, info);
    const size_t row_bytes = static_cast<size_t>(width) * (palette ? 1 : 3);
    for (int y = 0; y < height; ++y) png_write_row(png, pixels + static_cast<size_t>(y) * row_bytes);
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return {};
}

Status write_png_file(const std::string& path, const uint8_t* pixels, int width, int height, Colours colours,
                      WhenTaken taken) {
    const int flags = O_WRONLY | O_CREAT | O_CLOEXEC | O_NOFOLLOW | (taken == WhenTaken::fail ? O_EXCL : O_TRUNC);
    const int fd = open(path.c_str(), flags, 0644);
    if (fd < 0) return Status::from_errno(errno);
    Status status = write_png(fd, pixels, width, height, colours);
    if (close(fd) != 0 && status.ok()) status = Status::from_errno(errno);
    if (!status.ok()) unlink(path.c_str());  // no half-written file is left behind
    return status;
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

Status write_palette_png_to(int fd, const uint8_t* pixels, int width, int height, const std::vector<PngText>& texts) {
    return write_png(fd, pixels, width, height, Colours::palette, texts);
}

Status write_palette_png(const std::string& path, const uint8_t* pixels, int width, int height, WhenTaken taken) {
    return write_png_file(path, pixels, width, height, Colours::palette, taken);
}

Status write_rgb_png(const std::string& path, const uint8_t* rgb, int width, int height) {
    return write_png_file(path, rgb, width, height, Colours::rgb, WhenTaken::replace);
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
        if (png_get_bit_depth(png, info) != 8 || (type != PNG_COLOR_TYPE_PALETTE && type != PNG_COLOR_TYPE_RGB)) {
            return "not an 8-bit PNG of colours without alpha";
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

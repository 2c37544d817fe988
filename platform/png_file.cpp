#include "png_file.h"

#include <png.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

#include "palette.h"

namespace {

struct File {
    std::FILE* f = nullptr;
    ~File() {
        if (f) std::fclose(f);
    }
};

}  // namespace

namespace {

bool write_png(const std::string& path, const uint8_t* pixels, int width, int height, bool palette, bool exclusive,
               std::string& error) {
    const int flags = O_WRONLY | O_CREAT | O_CLOEXEC | (exclusive ? O_EXCL : O_TRUNC);
    const int fd = open(path.c_str(), flags, 0644);
    if (fd < 0) {
        error = std::strerror(errno);
        return false;
    }
    File file{fdopen(fd, "wb")};
    if (!file.f) {
        error = std::strerror(errno);
        close(fd);
        unlink(path.c_str());
        return false;
    }
    // Whatever fails from here leaves no half-written file behind.
    struct RemoveUnlessKept {
        const std::string& path;
        bool keep = false;
        ~RemoveUnlessKept() {
            if (!keep) unlink(path.c_str());
        }
    } remove_on_failure{path};
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!info) {
        png_destroy_write_struct(&png, nullptr);
        error = "out of memory";
        return false;
    }
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        error = "libpng could not write the image";
        return false;
    }
    png_init_io(png, file.f);
    png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
                 palette ? PNG_COLOR_TYPE_PALETTE : PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_color colours[vga_palette.size()];
    for (size_t i = 0; i < vga_palette.size(); ++i) colours[i] = {vga_palette[i].r, vga_palette[i].g, vga_palette[i].b};
    if (palette) png_set_PLTE(png, info, colours, static_cast<int>(vga_palette.size()));
    png_write_info(png, info);
    const size_t row_bytes = static_cast<size_t>(width) * (palette ? 1 : 3);
    for (int y = 0; y < height; ++y) png_write_row(png, pixels + static_cast<size_t>(y) * row_bytes);
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    const bool failed = std::ferror(file.f) != 0;
    const int closed = std::fclose(file.f);
    file.f = nullptr;
    if (failed || closed != 0) {
        error = std::strerror(errno);
        return false;
    }
    remove_on_failure.keep = true;
    return true;
}

}  // namespace

bool write_palette_png(const std::string& path, const uint8_t* pixels, int width, int height, bool exclusive,
                       std::string& error) {
    return write_png(path, pixels, width, height, true, exclusive, error);
}

bool write_rgb_png(const std::string& path, const uint8_t* rgb, int width, int height, std::string& error) {
    return write_png(path, rgb, width, height, false, false, error);
}

bool read_palette_png(const std::string& path, IndexedImage& image, std::string& error) {
    File file{std::fopen(path.c_str(), "rb")};
    if (!file.f) {
        error = std::strerror(errno);
        return false;
    }
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!info) {
        png_destroy_read_struct(&png, nullptr, nullptr);
        error = "out of memory";
        return false;
    }
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        error = "not a readable PNG file";
        return false;
    }
    png_init_io(png, file.f);
    png_read_info(png, info);
    if (png_get_color_type(png, info) != PNG_COLOR_TYPE_PALETTE || png_get_bit_depth(png, info) != 8) {
        png_destroy_read_struct(&png, &info, nullptr);
        error = "not an 8-bit palette PNG";
        return false;
    }
    image.width = static_cast<int>(png_get_image_width(png, info));
    image.height = static_cast<int>(png_get_image_height(png, info));
    image.pixels.assign(static_cast<size_t>(image.width) * static_cast<size_t>(image.height), 0);
    for (int y = 0; y < image.height; ++y) {
        png_read_row(png, image.pixels.data() + static_cast<size_t>(y) * static_cast<size_t>(image.width), nullptr);
    }
    png_read_end(png, nullptr);
    png_destroy_read_struct(&png, &info, nullptr);
    return true;
}

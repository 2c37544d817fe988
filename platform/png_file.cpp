/*
 * Writes and reads PNG files through libpng, which reports errors by jumping back to a setjmp
 * rather than by returning. Both public writers go through write_png, which sends libpng's output
 * to a plain descriptor by way of write_data and gathers failures in a WriteState. The reader uses
 * a stdio stream and libpng's own error handling, and turns any jump into one general message.
 */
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
    // Owned: the destructor closes the stream on each way out of the reader, including the return
    // after a libpng error.
    std::FILE* f = nullptr;
    ~File() {
        if (f) std::fclose(f);
    }
};

}  // namespace

namespace {

// Where libpng's errors end up: its own message, and the system's reason where a write failed.
struct WriteState {
    // One WriteState serves as both libpng's output pointer and its error pointer, so write_data
    // can leave the errno where the code after the jump finds it.
    int fd = -1;
    int write_errno = 0;
    std::string message;
};

void write_data(png_structp png, png_bytep data, size_t length) {
    auto* state = static_cast<WriteState*>(png_get_io_ptr(png));
    // write may take only part of the data, so the loop goes on from where it stopped: of 8192
    // bytes with 5000 taken, the next call offers the remaining 3192. A call interrupted by a
    // signal is simply repeated.
    while (length > 0) {
        const ssize_t n = write(state->fd, data, length);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            // A write that takes nothing sets no errno, so it is reported as a full disk.
            // png_error does not return.
            state->write_errno = n < 0 ? errno : ENOSPC;
            png_error(png, "write failed");
        }
        data += n;
        length -= static_cast<size_t>(n);
    }
}

// write_data hands every byte straight to the descriptor, so there is no buffer to flush. Without
// a function here libpng would use its default flush, which expects a stdio stream.
void flush_data(png_structp) {}

// libpng requires that an error handler does not return. The message is copied first, for use
// after the jump.
[[noreturn]] void on_error(png_structp png, png_const_charp message) {
    auto* state = static_cast<WriteState*>(png_get_error_ptr(png));
    state->message = message;
    png_longjmp(png, 1);
}

void on_warning(png_structp, png_const_charp) {}  // nothing a warning says changes the file

bool write_png(const std::string& path, const uint8_t* pixels, int width, int height, bool palette, bool exclusive,
               std::string& error, int& error_number) {
    // With O_EXCL a taken name fails with EEXIST; without it an existing file is emptied and
    // written over in place.
    const int flags = O_WRONLY | O_CREAT | O_CLOEXEC | O_NOFOLLOW | (exclusive ? O_EXCL : O_TRUNC);
    WriteState state;
    state.fd = open(path.c_str(), flags, 0644);
    if (state.fd < 0) {
        error_number = errno;
        error = std::strerror(errno);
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
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &state, on_error, on_warning);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!info) {
        png_destroy_write_struct(&png, nullptr);
        close(state.fd);
        error_number = ENOMEM;
        error = "out of memory";
        return false;
    }
    // The first pass returns 0 and goes on; an error in any libpng call below comes back here with
    // 1. The calls that can fail must therefore stay after this line.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        close(state.fd);
        error_number = state.write_errno;
        // A write_errno of 0 means that libpng itself gave up, and then its own message is the
        // reason.
        error = state.write_errno != 0 ? std::strerror(state.write_errno) : "libpng: " + state.message;
        return false;
    }
    png_set_write_fn(png, &state, write_data, flush_data);
    png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
                 palette ? PNG_COLOR_TYPE_PALETTE : PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_color colours[vga_palette.size()];
    for (size_t i = 0; i < vga_palette.size(); ++i) colours[i] = {vga_palette[i].r, vga_palette[i].g, vga_palette[i].b};
    if (palette) png_set_PLTE(png, info, colours, static_cast<int>(vga_palette.size()));
    png_write_info(png, info);
    // A row has one byte a pixel as indices and three as RGB: 640 pixels take 640 or 1920 bytes.
    // Rows follow each other without padding.
    const size_t row_bytes = static_cast<size_t>(width) * (palette ? 1 : 3);
    for (int y = 0; y < height; ++y) png_write_row(png, pixels + static_cast<size_t>(y) * row_bytes);
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    if (close(state.fd) != 0) {
        error_number = errno;
        error = std::strerror(errno);
        return false;
    }
    // Set last, since even a failing close means the file may be incomplete.
    remove_on_failure.keep = true;
    return true;
}

}  // namespace

bool write_palette_png(const std::string& path, const uint8_t* pixels, int width, int height, bool exclusive,
                       std::string& error, int* error_number) {
    // write_png sets the number only on failure, so it starts at 0 for success.
    int number = 0;
    const bool written = write_png(path, pixels, width, height, true, exclusive, error, number);
    if (error_number) *error_number = number;
    return written;
}

bool write_rgb_png(const std::string& path, const uint8_t* rgb, int width, int height, std::string& error) {
    int number = 0;
    return write_png(path, rgb, width, height, false, false, error, number);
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
    // Reached for anything libpng rejects, from a wrong signature to damaged rows. By then the
    // image may already be sized and partly filled, so its content counts only when the result is
    // true.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        error = "not a readable PNG file";
        return false;
    }
    png_init_io(png, file.f);
    png_read_info(png, info);
    // The rows below are read as one byte a pixel straight into the vector, which holds only for
    // 8-bit indices. Checking first also leaves the image untouched when the file is of another
    // kind.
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

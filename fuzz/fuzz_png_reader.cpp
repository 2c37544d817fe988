// The PNG reader on any file: it answers (a picture or a reason), without a crash, a leak or
// undefined behaviour, for each of its three ways of reading.
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "png_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const int fd = memfd_create("krivon-fuzz-png", MFD_CLOEXEC);
    if (fd < 0) return 0;
    for (size_t at = 0; at < size;) {
        const ssize_t n = write(fd, data + at, size - at);
        if (n <= 0) break;
        at += static_cast<size_t>(n);
    }
    const std::string path = "/proc/self/fd/" + std::to_string(fd);
    IndexedImage indexed;
    const Status palette = read_palette_png(path, indexed);
    if (palette.ok() && indexed.pixels.size() != static_cast<size_t>(indexed.width) * static_cast<size_t>(indexed.height)) std::abort();
    std::vector<PngText> texts;
    (void)read_png_texts(path, texts);
    RgbImage rgb;
    (void)read_png_rgb(path, rgb);
    close(fd);
    return 0;
}

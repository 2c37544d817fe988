// Writing from a signal handler, where only a few calls are safe: write(2) on text made before
// (the desktop's start-up guard, the terminal's handlers that give the terminal back).
#pragma once

#include <unistd.h>

#include <cerrno>
#include <cstddef>

// Writes all `size` bytes of `text` to `fd`, again after an interruption; false when a write
// fails or takes nothing.
inline bool write_from_handler(int fd, const char* text, size_t size) {
    while (size > 0) {
        const ssize_t n = write(fd, text, size);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        text += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

// The program's one loop that writes a whole buffer to a descriptor. It calls only write(2) and
// reads errno, so that a signal handler may use it too (the desktop's start-up guard, the
// terminal's handlers that give the terminal back, the quit deadline).
#pragma once

#include <unistd.h>

#include <cerrno>
#include <cstddef>

// Writes all `size` bytes of `data` to `fd`, again after an interruption. Returns 0 when all were
// written, else the errno of the write that failed (EAGAIN where a non-blocking descriptor takes
// nothing now), or ENOSPC for a write that took nothing without saying why.
inline int write_all(int fd, const void* data, size_t size) {
    const char* at = static_cast<const char*>(data);
    while (size > 0) {
        const ssize_t n = write(fd, at, size);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return errno;
        if (n == 0) return ENOSPC;
        at += n;
        size -= static_cast<size_t>(n);
    }
    return 0;
}

// The program's one loop that writes a whole buffer to a descriptor. It calls only what a signal
// handler may call, so that a signal handler may use it too (the desktop's start-up guard, the
// terminal's handlers that give the terminal back, the quit deadline).
#pragma once

#include <poll.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>

// Writes all `size` bytes of `data` to `fd`, again after an interruption, and where a
// non-blocking `fd` takes nothing now, again each time it can take more, for up to `wait_ms` in
// all (0: no waiting). Returns 0 when all were written, else the errno of the write that failed
// (EAGAIN where a non-blocking descriptor took nothing in time), or ENOSPC for a write that took
// nothing without saying why; `written`, when given, is set to how many bytes were. Only write(2),
// poll(2) and clock_gettime(3), which a signal handler may call.
inline int write_all_within(int fd, const void* data, size_t size, int wait_ms, size_t* written = nullptr) {
    const auto now_ms = [] {
        timespec t{};
        clock_gettime(CLOCK_MONOTONIC, &t);
        return static_cast<long long>(t.tv_sec) * 1000 + t.tv_nsec / 1000000;
    };
    const long long give_up = wait_ms > 0 ? now_ms() + wait_ms : 0;
    const char* const start = static_cast<const char*>(data);
    const char* at = start;
    const auto result = [&](int error) {
        if (written) *written = static_cast<size_t>(at - start);
        return error;
    };
    while (size > 0) {
        const ssize_t n = write(fd, at, size);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK) && wait_ms > 0) {
            const long long left = give_up - now_ms();
            if (left > 0) {
                pollfd ready{fd, POLLOUT, 0};
                poll(&ready, 1, static_cast<int>(left));
                continue;
            }
            errno = EAGAIN;
        }
        if (n < 0) return result(errno);
        if (n == 0) return result(ENOSPC);
        at += n;
        size -= static_cast<size_t>(n);
    }
    return result(0);
}

// write_all_within without waiting.
inline int write_all(int fd, const void* data, size_t size) { return write_all_within(fd, data, size, 0); }

#include "standard_output_stream.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include "standard_streams.h"
#include "write_all.h"

namespace {

int descriptor = STDOUT_FILENO;
bool given_up = false;  // a write has found nothing taking it for standard_output_wait_ms

ssize_t write_waiting(void*, const char* data, size_t size) {
    const int error = write_all_within(descriptor, data, size, given_up ? 0 : standard_output_wait_ms);
    if (error == 0) return static_cast<ssize_t>(size);
    if (error == EAGAIN) given_up = true;
    errno = error;
    return -1;
}

}  // namespace

void standard_output_take_stream() {
    struct stat s {};
    if (fstat(STDOUT_FILENO, &s) != 0 || !(S_ISFIFO(s.st_mode) || S_ISCHR(s.st_mode))) return;
    const int own = open("/proc/self/fd/1", O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (own < 0) return;
    FILE* stream = fopencookie(nullptr, "w", cookie_io_functions_t{nullptr, write_waiting, nullptr, nullptr});
    if (!stream) {
        close(own);
        return;
    }
    descriptor = own;
    // As stdio buffers its own standard output: by lines for a terminal, in blocks otherwise.
    setvbuf(stream, nullptr, isatty(STDOUT_FILENO) ? _IOLBF : _IOFBF, BUFSIZ);
    stdout = stream;  // glibc's stdout is a variable that a program may set
}

int standard_output_descriptor() { return descriptor; }

#include "standard_streams.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace {

bool output_was_closed = false;
int first_failure = 0;  // the errno of the first failed flush

}  // namespace

void standard_streams_open() {
    for (int fd = STDIN_FILENO; fd <= STDERR_FILENO; ++fd) {
        if (fcntl(fd, F_GETFD) != -1 || errno != EBADF) continue;
        // The lowest free number is this one: the lower ones are open by now.
        const int opened = open("/dev/null", fd == STDIN_FILENO ? O_RDONLY : O_WRONLY);
        if (opened != fd && opened >= 0) close(opened);
        if (fd == STDOUT_FILENO) output_was_closed = true;
    }
}

void standard_output_flush() {
    errno = 0;
    if (std::fflush(stdout) != 0 && first_failure == 0) first_failure = errno;
}

int standard_output_finish(int status) {
    standard_output_flush();
    if (!std::ferror(stdout) && first_failure == 0 && !output_was_closed) return status;
    const char* why = output_was_closed ? "it was closed" : first_failure != 0 ? std::strerror(first_failure) : "write error";
    std::fprintf(stderr, "krivon: could not write to standard output: %s\n", why);
    return 1;
}

#include "standard_streams.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "standard_output_stream.h"
#include "write_all.h"

namespace {

bool output_was_closed = false;
int first_failure = 0;  // the errno of the first failed flush
unsigned long dropped = 0;
unsigned long dropped_reported = 0;

// Writes all of `text` to `fd`, which does not block; false when it takes nothing at some point.
// A pipe takes the text only when it has room for all of it now, so that a line is never cut
// (one longer than the pipe holds is never written); where a line is cut all the same (a terminal
// that took only part of it), a newline after it is tried, so that the next line starts anew.
bool write_now(int fd, std::string_view text) {
    struct stat s {};
    int capacity = 0, queued = 0;
    if (fstat(fd, &s) == 0 && S_ISFIFO(s.st_mode) && (capacity = fcntl(fd, F_GETPIPE_SZ)) > 0 &&
        ioctl(fd, FIONREAD, &queued) == 0 && text.size() > static_cast<size_t>(capacity) - static_cast<size_t>(queued)) {
        return false;
    }
    size_t written = 0;
    if (write_all_within(fd, text.data(), text.size(), 0, &written) == 0) return true;
    if (written > 0) write_all(fd, "\n", 1);
    return false;
}

// Standard error as a descriptor whose writes never wait. A pipe, FIFO or terminal is opened
// again, non-blocking, as a description of the program's own (setting O_NONBLOCK on descriptor 2
// would change it for every program sharing it); -1 when that is not possible.
int open_nonblocking_error() {
    struct stat s {};
    if (fstat(STDERR_FILENO, &s) != 0 || !(S_ISFIFO(s.st_mode) || S_ISCHR(s.st_mode))) return -1;
    return open("/proc/self/fd/2", O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
}

}  // namespace

void standard_streams_open() {
    for (int fd = STDIN_FILENO; fd <= STDERR_FILENO; ++fd) {
        if (fcntl(fd, F_GETFD) != -1 || errno != EBADF) continue;
        // The lowest free number is this one: the lower ones are open by now.
        const int opened = open("/dev/null", fd == STDIN_FILENO ? O_RDONLY : O_WRONLY);
        if (opened != fd && opened >= 0) close(opened);
        if (fd == STDOUT_FILENO) output_was_closed = true;
    }
    signal(SIGPIPE, SIG_IGN);
    standard_output_take_stream();
}

void standard_output_flush() {
    errno = 0;
    if (std::fflush(stdout) != 0 && first_failure == 0) first_failure = errno;
}

int standard_output_finish(int status) {
    standard_output_flush();
    if (!std::ferror(stdout) && first_failure == 0 && !output_was_closed) return status;
    const std::string waited = "it took nothing for " + std::to_string(standard_output_wait_ms) + " ms";
    const char* why = output_was_closed        ? "it was closed"
                      : first_failure == EAGAIN ? waited.c_str()
                      : first_failure != 0      ? std::strerror(first_failure)
                                                : "write error";
    message_line(std::string("krivon: could not write to standard output: ") + why);
    return 1;
}

void message_line(std::string_view line) {
    std::fflush(stderr);  // whatever a library wrote through stdio comes first
    std::string text;
    if (dropped > dropped_reported) {
        const unsigned long n = dropped - dropped_reported;
        text = "krivon: " + std::to_string(n) + (n == 1 ? " earlier message" : " earlier messages") +
               " could not be written\n";
    }
    text.append(line).push_back('\n');
    const int own = open_nonblocking_error();
    bool written = false;
    if (own >= 0) {
        written = write_now(own, text);
        close(own);
    } else {
        // A file or socket: a file takes it at once; anything else only when it says it can.
        pollfd ready{STDERR_FILENO, POLLOUT, 0};
        written = poll(&ready, 1, 0) == 1 && (ready.revents & POLLOUT) && write_now(STDERR_FILENO, text);
    }
    if (written) {
        dropped_reported = dropped;
    } else {
        ++dropped;
    }
}

unsigned long messages_dropped() { return dropped; }

#include "startup_guard.h"

#include <poll.h>
#include <pthread.h>
#include <sys/eventfd.h>
#include <sys/signalfd.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "message_text.h"

namespace {

void write_all(int fd, const std::string& text) {
    const char* p = text.data();
    size_t left = text.size();
    while (left > 0) {
        const ssize_t n = write(fd, p, left);
        if (n <= 0) return;
        p += n;
        left -= static_cast<size_t>(n);
    }
}

// Ends the program from the watchdog: the main thread may be stuck inside the display's library.
[[noreturn]] void give_up(const std::string& why) {
    write_all(STDOUT_FILENO, "gr. error\n");
    std::string line = "krivon: ";
    line.append(why).push_back('\n');
    write_all(STDERR_FILENO, line);
    _exit(1);
}

void* watch(void* argument) {
    const StartupGuard::Watch& w = *static_cast<const StartupGuard::Watch*>(argument);
    pollfd fds[2] = {{w.done_fd, POLLIN, 0}, {w.signal_fd, POLLIN, 0}};
    for (;;) {
        const int ready = poll(fds, 2, display_answer_timeout_s * 1000);
        if (ready < 0) continue;  // EINTR: poll again (the time-out starts again, at most once per signal)
        if (fds[0].revents & POLLIN) return nullptr;
        if (ready == 0) {
            give_up("display " + w.display_name + " did not answer within " +
                    std::to_string(display_answer_timeout_s) + " s");
        }
        signalfd_siginfo info{};
        if (read(w.signal_fd, &info, sizeof info) == static_cast<ssize_t>(sizeof info)) {
            const char* name = sigabbrev_np(static_cast<int>(info.ssi_signo));
            give_up(std::string("start-up ended by ") + (name ? std::string("SIG") + name : std::string("a signal")));
        }
    }
}

}  // namespace

std::string display_in_use() {
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY"}) {
        const char* value = std::getenv(name);
        if (!value || !*value) continue;
        std::string quoted(1, '"');
        quoted.append(printable(value)).push_back('"');
        return quoted;
    }
    return "no display";
}

StartupGuard::StartupGuard(std::string display_name) {
    watch_.display_name = std::move(display_name);
    sigset_t held;
    sigemptyset(&held);
    sigaddset(&held, SIGINT);
    sigaddset(&held, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &held, &old_mask_);
    watch_.signal_fd = signalfd(-1, &held, SFD_CLOEXEC);
    watch_.done_fd = eventfd(0, EFD_CLOEXEC);
    if (watch_.signal_fd < 0 || watch_.done_fd < 0) return;  // no watchdog: start-up as before
    watching_ = pthread_create(&watchdog_, nullptr, watch, &watch_) == 0;
}

StartupGuard::~StartupGuard() {
    if (watching_) {
        const uint64_t one = 1;
        // An eventfd's counter takes a write of 1 unless it is near 2^64: this always wakes it.
        [[maybe_unused]] const ssize_t written = write(watch_.done_fd, &one, sizeof one);
        pthread_join(watchdog_, nullptr);
    }
    if (watch_.signal_fd >= 0) close(watch_.signal_fd);
    if (watch_.done_fd >= 0) close(watch_.done_fd);
    pthread_sigmask(SIG_SETMASK, &old_mask_, nullptr);
}

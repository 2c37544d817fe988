// A bound on the display's start-up: a display that accepts the connection but never answers (a
// stopped X server, a dead forward) must not keep the program waiting without a window.
#pragma once

#include <pthread.h>
#include <signal.h>

#include <string>

// How long the display may take to open, in seconds.
inline constexpr int display_answer_timeout_s = 10;

// While one lives, SIGINT and SIGTERM are held back from this thread and from the threads it
// starts, and a watchdog thread ends the program at once, with "gr. error" on standard output, one
// line on standard error and status 1, if either signal arrives or the time-out passes. Destroying
// it ends the watchdog; signals that arrived since then are delivered as usual.
class StartupGuard {
public:
    explicit StartupGuard(std::string display_name);
    StartupGuard(const StartupGuard&) = delete;
    StartupGuard& operator=(const StartupGuard&) = delete;
    ~StartupGuard();

    // What the watchdog thread reads: the guard outlives it (the destructor joins it).
    struct Watch {
        int signal_fd = -1, done_fd = -1;
        std::string display_name;
    };

private:
    sigset_t old_mask_{};
    Watch watch_;
    bool watching_ = false;
    pthread_t watchdog_{};
};

// The display the program will open, for messages: DISPLAY, else WAYLAND_DISPLAY, quoted and
// escaped; "no display" when neither is set.
std::string display_in_use();

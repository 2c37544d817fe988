// A bound on the display's start-up: a display that stops answering (a stopped X server, a dead
// forward) must not keep the program waiting without a window, while one that answers slowly (a
// display a continent away, a busy window manager) may take as long as it needs.
#pragma once

#include <string>

// How long the display may stay silent during start-up, in seconds.
inline constexpr int display_answer_timeout_s = 10;

// While one lives, the program ends at once, with "gr. error" on standard output, one line on
// standard error and status 1, when SIGINT or SIGTERM arrives (within a tenth of a second), or
// when the display gives no answer for display_answer_timeout_s seconds. An answer is any data
// that arrives on a socket opened while the guard lives (the display's connection among them), or
// a call of answered(); time the program spends stopped (SIGSTOP, SIGTSTP) does not count.
//
// All of it runs on the thread that makes the guard, from a timer signal: no thread is started,
// so it holds where none can be. Meanwhile SIGINT and SIGTERM are held back from that thread and
// from the threads it starts; destroying the guard stops the timer, leaves the sockets as they
// were and lets the signals that arrived since then through, as usual. One guard at a time.
class StartupGuard {
public:
    explicit StartupGuard(const std::string& display_name);
    StartupGuard(const StartupGuard&) = delete;
    StartupGuard& operator=(const StartupGuard&) = delete;
    ~StartupGuard();

    // A step of the start-up is done: the display has answered.
    void answered();

private:
    bool watching_ = false;
};

// The display the program will open, for messages: DISPLAY, else WAYLAND_DISPLAY, quoted and
// escaped; "no display" when neither is set.
std::string display_in_use();

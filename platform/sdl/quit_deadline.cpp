#include "quit_deadline.h"

#include <signal.h>
#include <time.h>
#include <unistd.h>

#include <utility>

#include "standard_streams.h"
#include "write_all.h"

namespace {

constexpr int quit_signals[] = {SIGINT, SIGTERM};
// How long the deadline's handler waits for standard output to take the closing text: the end
// stays within a second of the signal.
constexpr int closing_wait_ms = 1000 - quit_deadline_ms - 20;

struct Deadline {
    bool watching = false;
    std::string closing_text;  // read by the deadline's handler, never changed while it may run
    timer_t timer{};
    volatile sig_atomic_t started = 0;
    struct sigaction sdl_handlers[2]{};  // SDL's, for SIGINT and SIGTERM
    bool wrapped[2] = {false, false};
    struct sigaction old_alarm {};
};

Deadline deadline;

void on_deadline(int) {
    const std::string& text = deadline.closing_text;
    _exit(write_all_within(standard_output_descriptor(), text.data(), text.size(), closing_wait_ms) == 0 ? 0 : 1);
}

void on_quit_signal(int signal, siginfo_t* info, void* context);

void wrap(int signal) {
    struct sigaction ours {};
    ours.sa_sigaction = on_quit_signal;
    ours.sa_flags = SA_SIGINFO | SA_RESTART;
    sigemptyset(&ours.sa_mask);
    sigaction(signal, &ours, nullptr);
}

void on_quit_signal(int signal, siginfo_t* info, void* context) {
    if (!deadline.started) {
        deadline.started = 1;
        const itimerspec once{{0, 0}, {quit_deadline_ms / 1000, (quit_deadline_ms % 1000) * 1000L * 1000L}};
        timer_settime(deadline.timer, 0, &once, nullptr);
    }
    const int i = signal == SIGINT ? 0 : 1;
    const struct sigaction& sdl = deadline.sdl_handlers[i];
    if (sdl.sa_flags & SA_SIGINFO) {
        sdl.sa_sigaction(signal, info, context);
    } else {
        sdl.sa_handler(signal);
    }
    // SDL's handler puts itself back in place of whatever handles the signal: this one goes back
    // over it, so that the next signal is seen too.
    wrap(signal);
}

bool is_handler(const struct sigaction& action) {
    return (action.sa_flags & SA_SIGINFO) || (action.sa_handler != SIG_DFL && action.sa_handler != SIG_IGN);
}

}  // namespace

void quit_deadline_watch(std::string closing_text) {
    if (deadline.watching) return;
    deadline.closing_text = std::move(closing_text);
    deadline.started = 0;
    sigevent event{};
    event.sigev_notify = SIGEV_SIGNAL;
    event.sigev_signo = SIGALRM;
    if (timer_create(CLOCK_MONOTONIC, &event, &deadline.timer) != 0) return;  // SDL's handling alone
    deadline.watching = true;
    struct sigaction alarm {};
    alarm.sa_handler = on_deadline;
    sigemptyset(&alarm.sa_mask);
    sigaction(SIGALRM, &alarm, &deadline.old_alarm);
    for (int i = 0; i < 2; ++i) {
        sigaction(quit_signals[i], nullptr, &deadline.sdl_handlers[i]);
        deadline.wrapped[i] = is_handler(deadline.sdl_handlers[i]);
        if (deadline.wrapped[i]) wrap(quit_signals[i]);
    }
}

void quit_deadline_cancel() {
    if (!deadline.watching) return;
    for (int i = 0; i < 2; ++i) {
        if (deadline.wrapped[i]) signal(quit_signals[i], SIG_DFL);
        deadline.wrapped[i] = false;
    }
    timer_delete(deadline.timer);
    // A deadline that passed meanwhile is dropped: an ignored pending signal is discarded.
    signal(SIGALRM, SIG_IGN);
    sigaction(SIGALRM, &deadline.old_alarm, nullptr);
    deadline.watching = false;
}

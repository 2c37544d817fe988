#include "startup_guard.h"

#include <fcntl.h>
#include <pthread.h>
#include <signal.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <bitset>
#include <cerrno>
#include <cstdlib>

#include "write_all.h"
#include "message_text.h"

namespace {

// The timer's period. The guard counts the periods in which nothing answered, not the time that
// passed: a stopped process gets one timer signal when it continues, however long it stood still.
constexpr long tick_ms = 100;
constexpr int silent_ticks_allowed = display_answer_timeout_s * 1000 / tick_ms;

// The descriptors looked at for new sockets: the connection is among the first few a process opens.
constexpr int watched_descriptors = 1024;

// What the signal handlers read and write; everything else is set up before they can run.
struct Watch {
    volatile sig_atomic_t silent_ticks = 0;
    volatile sig_atomic_t answer_arrived = 0;
    std::bitset<watched_descriptors> open_before;  // left as they are
    std::bitset<watched_descriptors> signalling;   // sockets the guard asked for SIGIO
    pid_t thread = 0;                              // the thread the signals go to
    std::string silence_line, sigint_line, sigterm_line;
};

Watch watch;
int tick_signal = 0;
timer_t tick_timer{};
struct sigaction old_tick_action {}, old_io_action {};
sigset_t old_mask{};

// Ends the program from a signal handler: only calls that are safe there, on texts made before.
[[noreturn]] void give_up(const std::string& line) {
    static constexpr char gr_error[] = "gr. error\n";
    write_all(STDOUT_FILENO, gr_error, sizeof gr_error - 1);
    write_all(STDERR_FILENO, line.data(), line.size());
    _exit(1);
}

// Asks every socket opened since the guard began (the display's connection among them) to signal
// the arrival of data with SIGIO, to this thread.
void watch_new_sockets() {
    for (int fd = 0; fd < watched_descriptors; ++fd) {
        if (watch.open_before[static_cast<size_t>(fd)]) continue;
        struct stat st {};
        if (fstat(fd, &st) != 0 || !S_ISSOCK(st.st_mode)) continue;
        const int flags = fcntl(fd, F_GETFL);
        if (flags < 0 || (flags & O_ASYNC)) continue;
        const f_owner_ex owner{F_OWNER_TID, watch.thread};
        if (fcntl(fd, F_SETOWN_EX, &owner) != 0) continue;
        if (fcntl(fd, F_SETFL, flags | O_ASYNC) == 0) watch.signalling.set(static_cast<size_t>(fd));
    }
}

void on_tick(int) {
    const int saved_errno = errno;
    sigset_t pending;
    if (sigpending(&pending) == 0) {
        if (sigismember(&pending, SIGINT) == 1) give_up(watch.sigint_line);
        if (sigismember(&pending, SIGTERM) == 1) give_up(watch.sigterm_line);
    }
    watch_new_sockets();
    if (watch.answer_arrived) {
        watch.answer_arrived = 0;
        watch.silent_ticks = 0;
    } else {
        watch.silent_ticks = watch.silent_ticks + 1;
        if (watch.silent_ticks >= silent_ticks_allowed) give_up(watch.silence_line);
    }
    errno = saved_errno;
}

void on_io(int) { watch.answer_arrived = 1; }

// Installs `handler` for `signal`, each handler holding back the other while it runs.
void install(int signal, void (*handler)(int), struct sigaction& old) {
    struct sigaction action {};
    action.sa_handler = handler;
    action.sa_flags = SA_RESTART;
    sigemptyset(&action.sa_mask);
    sigaddset(&action.sa_mask, tick_signal);
    sigaddset(&action.sa_mask, SIGIO);
    sigaction(signal, &action, &old);
}

// Puts `old` back for `signal`, discarding one that is still pending (a pending signal whose action
// becomes "ignore" is dropped).
void restore(int signal, const struct sigaction& old) {
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    sigaction(signal, &ignore, nullptr);
    sigaction(signal, &old, nullptr);
}

std::string line(const std::string& text) { return "krivon: " + text + "\n"; }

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

StartupGuard::StartupGuard(const std::string& display_name) {
    watch.silent_ticks = 0;
    watch.answer_arrived = 0;
    watch.signalling.reset();
    watch.open_before.reset();
    for (int fd = 0; fd < watched_descriptors; ++fd) {
        if (fcntl(fd, F_GETFD) != -1) watch.open_before.set(static_cast<size_t>(fd));
    }
    watch.thread = gettid();
    watch.silence_line =
        line("display " + display_name + " did not answer for " + std::to_string(display_answer_timeout_s) + " s");
    watch.sigint_line = line("start-up ended by SIGINT");
    watch.sigterm_line = line("start-up ended by SIGTERM");

    tick_signal = SIGRTMIN;
    sigevent event{};
    event.sigev_notify = SIGEV_THREAD_ID;
    event.sigev_signo = tick_signal;
    event._sigev_un._tid = watch.thread;  // sigev_notify_thread_id, which glibc does not name
    if (timer_create(CLOCK_MONOTONIC, &event, &tick_timer) != 0) return;  // no bound: start-up as SDL does it
    watching_ = true;

    sigset_t held;
    sigemptyset(&held);
    sigaddset(&held, SIGINT);
    sigaddset(&held, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &held, &old_mask);
    install(SIGIO, on_io, old_io_action);
    install(tick_signal, on_tick, old_tick_action);
    const timespec period{0, tick_ms * 1000 * 1000};
    const itimerspec every_tick{period, period};
    timer_settime(tick_timer, 0, &every_tick, nullptr);
}

void StartupGuard::answered() { watch.silent_ticks = 0; }

StartupGuard::~StartupGuard() {
    if (!watching_) return;
    timer_delete(tick_timer);
    for (int fd = 0; fd < watched_descriptors; ++fd) {
        if (!watch.signalling[static_cast<size_t>(fd)]) continue;
        const int flags = fcntl(fd, F_GETFL);
        if (flags >= 0 && (flags & O_ASYNC)) fcntl(fd, F_SETFL, flags & ~O_ASYNC);
    }
    restore(tick_signal, old_tick_action);
    restore(SIGIO, old_io_action);
    pthread_sigmask(SIG_SETMASK, &old_mask, nullptr);
}

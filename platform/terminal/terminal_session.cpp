#include "terminal_session.h"

#include <fcntl.h>
#include <signal.h>
#include <termios.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <string>

#include "kitty_image.h"
#include "write_all.h"

namespace {

constexpr const char* take_screen_bytes = "\x1b[22;2t\x1b[?1049h\x1b[?25l";
constexpr const char* push_keyboard_bytes = "\x1b[>1u";
constexpr const char* pop_keyboard_bytes = "\x1b[<u";
constexpr const char* give_back_screen_bytes = "\x1b[?25h\x1b[?1049l\x1b[23;2t";
constexpr size_t give_back_room = 256;  // what the handlers can write of all the above, and the back end's own modes
static_assert(std::char_traits<char>::length(pop_keyboard_bytes) + std::char_traits<char>::length(kitty_delete_all_images) +
                      std::char_traits<char>::length(give_back_screen_bytes) <=
                  give_back_room,
              "the handlers must give the whole screen back");

// The signals that end the program at once: the terminal is given back first. (SIGPIPE is not
// among them: the program ignores it and reports a closed output itself.)
constexpr int ending_signals[] = {SIGHUP, SIGQUIT, SIGILL, SIGTRAP, SIGABRT, SIGBUS, SIGFPE, SIGSEGV,
                                  SIGALRM, SIGUSR1, SIGUSR2, SIGXCPU, SIGXFSZ, SIGSYS};
constexpr int noted_signal_list[] = {SIGINT, SIGTERM, SIGWINCH, SIGTSTP, SIGCONT};

struct Session {
    int fd = -1;
    termios saved{};
    termios raw{};
    bool screen_taken = false;
    // What gives the screen back, ready for a signal handler to write.
    char give_back[give_back_room] = {};
    size_t give_back_length = 0;
    std::string take;
    int wake_read = -1, wake_write = -1;
};

Session session;
std::atomic<unsigned> noted_signals{0};
volatile sig_atomic_t last_quit_signal = 0;
static_assert(std::atomic<unsigned>::is_always_lock_free, "the signal handlers need a lock-free flag");

// Async-signal-safe: write(2) and tcsetattr(3) only.
void give_back_terminal() {
    if (session.fd < 0) return;
    if (session.screen_taken) write_all(session.fd, session.give_back, session.give_back_length);
    tcsetattr(session.fd, TCSANOW, &session.saved);
}

void on_ending_signal(int sig) {
    const int saved_errno = errno;
    give_back_terminal();
    // The handler was reset to the default on entry: the signal, blocked until this returns,
    // then ends the program as it would have.
    raise(sig);
    errno = saved_errno;
}

void on_noted_signal(int sig) {
    const int saved_errno = errno;
    unsigned bit = 0;
    switch (sig) {
        case SIGINT: case SIGTERM:
            bit = quit_signal;
            last_quit_signal = sig;
            break;
        case SIGWINCH: bit = resize_signal; break;
        case SIGTSTP: bit = suspend_signal; break;
        case SIGCONT: bit = continued_signal; break;
        default: break;
    }
    noted_signals.fetch_or(bit);
    if (session.wake_write >= 0) {
        const char byte = 1;
        [[maybe_unused]] const ssize_t ignored = write(session.wake_write, &byte, 1);
    }
    errno = saved_errno;
}

// What each signal did before the session changed it, given back at the end.
struct SavedAction {
    struct sigaction action {};
    bool saved = false;
};
SavedAction saved_actions[NSIG];

void handle(int sig, void (*handler)(int), int flags) {
    struct sigaction action {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    action.sa_flags = flags;
    struct sigaction before {};
    sigaction(sig, &action, &before);
    if (!saved_actions[sig].saved) saved_actions[sig] = {before, true};
}

bool ignored(int sig) {
    struct sigaction now {};
    sigaction(sig, nullptr, &now);
    return !(now.sa_flags & SA_SIGINFO) && now.sa_handler == SIG_IGN;
}

// A signal the program ignores stays ignored.
void handle_ending_signals() {
    for (const int sig : ending_signals) {
        if (!ignored(sig)) handle(sig, on_ending_signal, SA_RESETHAND);
    }
}

void handle_signals() {
    for (const int sig : noted_signal_list) handle(sig, on_noted_signal, SA_RESTART);
    handle_ending_signals();
}

void restore_signals() {
    for (int sig = 1; sig < NSIG; ++sig) {
        if (!saved_actions[sig].saved) continue;
        sigaction(sig, &saved_actions[sig].action, nullptr);
        saved_actions[sig].saved = false;
    }
}

}  // namespace

Status terminal_session_open() {
    const int fd = open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return Status::from_errno(errno, "no terminal: /dev/tty");
    termios saved{};
    if (tcgetattr(fd, &saved) != 0) {
        const Status failed = Status::from_errno(errno, "no terminal: /dev/tty");
        close(fd);
        return failed;
    }
    int wake[2];
    if (pipe2(wake, O_CLOEXEC | O_NONBLOCK) != 0) {
        const Status failed = Status::from_errno(errno, "no terminal");
        close(fd);
        return failed;
    }
    session = {};
    session.fd = fd;
    session.saved = saved;
    session.raw = saved;
    session.raw.c_iflag &= ~static_cast<tcflag_t>(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR | ICRNL | IXON);
    session.raw.c_lflag &= ~static_cast<tcflag_t>(ECHO | ECHONL | ICANON | ISIG | IEXTEN);
    session.raw.c_cflag |= CS8;
    session.raw.c_cc[VMIN] = 1;
    session.raw.c_cc[VTIME] = 0;
    session.wake_read = wake[0];
    session.wake_write = wake[1];
    noted_signals = 0;
    last_quit_signal = 0;
    // From here a signal that ends the program puts the modes back, and the others are only noted:
    // the program asking the terminal answers SIGINT and SIGTERM itself, and stops for SIGTSTP
    // once the modes are its own to give back.
    handle_signals();
    tcsetattr(fd, TCSANOW, &session.raw);
    return {};
}

int terminal_fd() { return session.fd; }

int terminal_signal_fd() { return session.wake_read; }

void terminal_session_take_screen(bool kitty_keyboard, bool kitty_graphics, const std::string& extra_take,
                                  const std::string& extra_back) {
    session.take = std::string(take_screen_bytes) + (kitty_keyboard ? push_keyboard_bytes : "") + extra_take;
    std::string back = extra_back + std::string(kitty_keyboard ? pop_keyboard_bytes : "") +
                       (kitty_graphics ? kitty_delete_all_images : "") + give_back_screen_bytes;
    // The handlers write only what the buffer holds, however long the sequence grows.
    session.give_back_length = back.copy(session.give_back, sizeof session.give_back);
    terminal_write(session.take);
    session.screen_taken = true;
}

void terminal_session_close() {
    if (session.fd < 0) return;
    restore_signals();
    give_back_terminal();
    close(session.fd);
    close(session.wake_read);
    close(session.wake_write);
    session = {};
}

void terminal_session_suspend() {
    give_back_terminal();
    handle(SIGTSTP, SIG_DFL, 0);
    raise(SIGTSTP);  // stopped here until continued
    handle(SIGTSTP, on_noted_signal, SA_RESTART);
    tcsetattr(session.fd, TCSANOW, &session.raw);
    terminal_write(session.take);
    noted_signals.fetch_and(~static_cast<unsigned>(continued_signal));
}

void terminal_session_retake_modes() {
    if (session.fd >= 0) tcsetattr(session.fd, TCSANOW, &session.raw);
}

unsigned terminal_signals_noted() { return noted_signals.load(); }

int terminal_quit_signal() { return last_quit_signal; }

unsigned terminal_take_signals() {
    char drained[64];
    while (session.wake_read >= 0 && read(session.wake_read, drained, sizeof drained) > 0) {
    }
    return noted_signals.exchange(0);
}

Status terminal_write(const std::string& bytes) {
    const int failed = write_all(session.fd, bytes.data(), bytes.size());
    return failed == 0 ? Status{} : Status::from_errno(failed, "the terminal");
}

/*
 * Wraps bytes for tmux to pass on to the terminal around it, and asks the tmux command whether its
 * setting allows that. The answer comes through a pipe; reading it and waiting for the process to
 * exit share one deadline, so a tmux that hangs holds the caller up for about setting_wait_ms. A
 * failed or late answer becomes an empty text, which is reported as unknown.
 */
#include "tmux_passthrough.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cstdlib>

extern char** environ;

namespace {

constexpr int setting_wait_ms = 500;

int64_t now_ms() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return int64_t{t.tv_sec} * 1000 + t.tv_nsec / 1000000;
}

// What `tmux show-options -Apv allow-passthrough` writes, "" when it fails or takes too long.
std::string ask_tmux() {
    int out[2];
    if (pipe2(out, O_CLOEXEC) != 0) return "";
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The child's input and errors go to /dev/null, so it neither takes keys from the terminal nor
    // writes messages over the picture.
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    char tmux[] = "tmux", show[] = "show-options", flags[] = "-Apv", option[] = "allow-passthrough";
    char* argv[] = {tmux, show, flags, option, nullptr};
    pid_t pid = -1;
    const bool started = posix_spawnp(&pid, "tmux", &actions, nullptr, argv, environ) == 0;
    posix_spawn_file_actions_destroy(&actions);
    // The parent's copy of the write end must be closed, or read would not see the end of the
    // output.
    close(out[1]);
    std::string text;
    const int64_t give_up = now_ms() + setting_wait_ms;
    while (started && text.size() < 64) {
        const int64_t left = give_up - now_ms();
        pollfd p{out[0], POLLIN, 0};
        if (left <= 0 || poll(&p, 1, static_cast<int>(left)) <= 0) break;
        char buffer[64];
        const ssize_t n = read(out[0], buffer, sizeof buffer);
        if (n <= 0) break;
        text.append(buffer, static_cast<size_t>(n));
    }
    close(out[0]);
    if (!started) return "";
    int status = 0;
    // The output can end before the process does, so its exit is polled every 5 ms until the
    // deadline.
    pid_t ended = waitpid(pid, &status, WNOHANG);
    while (ended == 0 && now_ms() < give_up) {
        const timespec pause{0, 5000000};
        nanosleep(&pause, nullptr);
        ended = waitpid(pid, &status, WNOHANG);
    }
    if (ended != pid) {
        kill(pid, SIGKILL);
        // Reaps the killed child, which would otherwise remain as a zombie.
        waitpid(pid, &status, 0);
        return "";
    }
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? text : "";
}

}  // namespace

std::string tmux_wrap(std::string_view bytes) {
    std::string out = "\x1bPtmux;";
    for (const char c : bytes) {
        // An ESC inside the wrapper has to be doubled, or tmux could take it for the start of the
        // terminator: ESC [ c is sent as ESC P tmux; ESC ESC [ c ESC \.
        if (c == '\x1b') out += '\x1b';
        out += c;
    }
    return out + "\x1b\\";
}

TmuxPassthrough tmux_passthrough_setting() {
    const char* tmux = std::getenv("TMUX");
    if (!tmux || !*tmux) return TmuxPassthrough::unknown;
    std::string value = ask_tmux();
    while (!value.empty() && (value.back() == '\n' || value.back() == ' ')) value.pop_back();
    if (value == "off") return TmuxPassthrough::off;
    if (value == "on" || value == "all") return TmuxPassthrough::on;
    return TmuxPassthrough::unknown;
}

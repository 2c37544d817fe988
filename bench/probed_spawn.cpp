/*
 * Runs a program with a pipe whose write end the child inherits by number through its environment;
 * on success the caller must reap the pid and close the read end.
 */
#include "probed_spawn.h"

#include <fcntl.h>
#include <spawn.h>
#include <unistd.h>

#include <ctime>
#include <vector>

extern char** environ;

long long now_ns() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return t.tv_sec * 1000000000LL + t.tv_nsec;
}

ProbedProcess spawn_probed(const std::string& probe, const std::string& program, bool every_present) {
    int fds[2];
    if (pipe(fds) != 0) return {};
    std::vector<std::string> env_strings = {"LD_PRELOAD=" + probe, "KRIVON_PROBE_FD=" + std::to_string(fds[1])};
    if (every_present) env_strings.push_back("KRIVON_PROBE_EVERY=1");
    for (char** e = environ; *e; ++e) {
        const std::string entry = *e;
        // An inherited KRIVON_PROBE_EVERY would keep the probe from ending the program after its
        // first frame, so old settings are dropped.
        if (entry.rfind("LD_PRELOAD=", 0) != 0 && entry.rfind("KRIVON_PROBE_", 0) != 0) env_strings.push_back(entry);
    }
    // Pointers are taken only once env_strings is complete, since its growth could move the
    // strings.
    std::vector<char*> env;
    for (auto& s : env_strings) env.push_back(s.data());
    env.push_back(nullptr);
    std::string path = program;
    char* argv[] = {path.data(), nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const int rc = posix_spawn(&pid, path.c_str(), &actions, nullptr, argv, env.data());
    posix_spawn_file_actions_destroy(&actions);
    // With the parent's copy closed, read gives end of file if the child exits without a line,
    // instead of blocking.
    close(fds[1]);
    if (rc != 0) {
        close(fds[0]);
        return {};
    }
    return {pid, fds[0]};
}

// Start-up time: from exec to the first frame presented, for Krivon and for the bare SDL baseline,
// alternately, on the X display in $DISPLAY.
//   krivon_startup PROBE.so KRIVON BASELINE [RUNS]
// Prints the median of each and their ratio.
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

extern char** environ;

namespace {

long long now_ns() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return t.tv_sec * 1000000000LL + t.tv_nsec;
}

// One run: the time in milliseconds from spawning `program` to its first present, or -1.
double run_once(const std::string& probe, const std::string& program) {
    int fds[2];
    if (pipe(fds) != 0) return -1;
    std::vector<std::string> env_strings = {"LD_PRELOAD=" + probe, "KRIVON_PROBE_FD=" + std::to_string(fds[1])};
    for (char** e = environ; *e; ++e) {
        const std::string entry = *e;
        if (entry.rfind("LD_PRELOAD=", 0) != 0 && entry.rfind("KRIVON_PROBE_FD=", 0) != 0) env_strings.push_back(entry);
    }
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
    const long long start = now_ns();
    const int rc = posix_spawn(&pid, path.c_str(), &actions, nullptr, argv, env.data());
    posix_spawn_file_actions_destroy(&actions);
    close(fds[1]);
    if (rc != 0) {
        close(fds[0]);
        return -1;
    }
    char buffer[64] = {};
    const ssize_t n = read(fds[0], buffer, sizeof buffer - 1);
    close(fds[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    if (n <= 0) return -1;
    return static_cast<double>(std::atoll(buffer) - start) / 1e6;
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? -1 : v[v.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 4) {
        std::fprintf(stderr, "usage: %s PROBE.so KRIVON BASELINE [RUNS]\n", argv[0]);
        return 2;
    }
    const int runs = argc > 4 ? std::atoi(argv[4]) : 21;
    std::vector<double> krivon, baseline;
    for (int i = 0; i < runs; ++i) {
        const double b = run_once(argv[1], argv[3]);
        const double k = run_once(argv[1], argv[2]);
        if (b < 0 || k < 0) {
            std::fprintf(stderr, "a run did not present a frame (is DISPLAY set?)\n");
            return 1;
        }
        baseline.push_back(b);
        krivon.push_back(k);
    }
    const double mk = median(krivon), mb = median(baseline);
    std::printf("start-up to first frame, median of %d runs: krivon %.2f ms, bare SDL %.2f ms, ratio %.3f\n", runs, mk,
                mb, mk / mb);
    return 0;
}
